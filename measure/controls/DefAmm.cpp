/*
 * Draws a needle meter whose scale runs from 45 to 135 degrees around a pivot low in the picture.
 * The setters filter their input and repaint on a change; Paint has DrawMeter fill a fresh picture
 * and copies it to the screen. DrawMeter works from back to front: upper area and caption, scale,
 * needle, then the lower area with the number. The isDef_ flag decides whether caption, marks and
 * needle angle come from the sensor definition or from the plain fields.
 */
#include "DefAmm.h"

#include "platform/core/rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace platform;

TDefAnal::TDefAnal(QWidget* owner) : GraphicControl(owner) { resize(190, 145); }

void TDefAnal::SetBKColor(TColor color)
{
    if (platform::StoreChanged(bkColor_, color)) Repaint();
}

void TDefAnal::SetBBColor(TColor color)
{
    if (platform::StoreChanged(bbColor_, color)) Repaint();
}

void TDefAnal::SetNeedleColor(TColor color)
{
    if (platform::StoreChanged(needleColor_, color)) Repaint();
}

void TDefAnal::SetValue(std::int32_t value)
{
    if (platform::StoreChanged(value_, value)) Repaint();
}

void TDefAnal::SetMax(std::int32_t max)
{
    // The limit is tested first, so a refused maximum is not stored; DrawMeter divides by this
    // field.
    if (max > 1 && platform::StoreChanged(max_, max)) Repaint();
}

void TDefAnal::SetMinor(std::int32_t minor)
{
    if (minor >= 0 && minor <= 10 && platform::StoreChanged(minor_, minor)) Repaint();
}

void TDefAnal::SetScale(const std::string& scale)
{
    if (scale.size() > 2 && platform::StoreChanged(scale_, scale)) Repaint();
}

void TDefAnal::SetCaption(const std::string& caption)
{
    if (platform::StoreChanged(caption_, caption)) Repaint();
}

void TDefAnal::SetIsDef(bool isDef)
{
    if (platform::StoreChanged(isDef_, isDef)) Repaint();
}

void TDefAnal::SetDavadiziru(const defunit::TSensorDef& def)
{
    davadiziru_ = def;
    isDef_ = true;
    Repaint();
}

void TDefAnal::ClearDavadiziru()
{
    isDef_ = false;
    Repaint();
}

void TDefAnal::Paint()
{
    // A fresh picture each time, shown in one copy so the meter does not flicker.
    ImageCanvas bitmap(width(), height());
    DrawMeter(bitmap);
    Canvas().Draw(0, 0, bitmap.Image());
}

void TDefAnal::DrawMeter(platform::Canvas& canvas) const
{
    const int w = width(), h = height();
    // At 190 x 145, s is 167, d is 83, the pivot is (95, 125) and r is -108. Angle 45 at full
    // radius then lands on (19, 49).
    const int s = (w + h) / 2;
    const int d = (5 * s) / 10;
    const int x0 = w / 2;
    const int y0 = s - (s - d) / 2;
    // Negative for every ordinary size: angle 45 lies up and left of the pivot.
    const int r = s - y0 - (9 * s) / 10;
    auto at = [&](double a, double k) {
        // An angle that is no number has no point on the scale; the pivot
        // lies hidden behind the value area.
        if (!std::isfinite(a)) return TPoint{x0, y0};
        const double rad = a * std::numbers::pi / 180.0;
        return TPoint{x0 + static_cast<int>(RoundHalfEven(std::cos(rad) * r * k)),
                      y0 + static_cast<int>(RoundHalfEven(std::sin(rad) * r * k))};
    };
    auto line = [&](TPoint from, TPoint to) {
        canvas.MoveTo(from.x, from.y);
        canvas.LineTo(to.x, to.y);
    };
    auto text = [&](TPoint p, std::string_view t) { canvas.TextOut(p.x, p.y, t); };

    // Semicolons count the divisions: "0;1;2;3;4;5" gives 5, with main marks every 18 degrees. A
    // text without any counts as one division, which avoids dividing by zero and puts the same
    // label at both ends.
    int n = static_cast<int>(std::count(scale_.begin(), scale_.end(), ';'));
    if (n == 0) n = 1;
    canvas.SetTextAlign(TA_CENTER | TA_TOP);

    canvas.Pen().Color = bkColor_;
    canvas.Brush().Color = bkColor_;
    canvas.Brush().Style = bsSolid;
    canvas.Rectangle(0, 0, w, d);
    text({x0, d - 20}, isDef_ ? davadiziru_.UnitText.View() : std::string_view(caption_));

    canvas.Pen().Color = clBlack;
    if (!isDef_) {
        std::string_view rest = scale_;
        for (int i = 0; i <= n; ++i) {
            double a = 90.0 * i / n + 45.0;
            line(at(a, 0.86), at(a, 1.0));
            std::string_view label = rest;
            if (const auto semicolon = rest.find(';'); semicolon != std::string_view::npos) {
                label = rest.substr(0, semicolon);
                rest = rest.substr(semicolon + 1);
            }
            text(at(a, 1.1), label);
            // No minor marks follow the last main mark at 135 degrees. With 5 divisions and 1
            // minor mark the step is 9 degrees, so the first one sits at 54.
            if (a < 135.0 && minor_ > 0) {
                const double step = 90.0 / n / (minor_ + 1);
                for (int m = 0; m < minor_; ++m) {
                    a += step;
                    line(at(a, 0.92), at(a, 0.86));
                }
            }
        }
    } else {
        for (int i = 1; i <= davadiziru_.MarkCount(); ++i) {
            // Positions are fractions of the arc, so 0.5 stands straight up at 90 degrees. A mark
            // without a label is drawn shorter.
            const double a = 90.0 * davadiziru_.ScalePos[i] + 45.0;
            const auto& label = davadiziru_.ScaleLabel[i];
            line(at(a, 0.86), at(a, label.empty() ? 0.92 : 1.0));
            text(at(a, 1.1), label.View());
        }
    }

    canvas.Pen().Color = needleColor_;
    // NeedleAt counts in thousandths of the arc: 500 gives 90 degrees. The plain reading is not
    // limited, so a value above the maximum turns the needle past 135.
    const double a = isDef_ ? davadiziru_.NeedleAt(value_) / 1000.0 * 90.0 + 45.0 : value_ * 90.0 / max_ + 45.0;
    line({x0, y0}, at(a, 1.0));

    // Drawn after the needle because the pivot lies below d; this area has to cover the needle's
    // foot.
    canvas.Brush().Color = bbColor_;
    canvas.Pen().Color = bbColor_;
    canvas.Rectangle(0, d, w, h);
    text({x0, d + 20}, std::to_string(value_));
}
