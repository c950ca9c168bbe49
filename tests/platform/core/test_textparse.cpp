/*
 * Runs Trim, ReadDigits and ScanDecimal over literal inputs, with no state shared between the
 * tests. Trim and ReadDigits are judged by their result alone. ScanDecimal also moves a position
 * the caller passes in, so its table gives both the value and the place where the scan must stop.
 */
#include "platform/core/textparse.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

TEST(TextParse, TrimTakesOnlyTheGivenBlanksFromBothEnds)
{
    EXPECT_EQ(platform::Trim("  \tCOM3 = /dev/ttyS2\r"), "COM3 = /dev/ttyS2");
    // With the space as the only blank, the tab counts as content and ends the trimming on the
    // left, so the space behind it stays as well.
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
    // The limit is nine digits: "1000000000" is refused for its tenth, although the number would
    // fit in 32 bits.
    for (const char* bad : {"", "1000000000", "-1", "+1", " 1", "1 ", "12a", "0x10", "1.5"})
        EXPECT_FALSE(platform::ReadDigits(bad)) << bad;
}

TEST(TextParse, ScanDecimalReadsTheNumberAtItsPositionWithTheGivenSeparator)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Underflows although its exponent is positive: the first digit stands
    // 500 places after the separator.
    const std::string tiny = "0." + std::string(500, '0') + "1e100";
    struct Case {
        std::string text;
        std::size_t from;
        char separator;
        std::optional<double> value;
        std::size_t end;  // where the scan stops; `from` when nothing was read
    };
    // In "x-1,25E+2;" the scan starts at 1, reads -1,25 times 100 and stops at 9, on the
    // semicolon. An exponent without digits is left unread: "1e" gives 1 and stops at 1.
    const Case cases[] = {
        {"2.5", 0, '.', 2.5, 3},       {"x-1,25E+2;", 1, ',', -125.0, 9}, {"+.5", 0, '.', 0.5, 3},
        {"7.", 0, '.', 7.0, 2},        {"2,5", 0, '.', 2.0, 1},           {"1e", 0, '.', 1.0, 1},
        {"1E-3x", 0, '.', 0.001, 4},   {"1e999", 0, '.', inf, 5},         {"-1e999", 0, '.', -inf, 6},
        {"1e-999", 0, '.', 0.0, 6},    {tiny, 0, '.', 0.0, tiny.size()},  {"", 0, '.', std::nullopt, 0},
        {".", 0, '.', std::nullopt, 0}, {"-", 0, '.', std::nullopt, 0},   {" 1", 0, '.', std::nullopt, 0},
        {"+-1", 0, '.', std::nullopt, 0}, {"e5", 0, '.', std::nullopt, 0},
    };
    for (const auto& c : cases) {
        std::size_t pos = c.from;
        EXPECT_EQ(platform::ScanDecimal(c.text, pos, c.separator), c.value) << c.text.substr(0, 20);
        EXPECT_EQ(pos, c.end) << c.text.substr(0, 20);
    }
}
