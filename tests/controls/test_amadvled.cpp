/*
 * Checks the LED control against its bitmap resources: which bitmap a type and border style
 * select, how its olive and silver pixels are recoloured, and when it repaints and fires its
 * event. Colour tests compare the painted canvas pixel by pixel with the source bitmap, so they
 * need no stored reference image. The last test reads the resources directly and checks the colour
 * scheme that this recolouring relies on.
 */
#include "measure/controls/AMAdvLed.h"
#include "measure/controls/bitmaps.h"
#include "support/qtapp.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <vector>

using namespace platform;

namespace {

class LedTest : public testing::Test {
protected:
    // Creates the application before a test body builds its widgets, which QWidget requires.
    void SetUp() override { testsupport::QtApp(); }

    // A panel of its own colour with the LED on it.
    struct Panel {
        QWidget widget;
        TAMAdvLed* led;
        explicit Panel(TColor color) : led(nullptr)
        {
            SetColor(color);
            led = new TAMAdvLed(&widget);
        }
        void SetColor(TColor color)
        {
            QPalette palette = widget.palette();
            palette.setColor(QPalette::Window, QColor(ToQRgb(color)));
            widget.setPalette(palette);
        }
    };

    // Every pixel of the LED is the bitmap's pixel with olive in the panel's
    // colour and silver in the lit colour.
    static void ExpectKeyed(TAMAdvLed& led, TColor panel, TColor lit)
    {
        const QImage& bitmap = led.LedBitmap();
        // A failed ASSERT leaves only this helper, not the calling test; it keeps the loops from
        // reading outside a smaller bitmap.
        ASSERT_EQ(bitmap.size(), QSize(13, 13));
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x) {
                const TColor source = FromQColor(QColor(bitmap.pixel(x, y)));
                // With panel RGB(10, 20, 30) and lit clLime, an olive pixel is expected as RGB(10,
                // 20, 30), a silver one as lime and a grey one unchanged.
                const TColor want = source == clOlive ? panel : source == clSilver ? lit : source;
                EXPECT_EQ(led.Canvas().Pixel(x, y), want) << x << "," << y;
            }
    }
};

TEST_F(LedTest, CreationLoadsTheRaisedRoundLed)
{
    TAMAdvLed led;
    EXPECT_EQ(led.width(), 13);
    EXPECT_EQ(led.height(), 13);
    EXPECT_EQ(led.BitmapName(), "AMRNDLED3DUP");
    EXPECT_EQ(led.BorderStyle(), brRaised);
    EXPECT_EQ(led.ColorOff(), clGreen);
    EXPECT_EQ(led.ColorOn(), clLime);
    EXPECT_TRUE(led.Ctl3D());
    EXPECT_FALSE(led.LedOn());
    EXPECT_EQ(led.NumSwitch(), 0);
}

TEST_F(LedTest, BorderStyleAndCtl3DStayConsistent)
{
    TAMAdvLed led;
    led.SetCtl3D(false);
    EXPECT_EQ(led.BorderStyle(), brDefault);
    EXPECT_EQ(led.BitmapName(), "AMRNDLEDFLAT");
    // A 3D border turns Ctl3D back on, just as switching Ctl3D off had reset the border to
    // brDefault.
    led.SetBorderStyle(brLowered);
    EXPECT_TRUE(led.Ctl3D());
    EXPECT_EQ(led.BitmapName(), "AMRNDLED3DDWN");
    led.SetLedType(ltTriangleUp);
    EXPECT_EQ(led.BitmapName(), "AMTRILEDUP3DDWN");
    led.SetBorderStyle(brDefault);
    EXPECT_EQ(led.BitmapName(), "AMTRILEDUP");
    // An out-of-range type is expected to fall back to the round LED's name.
    led.SetLedType(static_cast<TLedType>(40));
    EXPECT_EQ(led.BitmapName(), "AMRNDLED");
    EXPECT_EQ(led.LedBitmap().size(), QSize(13, 13));
}

TEST_F(LedTest, LedOnCountsCallsTheEventBeforeTheRepaintAndIgnoresTheSameState)
{
    TAMAdvLed led;
    struct Call {
        TAMAdvLed* sender;
        bool on;
        std::int32_t count;
        int paintsBefore;
    };
    std::vector<Call> calls;
    led.OnLedStateChanged = [&](TAMAdvLed* sender, bool on, std::int32_t count) {
        // The paint count is taken inside the handler: if it equals `before`, the event came ahead
        // of the repaint.
        calls.push_back({sender, on, count, sender->PaintCount()});
    };
    const int before = led.PaintCount();
    led.SetLedOn(false);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(led.PaintCount(), before);

    led.SetLedOn(true);
    led.SetLedOn(false);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].sender, &led);
    EXPECT_TRUE(calls[0].on);
    EXPECT_EQ(calls[0].count, 1);
    EXPECT_EQ(calls[0].paintsBefore, before);
    // Switching off counts as well, so on and off make 2.
    EXPECT_EQ(calls[1].count, 2);
    EXPECT_EQ(led.NumSwitch(), 2);
    EXPECT_EQ(led.PaintCount(), before + 2);

    led.SetColorOn(clLime);  // the same colour still repaints
    EXPECT_EQ(led.PaintCount(), before + 3);
}

TEST_F(LedTest, ShapeTakesTheLitColourAndTheBackgroundThePanelsColour)
{
    Panel panel(RGB(10, 20, 30));
    TAMAdvLed& led = *panel.led;
    led.SetColorOff(clBlack);
    ExpectKeyed(led, RGB(10, 20, 30), clBlack);
    led.SetLedOn(true);
    ExpectKeyed(led, RGB(10, 20, 30), clLime);

    // The panel changes colour: the LED repaints with it.
    panel.SetColor(clBtnFace);
    // clBtnFace is a system colour, so it is resolved to plain RGB before it is compared with
    // pixels.
    ExpectKeyed(led, FromQColor(QColor(ToQRgb(clBtnFace))), clLime);

    // A lit colour equal to olive goes with the background.
    led.SetColorOn(clOlive);
    // Silver becomes olive and must then be keyed out too, so both expected colours are the
    // panel's.
    ExpectKeyed(led, FromQColor(QColor(ToQRgb(clBtnFace))), FromQColor(QColor(ToQRgb(clBtnFace))));
}

TEST_F(LedTest, LoadedPutsTheLedBackTo13By13)
{
    TAMAdvLed led;
    // The position (4, 28) must survive Loaded; only the 20 x 30 size is undone.
    led.SetBounds(4, 28, 20, 30);
    led.Loaded();
    EXPECT_EQ(led.geometry(), QRect(4, 28, 13, 13));
}

// The 64 bitmaps share one scheme: olive outside, a silver and grey
// checkerboard body with a grey outline, white only for glint and rim.
TEST_F(LedTest, AllSixtyFourBitmapsFollowTheColourScheme)
{
    const char* bases[] = {"AMDMDLED",    "AMLPSLEDHRZ",  "AMLPSLEDVRT",   "AMMONLEDLEFT", "AMMONLEDRIGHT",
                           "AMPRLLEDBCK", "AMPRLLEDFWT",  "AMPNTLED",      "AMRNDLED",     "AMRCTLEDHRZ",
                           "AMRCTLEDVRT", "AMSQRLED",     "AMTRILEDDWN",   "AMTRILEDLEFT", "AMTRILEDRIGHT",
                           "AMTRILEDUP"};
    for (const char* base : bases)
        for (const char* variant : {"", "3DUP", "3DDWN", "FLAT"}) {
            const std::string name = std::string(base) + variant;
            const QImage image = controls::LoadBitmapResource(name);
            ASSERT_EQ(image.size(), QSize(13, 13)) << name;
            int silver = 0, white = 0, olive = 0;
            for (int y = 0; y < 13; ++y)
                for (int x = 0; x < 13; ++x) {
                    const TColor c = FromQColor(QColor(image.pixel(x, y)));
                    EXPECT_TRUE(c == clOlive || c == clSilver || c == clGray || c == clWhite) << name;
                    if (c == clSilver) {
                        ++silver;
                        // Silver may stand at (6, 6) but not at (6, 7).
                        EXPECT_EQ((x + y) % 2, 0) << name << " checkerboard";
                    }
                    white += c == clWhite;
                    olive += c == clOlive;
                }
            EXPECT_GT(silver, 3) << name;
            EXPECT_GT(olive, 20) << name;
            // Compares two truth values: a FLAT bitmap must have no white, and the other three
            // variants must have some.
            EXPECT_EQ(white == 0, std::string(variant) == "FLAT") << name;
        }
}

}  // namespace
