/*
 * Keeps the state of an LED and the bitmap that goes with it. A new shape or border builds another
 * resource name and loads that bitmap, while a new colour or state only repaints, since Paint
 * recolours the loaded bitmap each time.
 */
#include "AMAdvLed.h"

#include "bitmaps.h"

using namespace platform;

namespace {

// Indexed by the value of TLedType, so the names must stay in its order.
const char* const kBaseNames[] = {
    "AMDMDLED",    "AMLPSLEDHRZ", "AMLPSLEDVRT", "AMMONLEDLEFT", "AMMONLEDRIGHT", "AMPRLLEDBCK",
    "AMPRLLEDFWT", "AMPNTLED",    "AMRNDLED",    "AMRCTLEDHRZ",  "AMRCTLEDVRT",   "AMSQRLED",
    "AMTRILEDDWN", "AMTRILEDLEFT", "AMTRILEDRIGHT", "AMTRILEDUP",
};

}  // namespace

TAMAdvLed::TAMAdvLed(QWidget* owner) : GraphicControl(owner)
{
    setGeometry(0, 0, 13, 13);
    ChangeBitmap();
}

void TAMAdvLed::Loaded() { SetBounds(x(), y(), 13, 13); }

std::string TAMAdvLed::BitmapName() const
{
    const auto type = static_cast<std::size_t>(ledType_);
    std::string name = type < std::size(kBaseNames) ? kBaseNames[type] : "AMRNDLED";
    if (borderStyle_ == brRaised) name += "3DUP";
    if (borderStyle_ == brLowered) name += "3DDWN";
    // The setters never leave a raised or lowered border without Ctl3D, so "FLAT" directly follows
    // the base name, as in "AMSQRLEDFLAT".
    if (!ctl3D_) name += "FLAT";
    return name;
}

void TAMAdvLed::ChangeBitmap()
{
    ledBitmap_ = controls::LoadBitmapResource(BitmapName());
    Repaint();
}

void TAMAdvLed::SetBorderStyle(TBorder style)
{
    if (style == borderStyle_) return;
    borderStyle_ = style;
    if (style != brDefault) ctl3D_ = true;
    ChangeBitmap();
}

void TAMAdvLed::SetCtl3D(bool on)
{
    if (on == ctl3D_) return;
    ctl3D_ = on;
    if (!on) borderStyle_ = brDefault;
    ChangeBitmap();
}

void TAMAdvLed::SetLedType(TLedType type)
{
    if (type == ledType_) return;
    ledType_ = type;
    ChangeBitmap();
}

void TAMAdvLed::SetLedColor(int index, TColor color)
{
    TColor& target = index == 0 ? colorOff_ : colorOn_;
    if (color != target) target = color;
    Repaint();
}

void TAMAdvLed::SetLedOn(bool on)
{
    if (on == ledOn_) return;
    ledOn_ = on;
    ++numSwitch_;
    // State and count are already updated here, so a handler that asks the control sees the new
    // values.
    if (OnLedStateChanged) OnLedStateChanged(this, ledOn_, numSwitch_);
    Repaint();
}

void TAMAdvLed::Paint()
{
    const TRect r = ClientRect();
    // Each copy replaces one colour, so two are needed: silver in the off-screen bitmap first,
    // then olive on the way to the control.
    colorBitmap_.Brush().Color = ledOn_ ? colorOn_ : colorOff_;
    colorBitmap_.BrushCopy(r, ledBitmap_, r, clSilver);
    Canvas().Brush().Color = Color();
    Canvas().BrushCopy(r, colorBitmap_.Image(), r, clOlive);
}
