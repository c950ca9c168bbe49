/*
 * Checks the digit counter through its painted pixels. The fixture feeds it a user strip whose ten
 * cells each have a single colour, and Shown turns the canvas back into text by looking up the
 * colour in the middle of each cell, so expectations read like "007". PaintCount shows which
 * setter calls repaint. The last test leaves the fixture and checks the creation values and the
 * built-in strips.
 */
#include "measure/controls/Counter.h"
#include "support/qtapp.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace platform;

namespace {

// The colour of digit d in the test strip.
TColor DigitColor(int d) { return RGB(20 * d + 10, 100, 200 - 10 * d); }

// A user strip 150 x 10: each cell in one colour, so cells can be read back.
QImage TestStrip()
{
    QImage strip(150, 10, QImage::Format_RGB32);
    // Digit 3 fills columns 45 to 59 with RGB(70, 100, 170).
    for (int d = 0; d < 10; ++d)
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 15; ++x) strip.setPixel(d * 15 + x, y, ToQRgb(DigitColor(d)));
    return strip;
}

class CounterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The digit colours all have a green part of 100, so clRed cannot be mistaken for a digit.
        counter.SetColor(clRed);
        counter.SetUserBitmap(TestStrip());
        // Drops from the 8 digits of creation, which works because the value is still "0";
        // auto-size allows no fewer digits than the value has.
        counter.SetNumDigits(3);
    }
    // What each cell of the control shows: a digit, or ' ' for the control's colour.
    std::string Shown() const
    {
        const ImageCanvas& c = const_cast<TCounter&>(counter).Canvas();
        std::string shown;
        // Samples the middle of 15-pixel cells, x = 7, 22 and 37 for three digits, so it reads
        // only an unstretched row drawn from the test strip.
        for (int x = 7; x < c.Width(); x += 15) {
            const TColor pixel = c.Pixel(x, 5);
            char ch = '?';
            if (pixel == clRed) ch = ' ';
            for (int d = 0; d < 10; ++d)
                if (pixel == DigitColor(d)) ch = static_cast<char>('0' + d);
            shown += ch;
        }
        return shown;
    }

    // Members are built in declaration order and before SetUp runs, so the application must be
    // created here.
    QApplication& app_ = testsupport::QtApp();  // before the control
    TCounter counter;
};

TEST_F(CounterTest, UserStripGivesCellsOfATenthOfItsWidth)
{
    EXPECT_EQ(counter.CounterType(), ctUserdefined);
    EXPECT_EQ(counter.DigitRect(), (TRect{0, 0, 15, 10}));
    EXPECT_EQ(counter.DigitsWidth(), 45);
    EXPECT_EQ(counter.width(), 45);
}

TEST_F(CounterTest, ValueFillsTheLastCellsAfterLeadingZeros)
{
    struct Case {
        std::string value;
        std::string shown;
    };
    // A character that is no digit leaves its cell blank but still takes a place, so "-5" pads to
    // "0 5".
    const Case cases[] = {{"7", "007"}, {"", "000"}, {"123", "123"}, {"1x3", "1 3"}, {"-5", "0 5"}};
    for (const auto& c : cases) {
        counter.SetValue(c.value);
        EXPECT_EQ(Shown(), c.shown) << c.value;
    }
}

TEST_F(CounterTest, AutoSizeGrowsTheDigitsAndNeverShrinksThem)
{
    counter.SetValue("12345");
    EXPECT_EQ(counter.NumDigits(), 5);
    EXPECT_EQ(counter.width(), 75);
    EXPECT_EQ(Shown(), "12345");
    counter.SetValue("1");
    EXPECT_EQ(counter.NumDigits(), 5);
    EXPECT_EQ(Shown(), "00001");

    counter.SetValue("123");
    counter.SetNumDigits(2);  // below the length of the value
    EXPECT_EQ(counter.NumDigits(), 3);
    EXPECT_EQ(Shown(), "123");

    // The value is cut to 20 characters, which also caps the growth.
    counter.SetValue(std::string(25, '9'));
    EXPECT_EQ(counter.Value(), std::string(20, '9'));
    EXPECT_EQ(counter.NumDigits(), 20);
}

TEST_F(CounterTest, WithoutAutoSizeALongValueShowsItsLastDigits)
{
    counter.SetAutoSize(false);
    counter.SetValue("12345");
    EXPECT_EQ(counter.NumDigits(), 3);
    EXPECT_EQ(Shown(), "345");
    // The full "12345" was kept, so switching auto-size on grows the row to 5 at once.
    counter.SetAutoSize(true);
    EXPECT_EQ(counter.NumDigits(), 5);
}

TEST_F(CounterTest, StretchScalesTheRowOverTheControl)
{
    counter.SetValue("42");
    counter.SetStretch(true);
    // Three cells over 90 x 20 are 30 wide, so x = 29 ends the first and x = 30 starts the second.
    counter.SetBounds(0, 0, 90, 20);
    const ImageCanvas& c = counter.Canvas();
    EXPECT_EQ(c.Pixel(29, 19), DigitColor(0));
    EXPECT_EQ(c.Pixel(30, 0), DigitColor(4));
    EXPECT_EQ(c.Pixel(89, 10), DigitColor(2));
    counter.SetNumDigits(4);  // no resize while stretched
    EXPECT_EQ(counter.width(), 90);
    // Leaving stretch applies the 4 digits set meanwhile: 4 * 15 = 60 wide, 10 high.
    counter.SetStretch(false);
    EXPECT_EQ(counter.width(), 60);
    EXPECT_EQ(counter.height(), 10);
    EXPECT_EQ(Shown(), "0042");
}

TEST_F(CounterTest, SettersGivenTheHeldValueDoNothing)
{
    counter.SetValue("5");
    const int before = counter.PaintCount();
    counter.SetValue("5");
    counter.SetNumDigits(3);
    counter.SetCounterType(ctUserdefined);
    counter.SetStretch(false);
    counter.SetAutoSize(true);
    EXPECT_EQ(counter.PaintCount(), before);
    counter.SetValue("6");
    EXPECT_EQ(counter.PaintCount(), before + 1);
}

TEST(CounterStrips, TheFiveStripsHaveTheirSizesAndAnEmptyUserStripIsRefused)
{
    testsupport::QtApp();
    TCounter counter;
    EXPECT_EQ(counter.CounterType(), ctTraditional);
    EXPECT_EQ(counter.NumDigits(), 8);
    EXPECT_TRUE(counter.AutoSize());
    EXPECT_FALSE(counter.Stretch());
    EXPECT_EQ(counter.Value(), "0");

    // With no user strip set, the user type is refused and the old type stays.
    counter.SetCounterType(ctUserdefined);
    EXPECT_EQ(counter.CounterType(), ctTraditional);
    counter.SetUserBitmap(QImage());
    EXPECT_EQ(counter.CounterType(), ctTraditional);

    struct Strip {
        TCounterType type;
        int width, height;
    };
    const Strip strips[] = {{ctSmall, 110, 30}, {ctTraditional, 180, 24}, {ctTypographical, 210, 27},
                            {ctLed, 180, 24},   {ctGold, 180, 30}};
    for (const auto& s : strips) {
        counter.SetCounterType(s.type);
        EXPECT_EQ(counter.DigitStrip().width(), s.width) << s.type;
        EXPECT_EQ(counter.DigitStrip().height(), s.height) << s.type;
        EXPECT_EQ(counter.DigitRect(), (TRect{0, 0, s.width / 10, s.height})) << s.type;
    }

    // The measurement window's counters: ctLed, 3 digits, 54 x 24.
    counter.SetCounterType(ctLed);
    counter.SetNumDigits(3);
    EXPECT_EQ(counter.width(), 54);
    counter.SetValue("129");
    const ImageCanvas& c = counter.Canvas();
    for (int cell = 0; cell < 3; ++cell) {
        // Every cell is the strip's own picture of its digit.
        const int d = "129"[cell] - '0';
        for (int y = 0; y < 24; y += 5)
            for (int x = 0; x < 18; x += 3)
                EXPECT_EQ(static_cast<QRgb>(ToQRgb(c.Pixel(cell * 18 + x, y))), counter.DigitStrip().pixel(d * 18 + x, y));
    }
}

}  // namespace
