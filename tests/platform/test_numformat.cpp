/*
 * Checks that the decimal separator is taken from the environment's locale at each call, with a
 * point as the fallback for an unknown locale name.
 */
#include "platform/numformat.h"
#include "support/envguard.h"

#include <gtest/gtest.h>

#include <locale.h>

namespace {

bool Installed(const char* name)
{
    locale_t l = newlocale(LC_NUMERIC_MASK, name, locale_t(nullptr));
    if (l) freelocale(l);
    return l != nullptr;
}

TEST(NumberFormat, DecimalSeparatorFollowsTheUsersLocale)
{
    testsupport::EnvGuard env;
    env.Set("LC_ALL", "C");
    EXPECT_EQ(platform::SystemDecimalSeparator(), '.');
    env.Set("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(platform::SystemDecimalSeparator(), '.');
    // Spellings of the name differ between systems; the first installed one decides the test.
    for (const char* german : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        if (!Installed(german)) continue;
        env.Set("LC_ALL", german);
        EXPECT_EQ(platform::SystemDecimalSeparator(), ',');
        return;
    }
    GTEST_SKIP() << "no German locale installed";
}

}  // namespace
