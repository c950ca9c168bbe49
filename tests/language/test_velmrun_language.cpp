// The language's building blocks on their own: line text, numbers, operands,
// bit patterns, conditions and the key record.
#include "velmrunfixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using testing::ElementsAre;
using Lines = std::vector<std::string>;

namespace {

// Takes off leading characters up to and including the blank (code 32) but leaves the last of
// them: " \t\tX" becomes "\tX", and a line of blanks keeps one. Byte A0 lies above that range and
// counts as text.
TEST(LineText, StripIndentKeepsTheLastLeadingCharacter)
{
    const std::pair<std::string, std::string> cases[] = {
        {" \t\tX", "\tX"}, {" X", " X"}, {"X", "X"}, {"   ", " "}, {"", ""},
        {"\x01\x1F Ausgang", " Ausgang"}, {"\xA0X", "\xA0X"},
    };
    for (const auto& [line, stripped] : cases) EXPECT_EQ(StripIndent(line), stripped) << line;
}

// Counts tabs in the whole line, not just in the indent: two before "Schreibe" and one inside its
// text make 3.
TEST(LineText, DepthCountsEveryTab)
{
    EXPECT_EQ(LineDepth(" \t\tSchreibe a\tb"), 3);
    EXPECT_EQ(LineDepth(" Wiederhole"), 0);
}

// Bytes outside a to z stay as they are, so a small umlaut remains small in upper-case text. That
// is why the keywords are spelled like "EING\xE4NGE" and the form with byte C4 is not recognised.
TEST(LineText, UpperCaseMapsOnlyAToZ)
{
    EXPECT_EQ(velmrun::UpperCase("ausg\xE4nge \xC4\xFC\xDF z{}"), "AUSG\xE4NGE \xC4\xFC\xDF Z{}");
}

// Runs of blanks count as one separator, while a tab belongs to the word. Missing words are empty
// and a fifth one is dropped.
TEST(LineText, SplitWordsTakesFourWordsBetweenBlanks)
{
    using W = std::array<std::string_view, 4>;
    EXPECT_EQ(velmrun::SplitWords("  ZAHL  =   5 SEKUNDEN REST"), (W{"ZAHL", "=", "5", "SEKUNDEN"}));
    EXPECT_EQ(velmrun::SplitWords("EINGANG\t3 = I"), (W{"EINGANG\t3", "=", "I", ""}));
    EXPECT_EQ(velmrun::SplitWords("ZAHL <  "), (W{"ZAHL", "<", "", ""}));
    EXPECT_EQ(velmrun::SplitWords(""), (W{}));
}

// Accepts leading blanks, a sign, and "$", "X" or "0X" for hexadecimal. The text must be used up
// to its end and fit 32 signed bits: "-$10" is -16, but "5 " and 2147483648 give no value.
TEST(Numbers, Integers)
{
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"42", 42}, {"  -7", -7}, {"+7", 7}, {"$1F", 31}, {"X10", 16}, {"0X10", 16}, {"-$10", -16},
        {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt}, {"$100000000", std::nullopt}, {"5 ", std::nullopt},
        {"", std::nullopt}, {"-", std::nullopt}, {"$", std::nullopt}, {"0X", std::nullopt},
        {"1G", std::nullopt}, {"12A", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(velmrun::ReadInteger(text), value) << text;
}

// Reads a decimal point only and allows nothing after the number. Too large a number becomes
// infinity rather than a failure, so a wait of 1e400 seconds can still be cut to the longest one;
// too small a number becomes 0.
TEST(Numbers, Decimals)
{
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"2.5", 2.5}, {" 2", 2.0}, {"-1.5e1", -15.0}, {"+.5", 0.5}, {"5.", 5.0}, {"1E-3", 0.001},
        {"1e400", std::numeric_limits<double>::infinity()}, {"-1e400", -std::numeric_limits<double>::infinity()},
        {"1e-400", 0.0}, {"2,5", std::nullopt}, {"2 ", std::nullopt}, {"", std::nullopt}, {".", std::nullopt},
        {"1e", std::nullopt}, {"inf", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(velmrun::ReadDecimal(text), value) << text;
}

// Rounds to 15 significant digits and drops trailing zeros. 1e15 would need 16 digits before the
// separator, so it changes to the exponent form; on the small side 0.00001 is still written out.
TEST(Numbers, GeneralFormWithFifteenDigits)
{
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"}, {1.5, "1,5"}, {12.0, "12"}, {0.001, "0,001"}, {1.234, "1,234"}, {-3.25, "-3,25"},
        {4294967.295, "4294967,295"}, {1.0 / 3.0, "0,333333333333333"}, {123456789012345.0, "123456789012345"},
        {1e15, "1E15"}, {1.5e20, "1,5E20"}, {0.00001, "0,00001"}, {1.5e-7, "1,5E-7"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(velmrun::FormatGeneral(value, ','), text) << value;
    EXPECT_EQ(velmrun::FormatGeneral(1.5, '.'), "1.5");
}

TEST(BitPatterns, LastCharacterIsBitZero)
{
    struct Case {
        std::int32_t base;
        const char* pattern;
        std::int32_t result;
    };
    // "I" sets a bit, "O" clears it, "T" flips it and "X" keeps it, counted from the right. For
    // base 5, 101 in binary, a "T" at the end gives 4. The result is one byte: base 300 with no
    // pattern leaves 300 - 256 = 44, and characters to the left of bit 7 have no effect, however
    // long the pattern.
    const Case cases[] = {
        {0, "I", 1}, {0, "IXXXXXXX", 128}, {255, "XXXXXXXO", 254}, {5, "XXXXXXXT", 4}, {0, "TTTT", 15},
        {300, "", 44}, {0, "IIIIIIIIII", 255}, {0, "OXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXI", 1},
        {-1, "O", 254},
    };
    for (const auto& c : cases) EXPECT_EQ(velmrun::ApplyBitPattern(c.base, c.pattern), c.result) << c.pattern;
    EXPECT_EQ(velmrun::TryBitPattern(6, ""), 6);
    EXPECT_EQ(velmrun::TryBitPattern(6, "XI"), 7);
    // A character outside the four, or a small letter, makes the text no pattern. The -1 cannot be
    // mistaken for a result, as those are bytes.
    EXPECT_EQ(velmrun::TryBitPattern(6, "XI1"), -1);
    EXPECT_EQ(velmrun::TryBitPattern(6, "xi"), -1);
}

// Gives each test known device values and a register of 60, then calls the evaluating methods
// directly with upper-case text, as the interpreter would have it.
class Language : public testsupport::VelmRunFixture {
protected:
    void SetUp() override
    {
        VelmRunFixture::SetUp();
        devices.inputs = 9;  // bits 0 and 3
        devices.analog = {100, 50, 0, 0};
        devices.startButton = 128;
        devices.controlPort = 0;
        State().numberRegister = 60;
        State().loopTop = -1;  // as every run begins
        random.values = {77};
    }
};

TEST_F(Language, OperandTestsAllRunAndTheLastWins)
{
    struct Case {
        const char* text;
        std::int32_t value;
        Lines reads;
    };
    // Tests for the names do not exclude each other: with two analog inputs both are read and the
    // later one counts. The inputs are tested after the random number, so 9 beats 77. Text that
    // matches nothing gives -1.
    const Case cases[] = {
        {"ZAHL", 60, {}},
        {"A-EINGANG B-EINGANG", 50, {"ReadAnalogIn 1", "ReadAnalogIn 2"}},
        {"EING\xE4NGE ZUFALLSWERT", 9, {"ReadInputs"}},
        {"ZUFALLSWERT", 77, {}},
        {"0ZAHL", 0, {}},
        {"  -12", -12, {}},
        {"EING\xC4NGE", -1, {}},
        {"QUATSCH", -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        devices.calls.clear();
        // Filled again for each case so that a number drawn by an earlier one is not missing.
        random.values = {77};
        const int seeds = random.seeds;
        EXPECT_EQ(Unit().EvaluateOperand(c.text), c.value);
        EXPECT_EQ(devices.calls, c.reads);
        // The generator is seeded once per evaluation, even if the operand does not ask for a
        // random number.
        EXPECT_EQ(random.seeds, seeds + 1);
    }
}

TEST_F(Language, ConditionsReadOnlyTheirDevices)
{
    struct Case {
        const char* condition;
        bool holds;
        Lines reads;
    };
    // A pattern is applied to the tested value and the result compared with it. Inputs 9 with
    // "XXXI" stay 9, so the condition holds; with "XXIX" they become 11 and it fails. "ZAHL <
    // A-EINGANG" is false although 60 < 100, because the later analog test compares 100 with
    // itself. A comma in a time is no number, so that condition fails.
    const Case cases[] = {
        {"TASTENDRUCK", false, {}},
        {"ZAHL = 60", true, {}},
        {"ZAHL < 61", true, {}},
        {"ZAHL > 60", false, {}},
        {"ZAHL ! 60", false, {}},
        {"ZAHL", false, {}},
        {"ZAHL = XXXX", true, {}},  // the pattern applies to the tested value
        // The analog test comes last and decides.
        {"ZAHL < A-EINGANG", false, {"ReadAnalogIn 1", "ReadAnalogIn 1", "ReadAnalogIn 1"}},
        {"A-EINGANG > ZAHL", true, {"ReadAnalogIn 1"}},
        {"B-EINGANG = 50", true, {"ReadAnalogIn 2"}},
        {"D-EINGANG = 0", true, {"ReadAnalogIn 4"}},
        {"A-EINGANG = 100 EINGANG 0 = O", true, {"ReadAnalogIn 1"}},
        {"EING\xE4NGE = XXXI", true, {"ReadInputs"}},
        {"EING\xE4NGE = XXIX", false, {"ReadInputs"}},
        {"EING\xE4NGE > 8", true, {"ReadInputs"}},
        {"EINGANG 3 = I", true, {"ReadInputs"}},
        {"EINGANG 3 = O", false, {"ReadInputs"}},
        {"EINGANG 1 = 0", true, {"ReadInputs"}},
        {"EINGANG 3X = 1", true, {"ReadInputs"}},
        {"EINGANG 35 = I", true, {"ReadInputs"}},  // low five bits: bit 3
        {"EINGANG 2 = X", false, {"ReadInputs"}},
        {"STARTTASTER = I", true, {"ReadStartButton"}},
        {"STARTTASTER = 0", false, {"ReadStartButton"}},
        {"STARTTASTER", false, {"ReadStartButton"}},
        {"STEUERPORT = O", true, {"ReadControlPort"}},
        {"STEUERPORT = 1", false, {"ReadControlPort"}},
        {"ZEIT = 0 SEKUNDEN", true, {}},
        {"ZEIT < 1,5 SEKUNDEN", false, {}},
        {"ZEIT < 1.5 SEKUNDEN", true, {}},
        {"DURCHL\xE4UFE = 0", true, {}},  // outside every loop
        {"IRGENDWAS", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        devices.calls.clear();
        EXPECT_EQ(Unit().EvaluateCondition(c.condition), c.holds);
        EXPECT_EQ(devices.calls, c.reads);
    }
}

TEST_F(Language, InputBitThirtyOneIsNeverSet)
{
    // The masked value is tested as a signed number.
    devices.inputs = std::numeric_limits<std::int32_t>::min();
    // Masking leaves just the sign bit, a negative number. It is neither above zero, as "I" wants,
    // nor zero, as "O" wants, so both conditions fail.
    EXPECT_FALSE(Unit().EvaluateCondition("EINGANG 31 = I"));
    EXPECT_FALSE(Unit().EvaluateCondition("EINGANG 31 = O"));
}

// With the clock stopped, the time comes from stoppedTime and is compared without tolerance. One
// millisecond past 5 seconds already fails "=", so a loop that ends on equality can step over its
// moment.
TEST_F(Language, TimeEqualityIsExact)
{
    State().stoppedTime = 5.0;
    EXPECT_TRUE(Unit().EvaluateCondition(" ZEIT = 5 SEKUNDEN"));
    State().stoppedTime = 5.001;
    EXPECT_FALSE(Unit().EvaluateCondition(" ZEIT = 5 SEKUNDEN"));
    EXPECT_TRUE(Unit().EvaluateCondition(" ZEIT > 5 SEKUNDEN"));
}

TEST_F(Language, KeyPressedTakesOneKeyAtATimeAndSkipsMouseShiftAndLocks)
{
    // Virtual key codes: 1 and 2 are mouse buttons, 16 is Shift, 20, 144 and 145 are the lock
    // keys.
    for (int code : {1, 2, 16, 20, 144, 145}) keys.KeyDown(std::uint8_t(code));
    EXPECT_FALSE(Unit().KeyPressed());
    keys.KeyDown(200);
    keys.KeyDown(17);
    // Two keys are down, so two calls succeed and the third finds nothing. A key that was taken is
    // cleared from the record.
    EXPECT_TRUE(Unit().KeyPressed());
    EXPECT_TRUE(Unit().KeyPressed());
    EXPECT_FALSE(Unit().KeyPressed());
    platform::KeyStateArray left{};
    keys.GetKeyboardState(left);
    EXPECT_EQ(left[16], 1);  // skipped keys stay recorded
    EXPECT_EQ(left[17], 0);
}

// The text of a line is there for its step alone, so GetProgramLine is of no use between steps.
TEST_F(Language, ProgramLinesAreNotKeptAfterTheStep)
{
    list.Set({"PROGRAMM", " Schreibe a", "ENDE."});
    Start();
    Step();
    EXPECT_EQ(GetProgramLine(1), "");
}

}  // namespace
