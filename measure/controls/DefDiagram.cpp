#include "DefDiagram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

using namespace defdiagram;
using platform::FAdd;
using platform::FMul;
using platform::FRound;
using platform::TColor;

namespace {

// The platform's comparison of reals traps on NaN.
bool StoreReal(double& field, double value)
{
    // NaN differs even from itself, so it is refused before the field can be touched.
    if (std::isnan(field) || std::isnan(value)) throw platform::EInvalidOp();
    return platform::StoreChanged(field, value);
}

}  // namespace

// Points the drawing at the canvas of a repaint for as long as it runs.
class TDefDiagram::PaintScope {
public:
    // The earlier target is kept rather than assumed null, so a PaintOn inside another one hands
    // the drawing back to the outer canvas.
    PaintScope(TDefDiagram& diagram, platform::Canvas& canvas)
        : diagram_(diagram), before_(std::exchange(diagram.paintTarget_, &canvas)) {}
    // Runs also when an error leaves PaintOn; otherwise paintTarget_ would go on pointing at a
    // canvas that may no longer exist, and Changed would stay silent.
    ~PaintScope() { diagram_.paintTarget_ = before_; }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

private:
    TDefDiagram& diagram_;
    platform::Canvas* before_;
};

TDefDiagram::TDefDiagram(QWidget* owner) : GraphicControl(owner)
{
    Canvas().Font().Name = "ARIAL";
    Canvas().Font().SetSize(8);
    resize(300, 200);
}

// ------------------------------------------------------------- setters

void TDefDiagram::RepaintNow()
{
    try {
        Repaint();
    } catch (...) {
        // What was drawn before the error is shown all the same.
        update();
        throw;
    }
}

void TDefDiagram::SetColor(TColor color)
{
    if (platform::StoreChanged(color_, color)) RepaintNow();
}

void TDefDiagram::SetColorGrid(TColor color)
{
    if (platform::StoreChanged(colorGrid_, color)) RepaintNow();
}

void TDefDiagram::SetColorText(TColor color)
{
    if (platform::StoreChanged(colorText_, color)) RepaintNow();
}

void TDefDiagram::SetSample(bool sample)
{
    if (platform::StoreChanged(sample_, sample)) RepaintNow();
}

void TDefDiagram::SetDiaMode(TDiaMode mode)
{
    if (platform::StoreChanged(diaMode_, mode)) RepaintNow();
}

void TDefDiagram::SetDiaType(TDiaType type)
{
    if (platform::StoreChanged(diaType_, type)) RepaintNow();
}

void TDefDiagram::SetXmin(double v)
{
    if (StoreReal(xmin_, v)) RepaintNow();
}

void TDefDiagram::SetXmax(double v)
{
    if (StoreReal(xmax_, v)) RepaintNow();
}

void TDefDiagram::SetXdiv(double v)
{
    if (StoreReal(xdiv_, v)) RepaintNow();
}

void TDefDiagram::SetYmin(double v)
{
    if (StoreReal(ymin_, v)) RepaintNow();
}

void TDefDiagram::SetYmax(double v)
{
    if (StoreReal(ymax_, v)) RepaintNow();
}

void TDefDiagram::SetYdiv(double v)
{
    if (StoreReal(ydiv_, v)) RepaintNow();
}

void TDefDiagram::SetColorPoint(TColor color) { colorPoint_ = color; }
void TDefDiagram::SetColorLine(TColor color) { colorLine_ = color; }
void TDefDiagram::SetCaptionX(std::string_view text) { captionX_ = text; }
void TDefDiagram::SetCaptionY(std::string_view text) { captionY_ = text; }
void TDefDiagram::SetCaption(std::string_view text) { caption_ = text; }

void TDefDiagram::SetXDavadiziru(const defunit::TSensorDef& def)
{
    xDef_ = def;
    RepaintNow();
}

void TDefDiagram::SetYDavadiziru(const defunit::TSensorDef& def)
{
    yDef_ = def;
    RepaintNow();
}

// -------------------------------------------------------------- drawing

platform::Canvas& TDefDiagram::Target() { return paintTarget_ ? *paintTarget_ : Canvas(); }

platform::Canvas& TDefDiagram::GetCanvas() { return Target(); }

void TDefDiagram::Changed(int left, int top, int right, int bottom)
{
    // A repaint shows its picture when it ends.
    if (paintTarget_ || !isVisible()) return;
    // A wide pen reaches beyond the end points, so the area grows by the pen width, by at least
    // one pixel, and is then cut to the control.
    const int margin = std::max(1, Target().Pen().Width);
    left = std::max(left - margin, 0);
    top = std::max(top - margin, 0);
    right = std::min(right + margin, width());
    bottom = std::min(bottom + margin, height());
    // A drawing wholly outside the control leaves an empty or reversed area here and needs no
    // refresh.
    if (left < right && top < bottom) update(left, top, right - left, bottom - top);
}

// The value becomes a fraction of its axis, then a distance from the plot's left edge. With a left
// margin of 60, a plot width of 210 and a linear axis from 0 to 100, the value 50 gives 60 + 105 =
// 165. The sum is taken in 64 bits so that adding the margin to a very distant pixel cannot
// overflow before it is pinned.
int TDefDiagram::XPixel(double v) const
{
    const AxisState& a = SharedAxes();
    const double f = AxisFraction(XKind(diaType_), v, a.AxisXmin, a.AxisXmax, xDef_.NeedlePos);
    return PinnedPixel(std::int64_t{a.PlotLeft} + PinnedPixel(FRound(FMul(a.PlotWidth, f))));
}

// Rows count downwards, so the distance is taken off the plot's bottom edge. With top 30, height
// 120 and a linear axis from 0 to 100, the value 25 gives 150 - 30 = 120.
int TDefDiagram::YPixel(double v) const
{
    const AxisState& a = SharedAxes();
    const double f = AxisFraction(YKind(diaType_), v, a.AxisYmin, a.AxisYmax, yDef_.NeedlePos);
    return PinnedPixel(std::int64_t{a.PlotTop} + a.PlotHeight - PinnedPixel(FRound(FMul(a.PlotHeight, f))));
}

void TDefDiagram::Paint() { PaintOn(Canvas()); }

void TDefDiagram::showEvent(QShowEvent* event)
{
    GraphicControl::showEvent(event);
    // While hidden, its users may have drawn through another diagram's scale.
    // A full repaint rebuilds the picture from their data and makes this
    // diagram's scale the shared one for what they draw next.
    PaintFromEvent();
    update();
}

void TDefDiagram::PaintOn(platform::Canvas& canvas)
{
    // Must stand before any drawing: the axis drawers and the data drawing in OnPainted find their
    // canvas through Target.
    const PaintScope scope(*this, canvas);
    AxisState& a = SharedAxes();
    a.PlotLeft = marginLeft_;
    a.PlotTop = marginTop_;
    // What the margins leave over: a control of 300 x 200 has a plot area of 210 x 120. These
    // values are set anew on each repaint because other diagrams write to the same state.
    a.PlotWidth = width() - a.PlotLeft - marginRight_;
    a.PlotHeight = height() - a.PlotTop - marginBottom_;

    canvas.Brush().Style = platform::bsSolid;
    canvas.Brush().Color = color_;
    canvas.FillRect(ClientRect());
    canvas.Pen().Width = penWidth_;
    canvas.Pen().Color = colorGrid_;
    canvas.Font().Color = colorText_;

    DrawAxes(xmin_, xmax_, xdiv_, ymin_, ymax_, ydiv_);
    if (sample_) {
        DrawLine(10, 10, 25, 25);
        DrawPoint(25, 25);
    }
    // Still inside the scope, so the data lands on the same canvas as the grid. The test is needed
    // because calling an empty std::function throws.
    if (OnPainted) OnPainted(this);
}

void TDefDiagram::DrawLine(double x1, double y1, double x2, double y2)
{
    platform::Canvas& c = Target();
    c.Pen().Color = colorLine_;
    const int px1 = XPixel(x1), py1 = YPixel(y1);
    c.MoveTo(px1, py1);
    // The second point is mapped before LineTo, so an error from either point leaves no part of
    // the line behind; only the pen's colour and position may have changed.
    const int px2 = XPixel(x2), py2 = YPixel(y2);
    c.LineTo(px2, py2);
    // The line may run in any direction, while Changed expects the smaller coordinates first.
    Changed(std::min(px1, px2), std::min(py1, py2), std::max(px1, px2), std::max(py1, py2));
}

void TDefDiagram::DrawPoint(double x, double y)
{
    Target().Pen().Color = colorPoint_;
    DrawMarker(XPixel(x), YPixel(y));
}

void TDefDiagram::DrawSegment(int x1, int y1, int x2, int y2)
{
    const std::array<platform::TPoint, 2> points{{{x1, y1}, {x2, y2}}};
    Target().Polyline(points);
}

// Each bit of pointStyle_ adds one shape, and bits can be combined: 1 a diagonal cross, 2 a
// diamond, 4 a square, 8 a triangle, 16 a dot, 32 an upright cross, 64 a circle. The sides of the
// closed shapes are chained, each starting at the corner where the side before it ended.
void TDefDiagram::DrawMarker(int px, int py)
{
    const int s = pointSize_;
    if (pointStyle_ & 1) {
        DrawSegment(px - s, py - s, px + s, py + s);
        DrawSegment(px + s, py - s, px - s, py + s);
    }
    if (pointStyle_ & 2) {
        DrawSegment(px, py - s, px + s, py);
        DrawSegment(px + s, py, px, py + s);
        DrawSegment(px, py + s, px - s, py);
        DrawSegment(px - s, py, px, py - s);
    }
    if (pointStyle_ & 4) {
        DrawSegment(px - s, py - s, px + s, py - s);
        DrawSegment(px + s, py - s, px + s, py + s);
        DrawSegment(px + s, py + s, px - s, py + s);
        DrawSegment(px - s, py + s, px - s, py - s);
    }
    if (pointStyle_ & 8) {
        DrawSegment(px, py - s, px + s, py + s);
        DrawSegment(px + s, py + s, px - s, py + s);
        DrawSegment(px - s, py + s, px, py - s);
    }
    if (pointStyle_ & 16) DrawSegment(px, py, px + 1, py + 1);
    if (pointStyle_ & 32) {
        DrawSegment(px - s, py, px + s, py);
        DrawSegment(px, py - s, px, py + s);
    }
    if (pointStyle_ & 64) Target().Ellipse(px - s, py - s, px + s, py + s);
    // Right and bottom are exclusive, hence the extra pixel: a size of 4 covers 9 columns, from px
    // - 4 to px + 4.
    Changed(px - s, py - s, px + s + 1, py + s + 1);
}

void TDefDiagram::TextOutRotated(int x, int y, std::string_view text)
{
    if (text.empty()) return;
    platform::Canvas& c = Target();
    // A copy, not a reference: the canvas font is overwritten below and must come back unchanged
    // for the labels that follow.
    const platform::TFont before = c.Font();
    platform::TFont turned = before;
    // Escapement is in tenths of a degree, so 900 makes the text read upwards; in the other modes
    // it stays level.
    turned.Escapement = diaMode_ == mdNormal ? 900 : 0;
    turned.Bold = false;
    turned.Italic = false;
    c.Font() = turned;
    c.TextOut(x, y, text);
    c.Font() = before;
}

// ----------------------------------------------------------------- axes

namespace {

// What every axis drawer starts from: the canvas, the shared state, the
// plot area in short names, and the size of a "W" in the canvas font.
struct AxisFrame {
    platform::Canvas& c;
    const AxisState& a;
    // R and B are computed from the members before them, and members are initialised in the order
    // declared here, so this order must stay.
    int L, T, W, H, R, B;
    int tw, th;
    explicit AxisFrame(platform::Canvas& canvas)
        : c(canvas), a(SharedAxes()), L(a.PlotLeft), T(a.PlotTop), W(a.PlotWidth), H(a.PlotHeight), R(L + W),
          B(T + H), tw(canvas.TextWidth("W")), th(canvas.TextHeight("W")) {}
};

// The bound of a linear grid loop: max plus one hundredth of it.
double WithAllowance(double max) { return FAdd(max, FMul(0.01, max)); }

std::string DefCaption(const defunit::TSensorDef& def)
{
    return def.Quantity.Str() + "/" + def.UnitText.Str();
}

}  // namespace

void TDefDiagram::DrawAxes(double xmin, double xmax, double xdiv, double ymin, double ymax, double ydiv)
{
    // A step of 0 stands for a tenth of the range, so 0 to 100 gets grid lines every 10.
    xdiv = GridStep(xdiv, xmin, xmax);
    ydiv = GridStep(ydiv, ymin, ymax);
    // Refused ranges draw no axes and leave the shared ranges alone, so data drawn afterwards is
    // still mapped through the last accepted ones.
    if (!RangesAccepted(diaType_, xmin, xmax, ymin, ymax)) return;
    AxisState& a = SharedAxes();
    // The axis drawers take no arguments and read these fields, directly and through XPixel and
    // YPixel, so they have to be stored first.
    a.AxisXmin = xmin;
    a.AxisXmax = xmax;
    a.AxisYmin = ymin;
    a.AxisYmax = ymax;
    a.AxisXdiv = xdiv;
    a.AxisYdiv = ydiv;

    // Whatever fails in an axis ends the axis drawing; what was drawn stays.
    try {
        // X comes before Y within one try block, so an error in the X axis also leaves out the Y
        // axis, while OnPainted still runs.
        switch (XKind(diaType_)) {
        case AxisKind::Linear: DrawXLinAxis(); break;
        case AxisKind::Log: DrawXLogAxis(); break;
        case AxisKind::Def: DrawXDefAxis(); break;
        }
        switch (YKind(diaType_)) {
        case AxisKind::Linear: DrawYLinAxis(); break;
        case AxisKind::Log: DrawYLogAxis(); break;
        case AxisKind::Def: DrawYDefAxis(); break;
        }
    } catch (...) {
    }
}

void TDefDiagram::DrawXLinAxis()
{
    const AxisFrame p(Target());
    platform::Canvas& c = p.c;
    const AxisState& a = p.a;
    const int d = LinearDecimals(a.AxisXmin, a.AxisXdiv);
    c.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
    // A grid value that rounding has pushed just above the maximum still gets its line: a maximum
    // of 100 gives a bound of 101.
    const double bound = WithAllowance(a.AxisXmax);
    GridLoop(
        a.AxisXmin, a.AxisXdiv, [&](double x) { return x <= bound; },
        [&](double x) {
            const int px = XPixel(x);
            c.MoveTo(px, p.B);
            c.LineTo(px, p.T);
            c.TextOut(px, p.B + 4, Label(x, 3, d));
        });
    c.MoveTo(p.L, p.B);
    c.LineTo(p.R, p.B);
    // Two text heights down keeps the caption below the row of tick labels. It is centred on the
    // plot by the alignment set above.
    c.TextOut(p.L + p.W / 2, p.B + 2 * p.th, captionX_);
}

void TDefDiagram::DrawYLinAxis()
{
    if (diaMode_ == md05) {
        DrawYLinAxisMd05();
        return;
    }
    const AxisFrame p(Target());
    platform::Canvas& c = p.c;
    const AxisState& a = p.a;
    const int d = LinearDecimals(a.AxisYmin, a.AxisYdiv);
    // Each label ends one "W" to the left of the plot, with its baseline on the grid line.
    c.SetTextAlign(platform::TA_RIGHT | platform::TA_BASELINE);
    const double bound = WithAllowance(a.AxisYmax);
    GridLoop(
        a.AxisYmin, a.AxisYdiv, [&](double y) { return y <= bound; },
        [&](double y) {
            const int py = YPixel(y);
            c.MoveTo(p.L, py);
            c.LineTo(p.R, py);
            c.TextOut(p.L - p.tw, py, Label(y, 4, d));
        });
    c.MoveTo(p.L, p.T);
    c.LineTo(p.L, p.B);
    // The labels needed right alignment; the turned caption is centred on the middle of the plot's
    // height instead.
    c.SetTextAlign(platform::TA_CENTER | platform::TA_BOTTOM);
    TextOutRotated(p.L - 2 * p.th, p.T + p.H / 2, captionY_);
}

void TDefDiagram::DrawYLinAxisMd05()
{
    const AxisFrame p(Target());
    platform::Canvas& c = p.c;
    const AxisState& a = p.a;
    const int d = LinearDecimals(a.AxisYmin, a.AxisYdiv);
    c.SetTextAlign(platform::TA_RIGHT | platform::TA_BASELINE);
    // The maximum itself is left out: 0 to 100 in steps of 10 labels 0 to 90. That keeps the top
    // row free for the caption, and the line there is drawn separately below.
    GridLoop(
        a.AxisYmin, a.AxisYdiv, [&](double y) { return y < a.AxisYmax; },
        [&](double y) {
            const int py = YPixel(y);
            c.MoveTo(p.L, py);
            c.LineTo(p.R, py);
            // Half a text height above the grid line, unlike the labels of the normal mode, which
            // sit on it.
            c.TextOut(p.L - p.tw, py - p.th / 2, Label(y, 4, d));
        });
    c.MoveTo(p.L, p.T);
    c.LineTo(p.L, p.B);
    c.MoveTo(p.L, p.T);
    c.LineTo(p.R, p.T);
    c.SetTextAlign(platform::TA_RIGHT | platform::TA_BOTTOM);
    // In this mode the text is not turned, so the caption stands level at the top of the label
    // column.
    TextOutRotated(p.L - p.tw, p.T, captionY_);
}

void TDefDiagram::DrawXLogAxis()
{
    const AxisFrame p(Target());
    platform::Canvas& c = p.c;
    const AxisState& a = p.a;
    const int d = LogDecimals(a.AxisXmin);
    // The first decade is a whole power of ten near the minimum.
    auto e = static_cast<double>(FRound(Log10(std::fabs(a.AxisXmin))));
    c.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
    const double bound = WithAllowance(a.AxisXmax);
    // Each pass handles one decade and raises the exponent by 1. Equality counts, so a maximum of
    // 1000 still gets the pass that labels 1000.
    while (Log10(a.AxisXmax) >= e) {
        double v = PowerOf(10, e);
        c.TextOut(XPixel(v), p.B + p.th / 2, Label(v, 3, d));
        // Nine additions of the decade's own power: from 10 the lines are at 20, 30 and so on up
        // to 100. The ninth is thus the line of the next decade's label.
        for (int k = 0; k < 9; ++k) {
            v = FAdd(v, PowerOf(10, e));
            const int px = XPixel(v);
            // The last decade usually runs past the maximum; with a maximum of 300 the lines from
            // 400 on are dropped.
            if (v <= bound) DrawSegment(px, p.B, px, p.T);
        }
        e = FAdd(e, 1);
    }
    // The maximum need not be a power of ten, so it gets a label of its own at the right edge.
    c.TextOut(p.R, p.B + 8, Label(a.AxisXmax, 3, d));
    DrawSegment(p.L, p.B, p.R, p.B);
    c.TextOut(p.L + p.W / 2, p.B + 2 * p.th, captionX_);
}

void TDefDiagram::DrawYLogAxis()
{
    const AxisFrame p(Target());
    platform::Canvas& c = p.c;
    const AxisState& a = p.a;
    const int d = LogDecimals(a.AxisYmin);
    // The decades start at the minimum itself.
    double e = Log10(std::fabs(a.AxisYmin));
    c.SetTextAlign(platform::TA_RIGHT | platform::TA_BASELINE);
    const double bound = WithAllowance(a.AxisYmax);
    // Since the exponent starts unrounded, a range from 2 to 300 is labelled at 2, 20 and 200,
    // with lines at 4, 6 and so on up to 20 in the first pass. Unlike on the X axis, a decade that
    // starts at the maximum is not entered.
    while (Log10(a.AxisYmax) > e) {
        double v = PowerOf(10, e);
        c.TextOut(p.L - 4, YPixel(v) + 4, Label(v, 4, d));
        for (int k = 0; k < 9; ++k) {
            v = FAdd(v, PowerOf(10, e));
            const int py = YPixel(v);
            if (v <= bound) DrawSegment(p.L, py, p.R, py);
        }
        e = FAdd(e, 1);
    }
    // Names the top end of the axis, which the strict comparison above leaves without a decade
    // label.
    c.TextOut(p.L - 4, p.T + 4, Label(a.AxisYmax, 4, d));
    DrawSegment(p.L, p.T, p.L, p.B);
    c.SetTextAlign(platform::TA_CENTER | platform::TA_BOTTOM);
    TextOutRotated(p.L - 2 * p.th, p.T + p.H / 2, captionY_);
}

void TDefDiagram::DrawXDefAxis()
{
    const AxisFrame p(Target());
    platform::Canvas& c = p.c;
    c.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
    for (int i = 1; i <= xDef_.MarkCount(); ++i) {
        const auto mark = static_cast<std::size_t>(i);
        // The definition gives marks as fractions of the axis, not as values, so XPixel is not
        // used here. A fraction of 0.5 with left 60 and width 210 gives column 165.
        const int px = PinnedPixel(FRound(FAdd(p.L, FMul(p.W, xDef_.ScalePos[mark]))));
        c.MoveTo(px, p.B);
        c.LineTo(px, p.T);
        // A mark without a label still has its grid line.
        if (!xDef_.ScaleLabel[mark].empty()) c.TextOut(px, p.B + 4, xDef_.ScaleLabel[mark]);
    }
    c.MoveTo(p.L, p.B);
    c.LineTo(p.R, p.B);
    // The caption ends at the plot's right edge, so the centring used for the labels has to be
    // replaced first.
    c.SetTextAlign(platform::TA_RIGHT | platform::TA_BASELINE);
    c.TextOut(p.R, p.B + 2 * p.th, DefCaption(xDef_));
    // Closes the plot on the right, one column inside its edge.
    c.MoveTo(p.R - 1, p.T);
    c.LineTo(p.R - 1, p.B);
}

void TDefDiagram::DrawYDefAxis()
{
    const AxisFrame p(Target());
    platform::Canvas& c = p.c;
    c.SetTextAlign(platform::TA_RIGHT | platform::TA_BASELINE);
    for (int i = 1; i <= yDef_.MarkCount(); ++i) {
        const auto mark = static_cast<std::size_t>(i);
        // Measured up from the bottom edge: a fraction of 0.25 with bottom 150 and height 120
        // gives row 120.
        const int py = PinnedPixel(FRound(platform::FSub(p.B, FMul(p.H, yDef_.ScalePos[mark]))));
        c.MoveTo(p.L, py);
        c.LineTo(p.R, py);
        if (!yDef_.ScaleLabel[mark].empty()) c.TextOut(p.L - p.tw, py, yDef_.ScaleLabel[mark]);
    }
    c.MoveTo(p.L, p.T);
    c.LineTo(p.L, p.B);
    // Closes the plot at the top, whether or not the definition has a mark there.
    c.MoveTo(p.L, p.T);
    c.LineTo(p.R, p.T);
    // One text height above the plot in the label column, using the alignment still set for the
    // labels; it is level in every mode because TextOutRotated is not involved.
    c.TextOut(p.L - p.tw, p.T - p.th, DefCaption(yDef_));
}
