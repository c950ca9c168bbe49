/*
 * Checks the axes as a list of drawing operations instead of pixels: grid lines, labels, captions
 * and borders for linear, logarithmic and definition axes. A test sets up a diagram, paints it
 * onto a recording canvas, picks out lines or texts by position or alignment, and compares them
 * with lists worked out by hand. Text positions depend on the font, so two text measures are taken
 * before each test. The recording also paints and thereby sets the shared axes, so pixel lookups
 * that follow it use the recorded diagram's mapping.
 */
#include "diagramfixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace platform;
using defdiagram::SharedAxes;
using testsupport::DrawOp;
using testsupport::RecordingCanvas;

namespace {

// The alignment is compared as a plain number, and the filters below use it to tell kinds of text
// apart.
struct Text {
    std::string text;
    TPoint at;
    unsigned align;
    friend bool operator==(const Text&, const Text&) = default;
};
void PrintTo(const Text& t, std::ostream* os) { *os << '"' << t.text << "\" at " << ToString(t.at) << " align " << t.align; }

struct Segment {
    TPoint from, to;
    friend bool operator==(const Segment&, const Segment&) = default;
};
void PrintTo(const Segment& s, std::ostream* os) { *os << ToString(s.from) << "->" << ToString(s.to); }

class Axes : public testsupport::DiagramTest {
protected:
    // Measures with a recording canvas that has the diagram's own font, so th and tw match the
    // text offsets in the recordings. The diagram must already exist at this point.
    void SetUp() override
    {
        RecordingCanvas probe;
        probe.Font() = diagram->GetCanvas().Font();
        th = probe.TextHeight("W");
        tw = probe.TextWidth("W");
    }

    // Results keep the drawing order, so comparing them with a list checks the order of the texts
    // as well as their content. LinesWhere does the same for lines.
    static std::vector<Text> TextsWhere(const RecordingCanvas& c, const std::function<bool(const DrawOp&)>& keep)
    {
        std::vector<Text> out;
        for (const auto& op : c.Texts())
            if (keep(op)) out.push_back({op.text, op.from, op.align});
        return out;
    }
    static std::vector<Segment> LinesWhere(const RecordingCanvas& c, const std::function<bool(const DrawOp&)>& keep)
    {
        std::vector<Segment> out;
        for (const auto& op : c.Lines())
            if (keep(op)) out.push_back({op.from, op.to});
        return out;
    }
    static bool Vertical(const DrawOp& op) { return op.from.x == op.to.x; }
    static bool Horizontal(const DrawOp& op) { return op.from.y == op.to.y; }
    static bool Drawn(const RecordingCanvas& c, Segment s)
    {
        // Direction counts: a line recorded from the other end does not match.
        for (const auto& op : c.Lines())
            if (op.from == s.from && op.to == s.to) return true;
        return false;
    }

    int th = 0, tw = 0;
};

// The ten steps across the plot, worked out by hand: W = 210 gives 21
// pixels a step from L = 60, H = 120 gives 12 pixels a step up from B = 150.
constexpr int kColumns[11] = {60, 81, 102, 123, 144, 165, 186, 207, 228, 249, 270};
constexpr int kRows[11] = {150, 138, 126, 114, 102, 90, 78, 66, 54, 42, 30};

}  // namespace

TEST_F(Axes, LinearXFrom0To10HasElevenLabelledLinesTheLastOnR)
{
    diagram->SetColor(clNavy);
    diagram->SetColorText(clSilver);
    diagram->SetXmax(10);
    const RecordingCanvas c = Record();

    std::vector<Text> labels;
    std::vector<Segment> lines;
    for (int k = 0; k <= 10; ++k) {
        const int px = kColumns[k];
        // Labels are padded to three characters: "  9" for 9, but " 10" for 10.
        labels.push_back({(k < 10 ? "  " : " ") + std::to_string(k), {px, B + 4}, 6});
        lines.push_back({{px, B}, {px, T}});
    }
    EXPECT_EQ(lines.back().from.x, R);
    EXPECT_EQ(TextsWhere(c, [](const DrawOp& op) { return op.from.y == B + 4; }), labels);
    // Grid lines start at B and run up, whereas the Y axis line starts at T and runs down. The
    // test on the start point therefore keeps the axis line out of this list.
    EXPECT_EQ(LinesWhere(c, [](const DrawOp& op) { return Vertical(op) && op.from.y == B; }), lines);
    EXPECT_TRUE(Drawn(c, {{L, B}, {R, B}}));
    EXPECT_EQ(TextsWhere(c, [](const DrawOp& op) { return op.text == "X-Achse"; }),
              (std::vector<Text>{{"X-Achse", {L + W / 2, B + 2 * th}, 6}}));

    // Grid in ColorGrid, texts in ColorText on an opaque background.
    for (const auto& op : c.Lines()) EXPECT_EQ(op.pen.Color, clGray);
    for (const auto& op : c.Texts()) {
        EXPECT_EQ(op.font.Color, clSilver);
        EXPECT_EQ(op.brush.Style, bsSolid);
        EXPECT_EQ(op.brush.Color, clNavy);
    }
}

TEST_F(Axes, LinearYFrom0To5HasTenthsAndATurnedCaption)
{
    diagram->SetYmax(5);
    const RecordingCanvas c = Record();

    std::vector<Text> labels;
    std::vector<Segment> lines;
    for (int k = 0; k <= 10; ++k) {
        const int py = kRows[k];
        // Integer division gives the whole part and the remainder the half: k = 7 becomes " 3.5"
        // at row 66.
        labels.push_back({" " + std::to_string(k / 2) + (k % 2 ? ".5" : ".0"), {L - tw, py}, 26});
        lines.push_back({{L, py}, {R, py}});
    }
    EXPECT_EQ(TextsWhere(c, [](const DrawOp& op) { return op.align == 26; }), labels);
    // The grid line at B coincides with the X axis line, so that row is left out of the filter and
    // the first expected line is skipped.
    EXPECT_EQ(LinesWhere(c, [](const DrawOp& op) { return Horizontal(op) && op.from.y != B; }),
              std::vector<Segment>(lines.begin() + 1, lines.end()));
    EXPECT_TRUE(Drawn(c, {{L, T}, {L, B}}));

    const auto caption = c.Texts().back();
    EXPECT_EQ((Text{caption.text, caption.from, caption.align}), (Text{"Y-Achse", {L - 2 * th, T + H / 2}, 14}));
    // Escapement counts tenths of a degree, so 900 is a quarter turn. The check on the canvas font
    // further down makes sure the turn does not stay behind for later texts.
    EXPECT_EQ(caption.font.Escapement, 900);
    EXPECT_EQ(caption.font.Name, "ARIAL");
    EXPECT_EQ(caption.font.Height, 11);
    EXPECT_FALSE(caption.font.Bold);
    EXPECT_EQ(c.Font().Escapement, 0);
}

// In this mode the grid ends one step early: ten labels from 0.0 to 4.5, each raised by half a
// text height. No grid line falls on T, where the top border is drawn instead.
TEST_F(Axes, Md05StopsBelowYmaxRaisesItsLabelsAndWritesTheCaptionAbove)
{
    diagram->SetYmax(5);
    diagram->SetDiaMode(md05);
    const RecordingCanvas c = Record();

    std::vector<Text> labels;
    for (int k = 0; k < 10; ++k) {
        const int py = kRows[k];
        labels.push_back({" " + std::to_string(k / 2) + (k % 2 ? ".5" : ".0"), {L - tw, py - th / 2}, 26});
    }
    EXPECT_EQ(TextsWhere(c, [](const DrawOp& op) { return op.align == 26; }), labels);
    EXPECT_EQ(LinesWhere(c, Horizontal).size(), 10u + 1u + 1u);  // grid, baseline, top border
    EXPECT_TRUE(Drawn(c, {{L, T}, {R, T}}));
    EXPECT_TRUE(Drawn(c, {{L, T}, {L, B}}));

    const auto caption = c.Texts().back();
    EXPECT_EQ((Text{caption.text, caption.from, caption.align}), (Text{"Y-Achse", {L - tw, T}, 10}));
    EXPECT_EQ(caption.font.Escapement, 0);
}

TEST_F(Axes, LabelsFollowTheDecimalsRules)
{
    struct Case {
        const char* what;
        std::function<void(TDefDiagram&)> set;
        std::vector<std::string> yLabels;
    };
    const Case cases[] = {
        {"0 to 8 by 1", [](TDefDiagram& d) { d.SetYmax(8); d.SetYdiv(1); },
         {"   0", "   1", "   2", "   3", "   4", "   5", "   6", "   7", "   8"}},
        {"5 to 6 by 0.5: two decimals", [](TDefDiagram& d) { d.SetYmax(6); d.SetYmin(5); d.SetYdiv(0.5); },
         {"5.00", "5.50", "6.00"}},
        {"0.01 to 0.03: the exponent form",
         [](TDefDiagram& d) { d.SetYmax(0.03); d.SetYmin(0.01); d.SetYdiv(0.01); },
         {" 1.0E-0002", " 2.0E-0002", " 3.0E-0002"}},
    };
    for (const auto& k : cases) {
        TDefDiagram d;
        k.set(d);
        RecordingCanvas c;
        d.PaintOn(c);
        // Eleven X labels, the X caption, the Y labels of the case and the Y caption.
        EXPECT_EQ(TextsOf(c.Of(DrawOp::Text)).size(), 11u + 1u + k.yLabels.size() + 1u) << k.what;
        std::vector<std::string> y;
        for (const auto& op : c.Texts())
            if (op.align == 26) y.push_back(op.text);
        EXPECT_EQ(y, k.yLabels) << k.what;
    }
}

TEST_F(Axes, TheAllowanceShrinksForANegativeMaximum)
{
    diagram->SetXmin(-10);
    diagram->SetXmax(-5);
    diagram->SetXdiv(1);
    const RecordingCanvas c = Record();
    EXPECT_EQ(TextsOf(c.Of(DrawOp::Text)).front(), "-10");
    std::vector<std::string> xLabels;
    for (const auto& op : c.Texts())
        if (op.align == 6 && op.from.y == B + 4) xLabels.push_back(op.text);
    // The value -5 gets no line or label although it equals Xmax, while a positive maximum such as
    // 10 does get its own.
    EXPECT_EQ(xLabels, (std::vector<std::string>{"-10", " -9", " -8", " -7", " -6"}));
    EXPECT_EQ(LinesWhere(c, Vertical).size(), 5u + 1u);  // grid and the Y axis line
}

TEST_F(Axes, LogarithmicXFrom1To100)
{
    // The Y axis stays linear here, but its minimum must also be above 0 for a logarithmic type to
    // pass the range checks.
    diagram->SetYmin(1);
    diagram->SetXmin(1);
    diagram->SetDiaType(ltXLOGYLIN);
    const RecordingCanvas c = Record();

    // The range covers two decades, so 10 sits halfway at 60 + 105 = 165. The maximum is written
    // twice, once as a decade and once as the end label, at a slightly different height.
    EXPECT_EQ(TextsWhere(c, [](const DrawOp& op) { return op.from.y > B && op.text != "X-Achse"; }),
              (std::vector<Text>{{"  1", {L, B + th / 2}, 6},
                                 {" 10", {L + W / 2, B + th / 2}, 6},
                                 {"100", {R, B + th / 2}, 6},
                                 {"100", {R, B + 8}, 6}}));
    std::vector<Segment> grid;
    for (int decade = 1; decade <= 10; decade *= 10)
        for (int m = 2; m <= 10; ++m) {
            // Lines stand at 2 to 10 times each decade start, 18 in all. The lookup has to follow
            // the recording, which puts this diagram's ranges into the shared axes.
            const int px = diagram->XPixel(m * decade);
            grid.push_back({{px, B}, {px, T}});
        }
    EXPECT_EQ(LinesWhere(c, [](const DrawOp& op) { return Vertical(op) && op.from.x != L; }), grid);
    EXPECT_EQ(grid.back().from.x, R);
    EXPECT_TRUE(Drawn(c, {{L, B}, {R, B}}));
    EXPECT_EQ(TextsWhere(c, [](const DrawOp& op) { return op.text == "X-Achse"; }).at(0).at,
              (TPoint{L + W / 2, B + 2 * th}));
}

TEST_F(Axes, LogarithmicYFrom1To100)
{
    diagram->SetXmin(1);
    diagram->SetYmin(1);
    diagram->SetDiaType(ltXLINYLOG);
    const RecordingCanvas c = Record();

    // Unlike on the X axis, the maximum appears only once. Each label sits 4 pixels left of the
    // plot and 4 pixels below its line.
    EXPECT_EQ(TextsWhere(c, [](const DrawOp& op) { return op.align == 26; }),
              (std::vector<Text>{{"   1", {L - 4, B + 4}, 26}, {"  10", {L - 4, T + H / 2 + 4}, 26},
                                 {" 100", {L - 4, T + 4}, 26}}));
    std::vector<Segment> grid;
    for (int decade = 1; decade <= 10; decade *= 10)
        for (int m = 2; m <= 10; ++m) {
            const int py = diagram->YPixel(m * decade);
            grid.push_back({{L, py}, {R, py}});
        }
    EXPECT_EQ(LinesWhere(c, [](const DrawOp& op) { return Horizontal(op) && op.from.y != B; }), grid);
    EXPECT_TRUE(Drawn(c, {{L, T}, {L, B}}));
    const auto caption = c.Texts().back();
    EXPECT_EQ((Text{caption.text, caption.from, caption.align}), (Text{"Y-Achse", {L - 2 * th, T + H / 2}, 14}));
    EXPECT_EQ(caption.font.Escapement, 900);
}

TEST_F(Axes, LogarithmicYDecadesStartAtTheMinimumItself)
{
    diagram->SetXmin(1);
    diagram->SetYmin(2);
    diagram->SetDiaType(ltXLINYLOG);
    const RecordingCanvas c = Record();
    // Eleven X labels and the X caption, then the decades 2 and 20, the maximum 100 and the Y
    // caption. The next decade, 200, would lie beyond the range.
    EXPECT_EQ(TextsOf(c.Of(DrawOp::Text)).size(), 11u + 1u + 2u + 1u + 1u);
    std::vector<std::string> y;
    for (const auto& op : c.Texts())
        if (op.align == 26) y.push_back(op.text);
    EXPECT_EQ(y, (std::vector<std::string>{"   2", "  20", " 100"}));
}

TEST_F(Axes, DefinitionAxesDrawTheMarksAndTheDefinitionsCaption)
{
    defunit::TSensorDef def{};
    def.Quantity = "Temperatur";
    // The literal is split because C is also a hexadecimal digit and would otherwise be read as
    // part of the escape.
    def.UnitText = "\xB0" "C";
    def.ScaleCount = 3;
    // Marks are filled from index 1 up to ScaleCount. A position is a fraction of the plot, so 0.5
    // lies at 60 + 105 = 165 and 150 - 60 = 90, and the ranges of 1000 set below do not move it.
    def.ScalePos[1] = 0;
    def.ScaleLabel[1] = "0";
    def.ScalePos[2] = 0.5;  // a minor mark: a line, no text
    def.ScalePos[3] = 1;
    def.ScaleLabel[3] = "100";
    diagram->SetXmax(1000);
    diagram->SetYmax(1000);
    diagram->SetXDavadiziru(def);
    diagram->SetYDavadiziru(def);
    diagram->SetDiaType(ltXDEFYDEF);
    const RecordingCanvas c = Record();

    EXPECT_EQ(LinesWhere(c, Vertical), (std::vector<Segment>{{{L, B}, {L, T}},
                                                             {{165, B}, {165, T}},
                                                             {{R, B}, {R, T}},
                                                             {{R - 1, T}, {R - 1, B}},
                                                             {{L, T}, {L, B}}}));
    // Two pairs are equal on purpose: the mark at 0 falls on the X axis line, and the mark at 1 on
    // the top border. Both lines of each pair are recorded.
    EXPECT_EQ(LinesWhere(c, Horizontal), (std::vector<Segment>{{{L, B}, {R, B}},
                                                               {{L, B}, {R, B}},
                                                               {{L, 90}, {R, 90}},
                                                               {{L, T}, {R, T}},
                                                               {{L, T}, {R, T}}}));
    const std::vector<Text> texts = TextsWhere(c, [](const DrawOp&) { return true; });
    EXPECT_EQ(texts, (std::vector<Text>{{"0", {L, B + 4}, 6},
                                        {"100", {R, B + 4}, 6},
                                        {"Temperatur/\xB0" "C", {R, B + 2 * th}, 26},
                                        {"0", {L - tw, B}, 26},
                                        {"100", {L - tw, T}, 26},
                                        {"Temperatur/\xB0" "C", {L - tw, T - th}, 26}}));
    // Horizontal with the canvas's own font, whatever the mode.
    EXPECT_EQ(c.Texts().back().font.Escapement, 0);
}

TEST_F(Axes, AnEmptyDefinitionGivesOnlyTheAxisLinesBordersAndASlash)
{
    diagram->SetDiaType(ltXDEFYDEF);
    const RecordingCanvas c = Record();
    EXPECT_EQ(LinesWhere(c, [](const DrawOp&) { return true; }),
              (std::vector<Segment>{{{L, B}, {R, B}}, {{R - 1, T}, {R - 1, B}}, {{L, T}, {L, B}}, {{L, T}, {R, T}}}));
    // The caption joins quantity and unit with a slash, which is all that remains when both are
    // empty.
    EXPECT_EQ(TextsOf(c.Of(DrawOp::Text)), (std::vector<std::string>{"/", "/"}));
    // Every value lies on the start edge.
    EXPECT_EQ(diagram->XPixel(77), L);
    EXPECT_EQ(diagram->YPixel(200), B);
}

TEST_F(Axes, DefinitionAxesIndexTheRoundedValuesLow8Bits)
{
    defunit::TSensorDef def{};
    // Entries count thousandths of the plot length. On 1000 pixels, entry i therefore lies 4i
    // pixels from L.
    for (std::size_t i = 0; i < def.NeedlePos.size(); ++i) def.NeedlePos[i] = static_cast<std::int32_t>(4 * i);
    diagram->SetXDavadiziru(def);
    diagram->SetDiaType(ltXDEFYLIN);
    diagram->SetBounds(0, 0, 1090, 200);  // 1000 pixels wide: value i at L + 4i
    EXPECT_EQ(diagram->XPixel(0), L);
    // 256 has low eight bits of 0 and -1 has 255, so they land on the pixels of those entries.
    // Halves round to the even neighbour: 2.5 takes entry 2 at 8 pixels and 3.5 takes entry 4 at
    // 16.
    EXPECT_EQ(diagram->XPixel(256), L);
    EXPECT_EQ(diagram->XPixel(255), L + 1020);  // beyond the plot: not clamped
    EXPECT_EQ(diagram->XPixel(-1), L + 1020);
    EXPECT_EQ(diagram->XPixel(2.5), L + 8);
    EXPECT_EQ(diagram->XPixel(3.5), L + 16);
    EXPECT_EQ(diagram->XPixel(3.4), L + 12);
}

TEST_F(Axes, AnErrorInTheXDrawerEndsTheAxesAndSkipsTheY)
{
    // A step of 1e19 cannot be rounded to decide the decimals.
    diagram->SetXmax(1e20);
    // The error stays inside the axis drawing: the setter returns normally and OnPainted still
    // runs. The range checks had passed, so the shared maximum already holds the new value.
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(SharedAxes().AxisXmax, 1e20);
    const RecordingCanvas c = Record();
    ASSERT_EQ(c.ops.size(), 1u);
    EXPECT_EQ(c.ops[0].kind, DrawOp::FillRect);
    EXPECT_EQ(painted, 2);
}

TEST_F(Axes, AnErrorInTheYDrawerKeepsWhatTheXDrawerDrew)
{
    diagram->SetYmax(1e20);
    const RecordingCanvas c = Record();
    // All of this belongs to the X axis: eleven grid lines with their labels, the axis line and
    // the caption. The Y drawer fails before its first line.
    EXPECT_EQ(c.Lines().size(), 11u + 1u);
    EXPECT_EQ(c.Texts().size(), 11u + 1u);
    EXPECT_EQ(painted, 2);
}

TEST_F(Axes, GridLoopsEndForStepsTooSmallToDraw)
{
    // Each step does move x near 0, but reaching 100 would take about 1e302 of them, so only the
    // line limit ends the loop.
    diagram->SetXdiv(1e-300);
    RecordingCanvas c = Record();
    EXPECT_EQ(LinesWhere(c, [](const DrawOp& op) { return Vertical(op) && op.from.y == B; }).size(),
              static_cast<std::size_t>(defdiagram::kMaxGridLines));
    EXPECT_TRUE(Drawn(c, {{L, B}, {R, B}}));

    // From 1e16 a step of 0.5 does not move x.
    diagram->SetXmax(2e16);
    diagram->SetXmin(1e16);
    // Doubles near 1e16 are 2 apart, so adding 0.5 rounds back to the same number. The loop has to
    // notice this and stop after one line, and the axis line and caption still follow.
    diagram->SetXdiv(0.5);
    c = Record();
    EXPECT_EQ(LinesWhere(c, [](const DrawOp& op) { return Vertical(op) && op.from.y == B; }),
              (std::vector<Segment>{{{L, B}, {L, T}}}));
    EXPECT_TRUE(Drawn(c, {{L, B}, {R, B}}));
    EXPECT_EQ(TextsWhere(c, [](const DrawOp& op) { return op.text == "X-Achse"; }).size(), 1u);
}

TEST_F(Axes, AnEmptyCaptionDrawsNoText)
{
    diagram->SetCaptionY("");
    const RecordingCanvas c = Record();
    for (const auto& op : c.Texts()) EXPECT_NE(op.align, 14u);
    // Eleven X labels, the X caption and eleven Y labels. The empty Y caption is not recorded at
    // all, not even as an empty text.
    EXPECT_EQ(c.Texts().size(), 11u + 1u + 11u);
}
