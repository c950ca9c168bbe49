#include "measure/controls/DefAmm.h"
#include "support/qtapp.h"
#include "support/recordingcanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace platform;
using testsupport::DrawOp;
using testsupport::RecordingCanvas;

namespace {

// The meter as the measurement window places it: 197 x 129, S 163, D 81,
// pivot (98, 122), radius -105.
class MeterTest : public testing::Test {
protected:
    void SetUp() override
    {
        meter.resize(197, 129);
        meter.SetCaption("A-Eingang");
        meter.SetBBColor(clAppWorkSpace);
    }
    RecordingCanvas Record() const
    {
        RecordingCanvas canvas;
        meter.DrawMeter(canvas);
        return canvas;
    }
    static bool HasLine(const RecordingCanvas& c, TPoint from, TPoint to)
    {
        const auto lines = c.Lines();
        return std::any_of(lines.begin(), lines.end(), [&](const DrawOp& op) { return op.from == from && op.to == to; });
    }
    static DrawOp Needle(const RecordingCanvas& c)
    {
        const auto lines = c.Lines();
        return lines.back();
    }

    QApplication& app_ = testsupport::QtApp();  // before the control
    TDefAnal meter;
};

TEST_F(MeterTest, PlainScaleDrawsBandsMarksLabelsNeedleAndValueInOrder)
{
    const RecordingCanvas c = Record();
    std::string kinds;
    for (const auto& op : c.ops) kinds += op.kind == DrawOp::Line ? 'L' : op.kind == DrawOp::Text ? 'T' : 'R';
    // Band, caption; per label: mark, label, one minor mark (none after the last); needle, band, value.
    EXPECT_EQ(kinds, "RT" "LTL" "LTL" "LTL" "LTL" "LTL" "LT" "L" "RT");

    const auto rects = c.Rectangles();
    EXPECT_EQ(rects[0].from, (TPoint{0, 0}));
    EXPECT_EQ(rects[0].to, (TPoint{197, 81}));
    EXPECT_EQ(rects[0].brush.Color, clWindow);
    EXPECT_EQ(rects[0].pen.Color, clWindow);
    EXPECT_EQ(rects[1].from, (TPoint{0, 81}));
    EXPECT_EQ(rects[1].to, (TPoint{197, 129}));
    EXPECT_EQ(rects[1].brush.Color, clAppWorkSpace);
    EXPECT_EQ(rects[1].pen.Color, clAppWorkSpace);

    const auto texts = c.Texts();
    struct Text {
        std::string text;
        TPoint at;
    };
    const Text expected[] = {{"A-Eingang", {98, 61}}, {"0", {16, 40}}, {"1", {46, 19}}, {"2", {80, 8}},
                             {"3", {116, 8}},         {"4", {150, 19}}, {"5", {180, 40}}, {"0", {98, 101}}};
    ASSERT_EQ(texts.size(), std::size(expected));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, expected[i].text) << i;
        EXPECT_EQ(texts[i].from, expected[i].at) << i;
        EXPECT_EQ(texts[i].align, TA_CENTER | TA_TOP) << i;
        EXPECT_EQ(texts[i].font.Name, "MS Sans Serif");
        EXPECT_EQ(texts[i].font.Color, clWindowText);
        EXPECT_EQ(texts[i].brush.Style, bsSolid);
    }
    EXPECT_EQ(texts[1].brush.Color, clWindow);         // labels on the dial
    EXPECT_EQ(texts.back().brush.Color, clAppWorkSpace);  // the value on the lower band

    EXPECT_TRUE(HasLine(c, {34, 58}, {24, 48}));   // mark at 45 degrees, outward
    EXPECT_TRUE(HasLine(c, {98, 25}, {98, 32}));   // minor mark at 90 degrees, inward
    EXPECT_TRUE(HasLine(c, {162, 58}, {172, 48}));  // mark at 135 degrees
    for (const auto& line : c.Lines()) EXPECT_EQ(line.pen.Color, clBlack);
}

TEST_F(MeterTest, NeedleFollowsValueThroughMax)
{
    struct Case {
        std::int32_t max, value;
        TPoint end;
    };
    const Case cases[] = {
        {255, 0, {24, 48}},     // start of the scale
        {255, 255, {172, 48}},  // end
        {254, 127, {98, 17}},   // middle, straight up
        {255, 300, {190, 71}},  // past the end
        {255, -40, {8, 68}},   // before the start
    };
    meter.SetNeedleColor(clRed);
    for (const auto& c : cases) {
        meter.SetMax(c.max);
        meter.SetValue(c.value);
        const DrawOp needle = Needle(Record());
        EXPECT_EQ(needle.from, (TPoint{98, 122})) << c.value;
        EXPECT_EQ(needle.to, c.end) << c.value;
        EXPECT_EQ(needle.pen.Color, clRed);
    }
}

TEST_F(MeterTest, ScaleTextAndMinorShapeTheMarks)
{
    meter.SetMinor(0);
    meter.SetScale("Null");  // no ";": both ends, each with the whole text
    RecordingCanvas c = Record();
    ASSERT_EQ(c.Texts().size(), 4u);
    EXPECT_EQ(c.Texts()[1].text, "Null");
    EXPECT_EQ(c.Texts()[1].from, (TPoint{16, 40}));
    EXPECT_EQ(c.Texts()[2].text, "Null");
    EXPECT_EQ(c.Texts()[2].from, (TPoint{180, 40}));
    EXPECT_EQ(c.Lines().size(), 3u);  // two marks and the needle

    meter.SetMinor(3);
    meter.SetScale("0;;2");
    c = Record();
    EXPECT_EQ(c.Texts()[2].text, "");  // a mark without text
    EXPECT_EQ(c.Lines().size(), 3u + 2 * 3 + 1);
}

TEST_F(MeterTest, RefusedOrUnchangedValuesPaintNothing)
{
    const int before = meter.PaintCount();
    meter.SetValue(0);
    meter.SetMax(1);
    meter.SetMax(-5);
    meter.SetMax(255);
    meter.SetMinor(11);
    meter.SetMinor(-1);
    meter.SetScale("ab");
    meter.SetScale("0;1;2;3;4;5");
    meter.SetCaption("A-Eingang");
    meter.SetIsDef(false);
    meter.SetBKColor(clWindow);
    EXPECT_EQ(meter.PaintCount(), before);
    EXPECT_EQ(meter.Max(), 255);
    EXPECT_EQ(meter.Minor(), 1);
    EXPECT_EQ(meter.Scale(), "0;1;2;3;4;5");

    meter.SetValue(1);
    meter.SetMax(2);
    meter.SetMinor(10);
    meter.SetScale("abc");
    EXPECT_EQ(meter.PaintCount(), before + 4);
}

TEST_F(MeterTest, DefinitionShowsItsMarksUnitAndNeedleTable)
{
    defunit::TSensorDef def{};
    def.UnitText = "\xB0" "C";
    def.ScaleCount = 2;
    def.ScalePos[1] = 0.0;
    def.ScaleLabel[1] = "-10";
    def.ScalePos[2] = 0.5;
    def.NeedlePos[255] = 1000;
    def.NeedlePos[3] = 500;
    meter.SetDavadiziru(def);
    meter.SetValue(1023);  // beyond the table: its last entry

    RecordingCanvas c = Record();
    EXPECT_EQ(c.Texts()[0].text, "\xB0" "C");
    EXPECT_EQ(c.Texts()[1].text, "-10");
    EXPECT_EQ(c.Texts()[1].from, (TPoint{16, 40}));
    EXPECT_EQ(c.Texts().back().text, "1023");  // the raw reading, not the physical value
    EXPECT_TRUE(HasLine(c, {34, 58}, {24, 48}));   // labelled: to the full radius
    EXPECT_TRUE(HasLine(c, {98, 32}, {98, 25}));   // unlabelled: a minor mark
    EXPECT_EQ(Needle(c).to, (TPoint{172, 48}));

    meter.SetValue(3);
    EXPECT_EQ(Needle(Record()).to, (TPoint{98, 17}));
    meter.SetValue(-7);
    EXPECT_EQ(Needle(Record()).to, (TPoint{24, 48}));

    const int before = meter.PaintCount();
    meter.SetDavadiziru(def);  // the same record still paints
    EXPECT_EQ(meter.PaintCount(), before + 1);

    meter.ClearDavadiziru();
    EXPECT_FALSE(meter.IsDef());
    EXPECT_EQ(Record().Texts()[0].text, "A-Eingang");
    meter.SetIsDef(true);
    EXPECT_EQ(Record().Texts()[0].text, "\xB0" "C");

    def.ScaleCount = 0;
    meter.SetDavadiziru(def);
    c = Record();
    EXPECT_EQ(c.Lines().size(), 1u);  // the needle alone
    EXPECT_EQ(c.Texts().size(), 2u);  // unit and value
}

// A record that did not come from the reader (which refuses such numbers)
// still draws: a mark at no angle shrinks to the pivot, behind the value area.
TEST_F(MeterTest, MarkPositionThatIsNoNumberDrawsNoMarkOnTheScale)
{
    defunit::TSensorDef def{};
    def.ScaleCount = 3;
    def.ScalePos[1] = std::numeric_limits<double>::infinity();
    def.ScalePos[2] = std::numeric_limits<double>::quiet_NaN();
    def.ScalePos[3] = 0.0;
    def.ScaleLabel[3] = "0";
    meter.SetDavadiziru(def);
    const RecordingCanvas c = Record();
    const auto lines = c.Lines();
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[std::size_t(i)].from, (TPoint{98, 122}));
        EXPECT_EQ(lines[std::size_t(i)].to, (TPoint{98, 122}));
    }
    EXPECT_EQ(lines[2].from, (TPoint{34, 58}));
}

// The pixels of the painted picture, for the lines whose end pixel and
// tie rules matter.
TEST_F(MeterTest, PaintedPictureShowsNeedleAndMarksPixelExact)
{
    meter.SetNeedleColor(clRed);
    const ImageCanvas& picture = meter.Canvas();
    ASSERT_EQ(picture.Width(), 197);
    ASSERT_EQ(picture.Height(), 129);

    // Needle at 0: the diagonal from the pivot, visible above the lower band.
    EXPECT_EQ(picture.Pixel(56, 80), clRed);
    EXPECT_EQ(picture.Pixel(25, 49), clRed);
    EXPECT_EQ(picture.Pixel(24, 48), clWhite);   // end pixel left out (the mark ends there too)
    EXPECT_EQ(picture.Pixel(57, 81), clGray);    // the lower band covers the foot
    // The mark at 45 degrees under the needle, and the minor mark at 90.
    EXPECT_EQ(picture.Pixel(34, 58), clRed);
    EXPECT_EQ(picture.Pixel(98, 25), clBlack);
    EXPECT_EQ(picture.Pixel(98, 31), clBlack);
    EXPECT_EQ(picture.Pixel(98, 32), clWhite);
    EXPECT_EQ(picture.Pixel(0, 0), clWhite);
    EXPECT_EQ(picture.Pixel(196, 80), clWhite);
    EXPECT_EQ(picture.Pixel(0, 81), clGray);
    EXPECT_EQ(picture.Pixel(196, 128), clGray);

    meter.SetValue(255);
    EXPECT_EQ(picture.Pixel(171, 49), clRed);
    EXPECT_EQ(picture.Pixel(140, 80), clRed);
    EXPECT_EQ(picture.Pixel(172, 48), clWhite);
    EXPECT_EQ(picture.Pixel(56, 80), clWhite);

    meter.SetMax(254);
    meter.SetValue(127);
    for (int y = 18; y <= 80; ++y) EXPECT_EQ(picture.Pixel(98, y), clRed) << y;
    EXPECT_EQ(picture.Pixel(98, 17), clWhite);
    EXPECT_EQ(picture.Pixel(97, 50), clWhite);
}

TEST_F(MeterTest, CreationValues)
{
    TDefAnal fresh;
    EXPECT_EQ(fresh.width(), 190);
    EXPECT_EQ(fresh.height(), 145);
    EXPECT_EQ(fresh.BKColor(), clWindow);
    EXPECT_EQ(fresh.BBColor(), clInactiveCaption);
    EXPECT_EQ(fresh.NeedleColor(), clBlack);
    EXPECT_EQ(fresh.Max(), 255);
    EXPECT_EQ(fresh.Minor(), 1);
    EXPECT_EQ(fresh.Caption(), "Volt");
    EXPECT_FALSE(fresh.IsDef());
    EXPECT_EQ(fresh.Davadiziru(), defunit::TSensorDef{});
    // 190 x 145: S 167, D 83, pivot (95, 125).
    RecordingCanvas c;
    fresh.DrawMeter(c);
    EXPECT_EQ(c.Rectangles()[1].from, (TPoint{0, 83}));
    EXPECT_EQ(c.Lines().back().from, (TPoint{95, 125}));
}

}  // namespace
