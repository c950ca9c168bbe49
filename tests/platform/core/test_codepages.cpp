/*
 * Checks the text and colour helpers: OEM bytes to Windows bytes, Windows-1252 to and from
 * Unicode, system colours to plain RGB, and splitting or loading lines. Non-ASCII bytes are
 * written as escapes, so the encoding of the source does not matter. Only the last test touches
 * the file system.
 */
#include "platform/core/codepages.h"
#include "platform/core/colors.h"
#include "platform/core/errors.h"
#include "platform/core/textlines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

TEST(CodePages, OemHeaderLettersBecomeWindowsLetters)
{
    // ä ö ü Ä Ö Ü ß ° µ in code page 850, then in Windows-1252.
    EXPECT_EQ(platform::OemToAnsi("\x84\x94\x81\x8E\x99\x9A\xE1\xF8\xE6"), "\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xB0\xB5");
    // The literal is split because C is a hex digit and would otherwise join the escape before it.
    EXPECT_EQ(platform::OemToAnsi("Temperatur in \xF8" "C"), "Temperatur in \xB0" "C");
    // Box drawing has no Windows letter: a look-alike or '?'.
    const std::string box = platform::OemToAnsi("\xC4\xB3\xC5");
    EXPECT_EQ(box, "-|+");
}

TEST(CodePages, WindowsBytesForDisplay)
{
    EXPECT_EQ(platform::Cp1252ToUnicode(0xE4), U'\u00E4');
    EXPECT_EQ(platform::Cp1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(platform::Cp1252ToUnicode(0x81), U'\u0081');  // undefined: same number
    EXPECT_EQ(platform::Cp1252ToUtf8("Ausg\xE4nge 5\xB0"), "Ausg\u00E4nge 5\u00B0");
    EXPECT_EQ(platform::Utf8ToCp1252("Ausg\u00E4nge \u20AC"), "Ausg\xE4nge \x80");
    // One '?' per character, not per byte: the three bytes of U+4E2D give one, the invalid byte FF
    // another.
    EXPECT_EQ(platform::Utf8ToCp1252("\u4E2D\xFF"), "??");
}

TEST(Colors, SystemColoursComeFromTheFixedTableAndPlainOnesStay)
{
    EXPECT_EQ(platform::ColorToRGB(platform::clWindow), 0xFFFFFFu);
    EXPECT_EQ(platform::ColorToRGB(platform::clWindowText), 0u);
    EXPECT_EQ(platform::ColorToRGB(platform::clAppWorkSpace), 0x808080u);
    EXPECT_EQ(platform::ColorToRGB(platform::clBtnFace), static_cast<std::uint32_t>(platform::RGB(212, 208, 200)));
    // An index outside the table gives black.
    EXPECT_EQ(platform::ColorToRGB(platform::SystemColor(200)), 0u);
    EXPECT_EQ(platform::ColorToRGB(platform::clOlive), 0x008080u);
    // The top byte is dropped and the colour below it kept.
    EXPECT_EQ(platform::ColorToRGB(0x02123456), 0x123456u);
}

TEST(TextLines, CrLfAndLoneLfEndLines)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(platform::SplitLines("a\r\nb\nc"), (V{"a", "b", "c"}));
    // A line end closes a line and opens none, so two of them give "a" and one empty line, not
    // two.
    EXPECT_EQ(platform::SplitLines("a\r\n\r\n"), (V{"a", ""}));
    EXPECT_EQ(platform::SplitLines("a\rb\n"), (V{"a\rb"}));
    EXPECT_EQ(platform::SplitLines(""), V{});
}

TEST(TextLines, MissingFileRaisesTheOpenError)
{
    const auto path = std::filesystem::temp_directory_path() / ("textlines-" + std::to_string(getpid()));
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(path, std::ios::binary) << "Sensor:\r\n\xE4\r\n";
    EXPECT_EQ(platform::LoadLinesFromFile(path.string()), (std::vector<std::string>{"Sensor:", "\xE4"}));
    std::filesystem::remove(path);
    try {
        platform::LoadLinesFromFile(path.string());
        FAIL() << "no error";
    } catch (const platform::EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Datei " + path.string() + " kann nicht ge\xF6" "ffnet werden");
    }
}

}  // namespace
