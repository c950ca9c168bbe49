/*
 * Checks the two small text helpers, including the input at which each of them stops or refuses.
 */
#include "platform/core/textparse.h"

#include <gtest/gtest.h>

TEST(TextParse, TrimTakesOnlyTheGivenBlanksFromBothEnds)
{
    EXPECT_EQ(platform::Trim("  \tCOM3 = /dev/ttyS2\r"), "COM3 = /dev/ttyS2");
    // Only the space counts as a blank here, so trimming stops at the tab and the space behind it
    // stays.
    EXPECT_EQ(platform::Trim(" \t 9600 ", " "), "\t 9600");
    EXPECT_EQ(platform::Trim("   "), "");
    EXPECT_EQ(platform::Trim(""), "");
    EXPECT_EQ(platform::Trim("x"), "x");
}

TEST(TextParse, ReadDigitsTakesOnlyDecimalDigits)
{
    EXPECT_EQ(platform::ReadDigits("0"), 0u);
    EXPECT_EQ(platform::ReadDigits("007"), 7u);
    EXPECT_EQ(platform::ReadDigits("19200"), 19200u);
    EXPECT_EQ(platform::ReadDigits("999999999"), 999999999u);
    // Nine digits are the most that is taken: 1000000000 is refused although it would fit into 32
    // bits.
    for (const char* bad : {"", "1000000000", "-1", "+1", " 1", "1 ", "12a", "0x10", "1.5"})
        EXPECT_FALSE(platform::ReadDigits(bad)) << bad;
}
