/*
 * Records one analog input against another as raw reading pairs and converts them only when they
 * are plotted, shown or copied, so Redraw and CopyText can apply a conversion chosen after the
 * recording. Tick and Redraw share the last cursor position: Tick erases the marker there by
 * drawing it again in XOR mode, and Redraw, called after a repaint, marks it as gone.
 */
#include "xyrecorder.h"

namespace recorders {

namespace {

std::string VoltCaption(int input) { return "U" + std::to_string(input) + " in Volt"; }

}  // namespace

double Conversion::Plot(std::int32_t raw) const { return isDef ? double(raw) : raw / countsPerVolt; }

double Conversion::Display(std::int32_t raw) const
{
    return isDef && def ? def->PhysAt(raw) : raw / countsPerVolt;
}

// With x = 1, dx false and dy true, X gets the input's volt range and the caption "U1 in Volt", Y
// runs to 1000 without a caption, and the type is ltXLINYDEF.
Axes ChooseAxes(int x, int y, bool dx, bool dy, std::int32_t hardwareType)
{
    const velmhard::DeviceFacts facts = velmhard::FactsOf(hardwareType);
    Axes a;
    a.xDef = dx;
    a.yDef = dy;
    a.xmax = dx ? 1000.0 : facts.PairOf(x).volts;
    a.ymax = dy ? 1000.0 : facts.PairOf(y).volts;
    if (!dx) a.captionX = VoltCaption(x);
    if (!dy) a.captionY = VoltCaption(y);
    a.type = dx ? (dy ? ltXDEFYDEF : ltXDEFYLIN) : (dy ? ltXLINYDEF : ltXLINYLIN);
    return a;
}

void XYRecorder::Allocate()
{
    points_.assign(kBufferPoints, TXYPoint{});
    count_ = 0;
}

void XYRecorder::Free()
{
    points_.clear();
    points_.shrink_to_fit();
    count_ = 0;
}

TickResult XYRecorder::Tick(velmhard::Devices& dev, const Choice& choice, bool recording, Diagram& diagram, XYView& view)
{
    const std::int32_t rx = dev.ReadAnalogIn(choice.x);
    // Both failure returns come before any drawing, so the marker on screen still matches lastX_
    // and lastY_.
    if (rx < 0) return TickResult::ReadFailed;
    std::int32_t ry = rx;
    if (choice.y != choice.x) {
        ry = dev.ReadAnalogIn(choice.y);
        if (ry < 0) return TickResult::ReadFailed;
    }
    view.SetLabels(FormatF(choice.cx.Display(rx), choice.separator), FormatF(choice.cy.Display(ry), choice.separator));
    const double px = choice.cx.Plot(rx);
    const double py = choice.cy.Plot(ry);

    diagram.SetXorPen(true);
    if (lastX_ >= 0) diagram.DrawPoint(lastX_, lastY_);
    // Never past the buffer: without one (freed or not yet made) nothing is recorded.
    if ((px != lastX_ || py != lastY_) && recording && static_cast<std::size_t>(count_) < points_.size()) {
        points_[static_cast<std::size_t>(count_)] = {rx, ry};
        if (count_ > 0) {
            const TXYPoint& p = points_[static_cast<std::size_t>(count_ - 1)];
            diagram.SetColorLine(PenColor);
            diagram.SetXorPen(false);
            diagram.DrawLine(choice.cx.Plot(p.X), choice.cy.Plot(p.Y), px, py);
            diagram.SetXorPen(true);
        }
        // At count_ 0 the bar goes to 8192, at 8189 to 3. The point at index 8190 is stored and
        // drawn, then stops the recording.
        if (count_ < XYMaxPoints - 1) {
            view.SetBarPosition(kBarMax - count_);
            ++count_;
        } else {
            view.StopRecording();
        }
    }
    diagram.DrawPoint(px, py);
    diagram.SetXorPen(false);
    lastX_ = px;
    lastY_ = py;
    return TickResult::Continue;
}

void XYRecorder::Redraw(const Choice& choice, Diagram& diagram)
{
    diagram.SetColorLine(PenColor);
    for (std::int32_t i = 1; i < count_; ++i) {
        const TXYPoint& a = points_[static_cast<std::size_t>(i - 1)];
        const TXYPoint& b = points_[static_cast<std::size_t>(i)];
        diagram.SetColorLine(PenColor);
        diagram.DrawLine(choice.cx.Plot(a.X), choice.cy.Plot(a.Y), choice.cx.Plot(b.X), choice.cy.Plot(b.Y));
    }
    // Negative means no marker is on screen; otherwise the next tick would XOR a stray one onto
    // the fresh diagram. That tick also counts as a move, so while recording it stores even a
    // resting position.
    lastX_ = -1.0;
}

std::string XYRecorder::CopyText(const Choice& choice) const
{
    std::string text;
    for (std::int32_t i = 0; i < count_; ++i) {
        const TXYPoint& p = points_[static_cast<std::size_t>(i)];
        text += FormatF(choice.cx.Display(p.X), choice.separator);
        text += '\t';
        text += FormatF(choice.cy.Display(p.Y), choice.separator);
        text += "\r\n";
    }
    return text;
}

}  // namespace recorders
