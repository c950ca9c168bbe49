/*
 * Follows descriptors of /dev/null through move, reset, release, Close and the end of a scope.
 * Besides the wrapper's own answer, the tests ask the system whether the number is still open,
 * which shows a missed or an early close.
 */
#include "platform/core/unique_fd.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using platform::UniqueFd;

namespace {

// F_GETFD only reads the descriptor's flags, so asking changes nothing.
bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

int OpenNull() { return open("/dev/null", O_RDONLY | O_CLOEXEC); }

}  // namespace

TEST(UniqueFd, ClosesWhatItHoldsOnceAndGivesUpWhatItReleases)
{
    int held = -1;
    {
        const UniqueFd fd(OpenNull());
        held = fd.get();
        ASSERT_TRUE(fd.valid());
        EXPECT_TRUE(bool(fd));
    }
    EXPECT_FALSE(IsOpen(held));

    UniqueFd a(OpenNull());
    const int first = a.get();
    UniqueFd b(std::move(a));
    EXPECT_FALSE(a.valid());
    EXPECT_EQ(b.get(), first);
    a = std::move(b);
    EXPECT_EQ(a.get(), first);
    EXPECT_TRUE(IsOpen(first));

    // Opened while `first` is still open, so the two numbers must differ. With the same number,
    // the check that `first` is closed would look at the new file.
    const int second = OpenNull();
    a.reset(second);
    EXPECT_FALSE(IsOpen(first));
    EXPECT_EQ(a.get(), second);
    EXPECT_EQ(a.release(), second);
    EXPECT_EQ(a.get(), -1);
    EXPECT_TRUE(IsOpen(second));
    // After release() the wrapper no longer closes it, so the test must.
    close(second);

    EXPECT_FALSE(UniqueFd().valid());
    EXPECT_FALSE(UniqueFd(-1));
}

TEST(UniqueFd, CloseReportsItsResultAndResetLeavesErrno)
{
    UniqueFd fd(OpenNull());
    const int held = fd.get();
    EXPECT_EQ(fd.Close(), 0);
    EXPECT_FALSE(fd.valid());
    EXPECT_FALSE(IsOpen(held));
    EXPECT_EQ(fd.Close(), 0);  // nothing held

    // A number no process has open: the close fails.
    UniqueFd none(1 << 28);
    errno = 0;
    EXPECT_EQ(none.Close(), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(none.valid());

    UniqueFd quiet(1 << 28);
    // The failing close inside reset() would set EBADF; a different value beforehand shows that
    // errno is kept.
    errno = EACCES;
    quiet.reset();
    EXPECT_EQ(errno, EACCES);
}
