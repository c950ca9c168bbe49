/*
 * Feeds mode texts to the line settings parser and compares the whole result, first against the
 * built-in defaults and then against a base given by the caller.
 */
#include "platform/core/commport.h"

#include <gtest/gtest.h>

using platform::LineSettings;
using platform::ParseLineSettings;
using platform::StopBits;

struct SettingsCase {
    const char* text;
    bool ok;
    LineSettings expected;
};

TEST(ParseLineSettings, ModeTexts)
{
    // A port prefix is skipped, parity may be in lower case, and fields may be missing only from
    // the end: "2400" gives N, 8 and one stop bit. Rows marked false never have their expected
    // value looked at.
    const SettingsCase cases[] = {
        {"9600,N,8,2", true, {9600, 'N', 8, StopBits::Two}},
        {"COM3:19200,N,8,2", true, {19200, 'N', 8, StopBits::Two}},
        {"COM12:38400,N,8,2", true, {38400, 'N', 8, StopBits::Two}},
        {"COM1:9600,N,8,1", true, {9600, 'N', 8, StopBits::One}},
        {"COM10:115200,n,8,1", true, {115200, 'N', 8, StopBits::One}},
        {"1200,e,7,1.5", true, {1200, 'E', 7, StopBits::OneAndHalf}},
        {"4800,O,5", true, {4800, 'O', 5, StopBits::One}},
        {"2400", true, {2400, 'N', 8, StopBits::One}},
        {"", false, {}},
        {"COM3:", false, {}},
        {"COM3:fast,N,8,2", false, {}},
        {"9600,X,8,2", false, {}},
        {"9600,N,9,2", false, {}},
        {"9600,N,8,3", false, {}},
        {"9600,N,8,2,1", false, {}},
        {"0,N,8,2", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = ParseLineSettings(c.text);
        ASSERT_EQ(got.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*got, c.expected);
        }
    }
}

TEST(ParseLineSettings, FieldsLeftOutKeepTheBase)
{
    // Parity, data bits and stop bits all differ from the defaults N, 8 and One, so a parser that
    // ignored the base would fail.
    const LineSettings base{300, 'E', 7, StopBits::Two};
    const auto got = ParseLineSettings("9600", base);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, (LineSettings{9600, 'E', 7, StopBits::Two}));
}
