/*
 * Tests a diagram control through its finished picture, its paint counts and the operations a
 * recorder receives. Axis ranges and plot rectangle live in SharedAxes, one state for all
 * diagrams, so the pixel a value maps to depends on what was painted last; the fixture resets that
 * state around each test. Setters that repaint do so before they return, so the results can be
 * read straight away; only the tests of Invalidate, showing and the error handler run the event
 * loop. Expected pixels follow from margins of 90 across and 80 down, which leave 210 x 120 of a
 * 300 x 200 control.
 */
#include "diagramfixture.h"
#include "platform/core/fpmath.h"

#include <QApplication>

#include <functional>
#include <set>
#include <utility>

using namespace platform;
using defdiagram::SharedAxes;
using testsupport::DrawOp;

namespace {

class Diagram : public testsupport::DiagramTest {
protected:
    const ImageCanvas& Picture() { return diagram->Canvas(); }
    static TColor Rgb(TColor color) { return static_cast<TColor>(ColorToRGB(color)); }

    // The pixels of the rectangle (right and bottom inclusive) that differ
    // between two pictures.
    static std::set<std::pair<int, int>> Differing(const QImage& a, const QImage& b)
    {
        std::set<std::pair<int, int>> out;
        // The whole of `a` is scanned, so `b` must be at least as large. The pairs are (x, y) in
        // picture pixels, not relative to the plot.
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) out.insert({x, y});
        return out;
    }
};

// Compared member by member with exact ==, without a tolerance. SharedRanges fills it by position,
// so the order of the members must match there and in the literals of the tests.
struct Ranges {
    double xmin, xmax, ymin, ymax, xdiv, ydiv;
    friend bool operator==(const Ranges&, const Ranges&) = default;
};
// Returns a copy, so a snapshot taken before a repaint keeps its values when the repaint writes to
// the shared axes.
Ranges SharedRanges()
{
    const auto& a = SharedAxes();
    return {a.AxisXmin, a.AxisXmax, a.AxisYmin, a.AxisYmax, a.AxisXdiv, a.AxisYdiv};
}

}  // namespace

TEST_F(Diagram, CreationValuesAndTheDefaultPlotArea)
{
    const TDefDiagram& d = *diagram;
    EXPECT_EQ(d.width(), 300);
    EXPECT_EQ(d.height(), 200);
    EXPECT_EQ(d.Color(), clWindow);
    EXPECT_EQ(d.ColorText(), clBlack);
    EXPECT_EQ(d.ColorLine(), clGreen);
    EXPECT_EQ(d.ColorGrid(), clGray);
    EXPECT_EQ(d.ColorPoint(), clMaroon);
    EXPECT_FALSE(d.Sample());
    EXPECT_EQ(d.DiaMode(), mdNormal);
    EXPECT_EQ(d.DiaType(), ltXLINYLIN);
    EXPECT_EQ(d.CaptionX(), "X-Achse");
    EXPECT_EQ(d.CaptionY(), "Y-Achse");
    EXPECT_EQ(d.Caption(), "Titel");
    EXPECT_EQ((Ranges{d.Xmin(), d.Xmax(), d.Ymin(), d.Ymax(), d.Xdiv(), d.Ydiv()}), (Ranges{0, 100, 0, 100, 0, 0}));
    EXPECT_EQ(d.XDef(), defunit::TSensorDef{});
    EXPECT_EQ(diagram->GetCanvas().Font().Name, "ARIAL");
    EXPECT_EQ(diagram->GetCanvas().Font().Height, 11);
    EXPECT_EQ(painted, 0);

    // The first repaint fills the shared axes. The diagram's own divisions stay 0; a 0 leaves the
    // step to the repaint, which picks 10 for 0 to 100.
    diagram->Repaint();
    const auto& a = SharedAxes();
    EXPECT_EQ((TRect{a.PlotLeft, a.PlotTop, a.PlotLeft + a.PlotWidth, a.PlotTop + a.PlotHeight}), (TRect{L, T, R, B}));
    EXPECT_EQ(SharedRanges(), (Ranges{0, 100, 0, 100, 10, 10}));
    EXPECT_EQ(painted, 1);
}

TEST_F(Diagram, RepaintingSettersPaintOnceOnAChangeAndNeverForTheSameValue)
{
    struct Setter {
        const char* name;
        std::function<void(TDefDiagram&)> same, changed;
    };
    // `same` passes the value a new diagram already has and `changed` a different one that still
    // passes the range checks. For Xdiv the same value is -0.0, which compares equal to 0.
    const Setter setters[] = {
        {"Color", [](TDefDiagram& d) { d.SetColor(d.Color()); }, [](TDefDiagram& d) { d.SetColor(clNavy); }},
        {"ColorGrid", [](TDefDiagram& d) { d.SetColorGrid(d.ColorGrid()); },
         [](TDefDiagram& d) { d.SetColorGrid(clRed); }},
        {"ColorText", [](TDefDiagram& d) { d.SetColorText(d.ColorText()); },
         [](TDefDiagram& d) { d.SetColorText(clSilver); }},
        {"Sample", [](TDefDiagram& d) { d.SetSample(false); }, [](TDefDiagram& d) { d.SetSample(true); }},
        {"DiaMode", [](TDefDiagram& d) { d.SetDiaMode(mdNormal); }, [](TDefDiagram& d) { d.SetDiaMode(md05); }},
        {"DiaType", [](TDefDiagram& d) { d.SetDiaType(ltXLINYLIN); },
         [](TDefDiagram& d) { d.SetDiaType(ltXLINYDEF); }},
        {"Xmin", [](TDefDiagram& d) { d.SetXmin(0); }, [](TDefDiagram& d) { d.SetXmin(-5); }},
        {"Xmax", [](TDefDiagram& d) { d.SetXmax(100.0); }, [](TDefDiagram& d) { d.SetXmax(10); }},
        {"Xdiv", [](TDefDiagram& d) { d.SetXdiv(-0.0); }, [](TDefDiagram& d) { d.SetXdiv(5); }},
        {"Ymin", [](TDefDiagram& d) { d.SetYmin(0); }, [](TDefDiagram& d) { d.SetYmin(1); }},
        {"Ymax", [](TDefDiagram& d) { d.SetYmax(100); }, [](TDefDiagram& d) { d.SetYmax(5); }},
        {"Ydiv", [](TDefDiagram& d) { d.SetYdiv(0); }, [](TDefDiagram& d) { d.SetYdiv(0.5); }},
    };
    for (const auto& s : setters) {
        // A new diagram for each setter, so that no earlier change affects the counts; its own
        // counter stands in for the fixture's `painted`.
        TDefDiagram d;
        int events = 0;
        d.OnPainted = [&](TDefDiagram*) { ++events; };
        s.same(d);
        EXPECT_EQ(d.PaintCount(), 0) << s.name;
        s.changed(d);
        EXPECT_EQ(d.PaintCount(), 1) << s.name;
        EXPECT_EQ(events, 1) << s.name;
        // The value set just before is now the current one, so this call must count as no change.
        s.changed(d);
        EXPECT_EQ(events, 1) << s.name << " again";
    }
}

TEST_F(Diagram, StoringSettersDoNotRepaint)
{
    diagram->SetColorLine(clLime);
    diagram->SetColorPoint(clYellow);
    diagram->SetCaptionX("t in Sekunden");
    diagram->SetCaptionY("U in Volt");
    diagram->SetCaption("Y-t");
    // Replacing the handler must not paint either. With the handler gone `painted` could no longer
    // show a repaint, so the check below reads PaintCount.
    diagram->OnPainted = nullptr;
    EXPECT_EQ(diagram->PaintCount(), 0);
    EXPECT_EQ(diagram->ColorLine(), clLime);
    EXPECT_EQ(diagram->ColorPoint(), clYellow);
    EXPECT_EQ(diagram->CaptionX(), "t in Sekunden");
    EXPECT_EQ(diagram->CaptionY(), "U in Volt");
    EXPECT_EQ(diagram->Caption(), "Y-t");
}

TEST_F(Diagram, DefinitionSettersRepaintAlsoForTheSameRecord)
{
    defunit::TSensorDef def{};
    def.Quantity = "Temperatur";
    def.NeedlePos[7] = 500;
    diagram->SetYDavadiziru(def);
    diagram->SetYDavadiziru(def);
    diagram->SetXDavadiziru(def);
    // Two calls with the same Y record and one with X give three repaints: unlike the setters of
    // plain values, these do not compare first.
    EXPECT_EQ(painted, 3);
    EXPECT_EQ(diagram->YDef(), def);
    EXPECT_EQ(diagram->XDef(), def);
}

// The comparison with the stored value raises before anything is assigned, so the old range stays
// in force and no repaint starts.
TEST_F(Diagram, ANaNRangeCannotBeComparedAndIsNotStored)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(diagram->SetXmax(nan), EInvalidOp);
    EXPECT_THROW(diagram->SetYdiv(nan), EInvalidOp);
    EXPECT_EQ(diagram->Xmax(), 100);
    EXPECT_EQ(diagram->Ydiv(), 0);
    EXPECT_EQ(painted, 0);
}

TEST_F(Diagram, DefaultDiagramHasItsGridAndAxisLinesOnExactPixels)
{
    // This change triggers the first repaint. Navy also differs from the grid's gray, so each
    // pixel tells line from background.
    diagram->SetColor(clNavy);
    // Steps of 10 on 0 to 100: columns 60 + 21k, rows 150 - 12k.
    std::set<int> columns, rows;
    for (int k = 0; k <= 10; ++k) {
        columns.insert(L + 21 * k);
        rows.insert(B - 12 * k);
    }
    for (int y = T; y <= B; ++y) {
        for (int x = L; x <= R; ++x) {
            // Vertical lines run up from B and leave out T; horizontal ones
            // run right from L and leave out R; the axis line is column L.
            const bool grid = (columns.count(x) && y > T) || (rows.count(y) && x < R) || x == L;
            // Of the crossings only the corner (270, 30) stays background: column 270 stops below
            // T and row 30 stops short of R.
            ASSERT_EQ(Picture().Pixel(x, y), grid ? Rgb(clGray) : Rgb(clNavy)) << "(" << x << "," << y << ")";
        }
    }
    // Beside the plot and above the labels below it: background.
    for (int y = 0; y < B + 4; ++y)
        for (int x = R + 1; x < 300; ++x) ASSERT_EQ(Picture().Pixel(x, y), Rgb(clNavy)) << x << "," << y;
}

TEST_F(Diagram, DrawLineFromCornerToCornerLeavesOutTheEndPixel)
{
    diagram->SetColor(clNavy);
    const QImage before = Picture().Image();
    diagram->DrawLine(0, 0, 100, 100);
    const auto changed = Differing(before, Picture().Image());
    // The line is wider than high, so it has one pixel per column: 60 to 269 makes 210, with
    // column 270 as the end pixel left out.
    EXPECT_EQ(changed.size(), 210u);
    EXPECT_TRUE(changed.count({L, B}));
    EXPECT_TRUE(changed.count({165, 90}));
    EXPECT_FALSE(changed.count({R, T}));
    for (const auto& [x, y] : changed) EXPECT_EQ(Picture().Pixel(x, y), Rgb(clGreen));
}

TEST_F(Diagram, DiamondMarkerAndItsXorEraseRestoringThePicture)
{
    diagram->SetColor(clNavy);
    const QImage before = Picture().Image();
    // (50, 50) is (165, 90), where two grid lines cross.
    diagram->DrawPoint(50, 50);
    // The outline lies 4 pixels from the centre at its corners, 16 pixels in all; the centre and
    // the grid lines inside it stay untouched.
    const std::set<std::pair<int, int>> diamond = {
        {165, 86}, {166, 87}, {167, 88}, {168, 89}, {169, 90}, {168, 91}, {167, 92}, {166, 93},
        {165, 94}, {164, 93}, {163, 92}, {162, 91}, {161, 90}, {162, 89}, {163, 88}, {164, 87},
    };
    EXPECT_EQ(Differing(before, Picture().Image()), diamond);
    for (const auto& [x, y] : diamond) EXPECT_EQ(Picture().Pixel(x, y), Rgb(clMaroon));

    // Repaint removes the marker drawn in the normal mode, which a second drawing could not do.
    // The pen mode is set after it, for the marker alone.
    diagram->Repaint();
    diagram->GetCanvas().Pen().Mode = pmXor;
    diagram->DrawPoint(50, 50);
    // In xor mode a pixel drawn twice within one marker would cancel out and be missing here, so
    // the match also shows that the outline visits each pixel once.
    EXPECT_EQ(Differing(before, Picture().Image()), diamond);
    diagram->DrawPoint(50, 50);
    EXPECT_TRUE(Picture().Image() == before);
}

TEST_F(Diagram, SampleDrawsALineAndAMarkerWithHalvesToEven)
{
    diagram->SetSample(true);
    EXPECT_EQ(painted, 1);
    // 25 is 52.5 pixels from L: even 52.
    EXPECT_EQ(diagram->XPixel(25), 112);
    // 25 of 100 is exactly 30 of the 120 rows, so 150 - 30 needs no rounding.
    EXPECT_EQ(diagram->YPixel(25), 120);
    // (81, 138) is the value (10, 10) on the sample line; (112, 116) is the top corner of the
    // marker at (25, 25), 4 pixels above its centre. The pen is left maroon because the marker is
    // drawn after the line.
    EXPECT_EQ(Picture().Pixel(81, 138), Rgb(clGreen));
    EXPECT_EQ(Picture().Pixel(112, 116), Rgb(clMaroon));
    EXPECT_EQ(diagram->GetCanvas().Pen().Color, clMaroon);
}

TEST_F(Diagram, FailingRangeChecksDrawOnlyTheBackgroundAndKeepTheSharedRanges)
{
    struct Case {
        const char* what;
        std::function<void(TDefDiagram&)> prepare, fail;
    };
    // `prepare` makes valid changes so that `fail` breaks one condition only. In the third case
    // Ymin is already 1, so it is the Xmin of 0 that fails the check; in the fourth Xmin is 1 and
    // the Ymin of 0 fails it.
    const Case cases[] = {
        {"Xmax = Xmin", [](TDefDiagram&) {}, [](TDefDiagram& d) { d.SetXmax(0); }},
        {"Ymax below Ymin", [](TDefDiagram&) {}, [](TDefDiagram& d) { d.SetYmax(-1); }},
        {"log Y with Xmin 0", [](TDefDiagram& d) { d.SetYmin(1); },
         [](TDefDiagram& d) { d.SetDiaType(ltXLINYLOG); }},
        {"log X with a definition Y from 0", [](TDefDiagram& d) { d.SetXmin(1); },
         [](TDefDiagram& d) { d.SetDiaType(ltXLOGYDEF); }},
    };
    for (const auto& c : cases) {
        defdiagram::ResetSharedAxes();
        TDefDiagram d;
        int events = 0;
        d.OnPainted = [&](TDefDiagram*) { ++events; };
        d.SetBounds(0, 0, 400, 300);
        c.prepare(d);
        const Ranges before = SharedRanges();
        // A value no repaint of this size would leave, so the 310 below (400 - 90) proves that the
        // rectangle is computed even when the checks fail. The ranges are compared with the
        // snapshot taken just before.
        SharedAxes().PlotWidth = 0;
        events = 0;
        c.fail(d);
        // OnPainted still fires once after a failed check, although no axes were drawn.
        EXPECT_EQ(events, 1) << c.what;
        EXPECT_EQ(SharedRanges(), before) << c.what;
        EXPECT_EQ(SharedAxes().PlotWidth, 310) << c.what;

        testsupport::RecordingCanvas canvas;
        d.PaintOn(canvas);
        ASSERT_EQ(canvas.ops.size(), 1u) << c.what;
        EXPECT_EQ(canvas.ops[0].kind, DrawOp::FillRect) << c.what;
        EXPECT_EQ(canvas.ops[0].dest, (TRect{0, 0, 400, 300})) << c.what;
    }
}

TEST_F(Diagram, LinesMapThroughTheDiagramPaintedLast)
{
    TDefDiagram b;
    b.SetBounds(0, 0, 400, 300);
    diagram->SetXmax(10);
    EXPECT_EQ(diagram->XPixel(10), R);
    b.SetXmax(50);
    // `b` is 400 x 300, so its plot is 310 x 220.
    b.SetYmax(10);
    // A's values through B's rectangle (60..370 x 30..250) and ranges.
    EXPECT_EQ(diagram->XPixel(10), 60 + 62);
    // 10 of 50 is 62 of the 310 columns, and 5 of 10 is 110 of the 220 rows.
    EXPECT_EQ(diagram->YPixel(5), 250 - 110);

    // A repaint of A whose checks fail: A's rectangle with B's ranges.
    diagram->SetYmax(-1);
    // The repaint of A stored its rectangle before the checks failed but left the ranges of `b`,
    // so the ends of those ranges land on A's right and top edges.
    EXPECT_EQ(b.XPixel(50), R);
    EXPECT_EQ(b.YPixel(10), T);
}

TEST_F(Diagram, AValueWithoutAPixelRaisesAndNothingIsDrawn)
{
    diagram->SetXmax(0);  // fails the checks: the shared ranges are still 0
    const QImage before = Picture().Image();
    // With a range of 0 to 0 the mapping divides by zero: 1 / 0 raises EZeroDivide, while 0 / 0 in
    // the next line raises EInvalidOp.
    EXPECT_THROW(diagram->DrawLine(1, 1, 2, 2), EZeroDivide);
    EXPECT_THROW(diagram->DrawLine(0, 0, 2, 2), EInvalidOp);
    EXPECT_THROW(diagram->DrawPoint(3, 3), EZeroDivide);
    EXPECT_TRUE(Picture().Image() == before);

    diagram->SetXmax(100);
    // Both minimums go to 1 before the type changes; with a minimum of 0 the logarithmic repaint
    // would fail its checks and draw the background alone.
    diagram->SetYmin(1);
    diagram->SetXmin(1);
    diagram->SetDiaType(ltXLOGYLIN);
    const QImage logAxes = Picture().Image();
    // The logarithm of 0 is a division by zero, that of -1 an invalid operation. 1e19 on the
    // linear Y axis comes to about 1.2e19 pixels, more than a signed 64-bit integer holds.
    EXPECT_THROW(diagram->DrawPoint(0, 50), EZeroDivide);
    EXPECT_THROW(diagram->DrawLine(-1, 50, 10, 50), EInvalidOp);
    EXPECT_THROW(diagram->DrawLine(10, 50, std::numeric_limits<double>::quiet_NaN(), 50), EInvalidOp);
    EXPECT_THROW(diagram->DrawLine(10, 50, 10, 1e19), EInvalidOp);
    EXPECT_TRUE(Picture().Image() == logAxes);
}

TEST_F(Diagram, AnErrorOutsideTheAxisGuardReachesTheSetterBeforeOnPainted)
{
    diagram->SetXmax(0);
    painted = 0;
    // The failed check of SetXmax stayed inside the repaint, but the sample is drawn outside that
    // guard and maps through ranges still at 0. The error therefore leaves the setter with Sample
    // already stored and OnPainted not reached.
    EXPECT_THROW(diagram->SetSample(true), EZeroDivide);
    EXPECT_TRUE(diagram->Sample());
    EXPECT_EQ(painted, 0);
}

TEST_F(Diagram, ARepaintOfAHiddenDiagramRunsOnPaintedBeforeTheSetterReturns)
{
    ASSERT_FALSE(diagram->isVisible());
    // Drawing from the handler lands on the finished background, so the line survives the repaint
    // that the colour change starts.
    diagram->OnPainted = [](TDefDiagram* d) { d->DrawLine(0, 0, 100, 100); };
    diagram->SetColor(clNavy);
    EXPECT_EQ(Picture().Pixel(165, 90), Rgb(clGreen));
}

TEST_F(Diagram, InvalidateRepaintsAtTheNextPaintEventAndWhileHiddenWhenShown)
{
    diagram->show();
    QApplication::processEvents();
    const int shown = painted;
    diagram->Invalidate();
    EXPECT_EQ(painted, shown);
    QApplication::processEvents();
    EXPECT_EQ(painted, shown + 1);

    diagram->hide();
    diagram->Invalidate();
    QApplication::processEvents();
    // Hidden, the control gets no paint event, so the request stays open until show().
    EXPECT_EQ(painted, shown + 1);
    diagram->show();
    QApplication::processEvents();
    EXPECT_EQ(painted, shown + 2);
}

TEST_F(Diagram, ADiagramThatComesIntoViewRepaintsAtOnceAndTakesTheSharedScale)
{
    diagram->SetXmax(10);
    TDefDiagram other;
    other.SetBounds(0, 0, 400, 300);
    other.SetXmax(50);  // painted last: its scale is the shared one
    // Through the other diagram's scale 10 maps to 60 + 62 = 122, not to 270.
    ASSERT_NE(diagram->XPixel(10), R);

    painted = 0;
    diagram->show();
    EXPECT_EQ(painted, 1);  // before any event is processed
    EXPECT_EQ(diagram->XPixel(10), R);
    QApplication::processEvents();
    // The paint event that follows show() must not repaint a second time.
    EXPECT_EQ(painted, 1);

    other.SetXmax(40);
    diagram->hide();
    diagram->show();
    EXPECT_EQ(painted, 2);
    EXPECT_EQ(diagram->XPixel(10), R);
}

TEST_F(Diagram, AnErrorInARepaintFromTheEventLoopGoesToTheHandler)
{
    std::vector<std::string> reported;
    // The handler refers to the local `reported`, so the previous one is put back before the
    // assertions, which may leave the test early.
    const auto before = SetPaintErrorHandler([&](const std::exception& e) { reported.push_back(e.what()); });
    diagram->SetXmax(0);
    // Called directly, the setter hands the error to its caller; only the repaints started by the
    // event loop below have no caller to take it and go to the handler.
    EXPECT_THROW(diagram->SetSample(true), EZeroDivide);
    diagram->show();
    QApplication::processEvents();
    diagram->Invalidate();
    QApplication::processEvents();
    SetPaintErrorHandler(before);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), "Gleitkommadivision durch Null");
}

TEST_F(Diagram, AControlTooSmallForItsMarginsStillPaints)
{
    diagram->SetBounds(0, 0, 80, 70);
    diagram->OnPainted = [](TDefDiagram* d) { d->DrawLine(0, 0, 100, 100); };
    diagram->Repaint();
    // 80 - 90 and 70 - 80 both give -10. The mapping carries on with the negative width, so 100
    // lands at 60 - 10 = 50, left of the plot's left edge.
    EXPECT_EQ(SharedAxes().PlotWidth, -10);
    EXPECT_EQ(SharedAxes().PlotHeight, -10);
    EXPECT_EQ(diagram->XPixel(100), 50);
}
