// A file descriptor with one owner, closed once when the owner goes, on every
// path out of the code that opened it.
#pragma once

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace platform {

class UniqueFd {
public:
    UniqueFd() = default;
    // Takes `fd`; -1 holds nothing.
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    // -1 when nothing is held.
    int get() const noexcept { return fd_; }
    bool valid() const noexcept { return fd_ >= 0; }
    explicit operator bool() const noexcept { return valid(); }

    // Hands the descriptor over without closing it; -1 when nothing was held.
    int release() noexcept { return std::exchange(fd_, -1); }

    // Closes the descriptor held, if any, and takes `fd`. The close's outcome
    // is not heard and errno stays as it was: callers read the errno of the
    // call that failed before the descriptor went.
    void reset(int fd = -1) noexcept
    {
        const int old = std::exchange(fd_, fd);
        if (old < 0) return;
        const int saved = errno;
        ::close(old);
        errno = saved;
    }

    // Closes now, for a caller that needs to know: 0, or -1 with errno set (a
    // write the file system could not finish may show only here). Nothing is
    // held afterwards, either way; 0 when nothing was held.
    int Close() noexcept
    {
        const int old = release();
        return old < 0 ? 0 : ::close(old);
    }

private:
    int fd_ = -1;
};

}  // namespace platform
