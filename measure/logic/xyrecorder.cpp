#include "xyrecorder.h"

#include "measure/logic/recorders.h"

namespace xyrec {

namespace {

std::string VoltCaption(int input) { return "U" + std::to_string(input) + " in Volt"; }

}  // namespace

double Conversion::Plot(std::int32_t raw) const { return isDef ? double(raw) : raw / countsPerVolt; }

double Conversion::Display(std::int32_t raw) const
{
    return isDef && def ? def->PhysAt(raw) : raw / countsPerVolt;
}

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

void XYRecorder::Tick(velmhard::Devices& dev, const Choice& choice, bool recording, XYView& view)
{
    const std::int32_t rx = dev.ReadAnalogIn(choice.x);
    if (rx < 0) {
        view.NoHardware();
        return;
    }
    std::int32_t ry = rx;
    if (choice.y != choice.x) {
        ry = dev.ReadAnalogIn(choice.y);
        if (ry < 0) {
            view.NoHardware();
            return;
        }
    }
    view.SetLabels(recorders::FormatF(choice.cx.Display(rx), choice.separator), recorders::FormatF(choice.cy.Display(ry), choice.separator));
    const double px = choice.cx.Plot(rx);
    const double py = choice.cy.Plot(ry);

    view.SetXorPen(true);
    if (lastX_ >= 0) view.DrawPoint(lastX_, lastY_);
    if ((px != lastX_ || py != lastY_) && recording) {
        points_[static_cast<std::size_t>(count_)] = {rx, ry};
        if (count_ > 0) {
            const TXYPoint& p = points_[static_cast<std::size_t>(count_ - 1)];
            view.SetLineColor(PenColor);
            view.SetXorPen(false);
            view.DrawLine(choice.cx.Plot(p.X), choice.cy.Plot(p.Y), px, py);
            view.SetXorPen(true);
        }
        if (count_ < XYMaxPoints - 1) {
            view.SetBarPosition(kBarMax - count_);
            ++count_;
        } else {
            view.StopRecording();
        }
    }
    view.DrawPoint(px, py);
    view.SetXorPen(false);
    lastX_ = px;
    lastY_ = py;
}

void XYRecorder::Redraw(const Choice& choice, XYView& view)
{
    view.SetLineColor(PenColor);
    for (std::int32_t i = 1; i < count_; ++i) {
        const TXYPoint& a = points_[static_cast<std::size_t>(i - 1)];
        const TXYPoint& b = points_[static_cast<std::size_t>(i)];
        view.SetLineColor(PenColor);
        view.DrawLine(choice.cx.Plot(a.X), choice.cy.Plot(a.Y), choice.cx.Plot(b.X), choice.cy.Plot(b.Y));
    }
    lastX_ = -1.0;
}

std::string XYRecorder::TextCopy(const Choice& choice) const
{
    std::string text;
    for (std::int32_t i = 0; i < count_; ++i) {
        const TXYPoint& p = points_[static_cast<std::size_t>(i)];
        text += recorders::FormatF(choice.cx.Display(p.X), choice.separator);
        text += '\t';
        text += recorders::FormatF(choice.cy.Display(p.Y), choice.separator);
        text += "\r\n";
    }
    return text;
}

}  // namespace xyrec
