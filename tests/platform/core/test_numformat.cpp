/*
 * Checks that the decimal separator follows LC_ALL, with a point for "C" and for an unknown locale
 * and a comma for German. A missing German locale is compiled on the spot.
 */
#include "platform/core/numformat.h"
#include "support/envguard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <locale.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

bool Installed(const char* name)
{
    // newlocale returns null for a locale that is not there and leaves the current one alone.
    locale_t l = newlocale(LC_NUMERIC_MASK, name, locale_t(nullptr));
    if (l) freelocale(l);
    return l != nullptr;
}

// Compiles de_DE.UTF-8 from the C library's locale sources into `dir`, for a
// machine that has none installed; the test then finds it through LOCPATH.
bool CompileGermanLocale(const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    const std::string out = (dir / "de_DE.UTF-8").string();
    const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", out.c_str(), nullptr};
    pid_t pid = 0;
    // A nonzero return means nothing was started, so there is no child to wait for.
    if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(NumberFormat, DecimalSeparatorFollowsTheUsersLocale)
{
    testsupport::EnvGuard env;
    env.Set("LC_ALL", "C");
    EXPECT_EQ(platform::SystemDecimalSeparator(), '.');
    env.Set("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(platform::SystemDecimalSeparator(), '.');

    const auto dir = std::filesystem::temp_directory_path() / ("locales-" + std::to_string(getpid()));
    if (!Installed("de_DE.UTF-8")) {
        ASSERT_TRUE(CompileGermanLocale(dir)) << "localedef could not build de_DE.UTF-8";
        // Set only when the locale was built here, as LOCPATH makes the C library look there
        // first.
        env.Set("LOCPATH", dir.string());
    }
    env.Set("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(platform::SystemDecimalSeparator(), ',');
    // Does no harm when the directory was never made.
    std::filesystem::remove_all(dir);
}
