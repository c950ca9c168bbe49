// The bitmap LED: one of 64 pictures of 13 x 13 pixels (16 shapes in four
// border variants), its silver pixels painted in the on or off colour and
// its olive background in the colour of the panel it sits on.
#pragma once

#include "platform/qt/graphiccontrol.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>

enum TBorder : std::uint8_t { brDefault, brRaised, brLowered };

enum TLedType : std::uint8_t {
    ltDiamond,
    ltEllipsHrz,
    ltEllipsVrt,
    ltMoonLeft,
    ltMoonRight,
    ltParallelBck,
    ltParallelFwd,
    ltPentagon,
    ltRound,
    ltRectangleHrz,
    ltRectangleVrt,
    ltSquare,
    ltTriangleDwn,
    ltTriangleLeft,
    ltTriangleRight,
    ltTriangleUp,
};

class TAMAdvLed;
using TLedStateChanged = std::function<void(TAMAdvLed* sender, bool ledOn, std::int32_t numSwitch)>;

class TAMAdvLed : public platform::GraphicControl {
public:
    // 13 x 13 at (0, 0), brRaised, ColorOff clGreen, ColorOn clLime, Ctl3D
    // on, off, ltRound: the bitmap "AMRNDLED3DUP".
    explicit TAMAdvLed(QWidget* owner = nullptr);

    TBorder BorderStyle() const { return borderStyle_; }
    platform::TColor ColorOff() const { return colorOff_; }
    platform::TColor ColorOn() const { return colorOn_; }
    bool Ctl3D() const { return ctl3D_; }
    bool LedOn() const { return ledOn_; }
    TLedType LedType() const { return ledType_; }
    // Changes of LedOn since creation.
    std::int32_t NumSwitch() const { return numSwitch_; }
    // Called by every change of LedOn, before the repaint.
    TLedStateChanged OnLedStateChanged;

    // A border style other than brDefault turns Ctl3D on; Ctl3D off sets
    // brDefault. Each reloads the bitmap when the value changes.
    void SetBorderStyle(TBorder style);
    void SetCtl3D(bool on);
    void SetLedType(TLedType type);
    // Index 0 is ColorOff, 1 ColorOn; stores a new colour, repaints always.
    void SetLedColor(int index, platform::TColor color);
    void SetColorOff(platform::TColor color) { SetLedColor(0, color); }
    void SetColorOn(platform::TColor color) { SetLedColor(1, color); }
    // A change counts, calls OnLedStateChanged and repaints; the same state
    // does nothing.
    void SetLedOn(bool on);

    // After the window set the properties: back to 13 x 13.
    void Loaded();
    // Loads the bitmap of the shape and border, then repaints.
    void ChangeBitmap();
    // Its resource name: the shape's base name (an unknown shape: the round
    // one), then "3DUP" or "3DDWN" for the border, then "FLAT" without Ctl3D.
    std::string BitmapName() const;
    const QImage& LedBitmap() const { return ledBitmap_; }
    const platform::ImageCanvas& ColorBitmap() const { return colorBitmap_; }

    void Paint() override;

protected:
    void ParentColorChanged() override { Repaint(); }

private:
    TBorder borderStyle_ = brRaised;
    platform::TColor colorOff_ = platform::clGreen;
    platform::TColor colorOn_ = platform::clLime;
    bool ctl3D_ = true;
    platform::ImageCanvas colorBitmap_{13, 13};
    QImage ledBitmap_;
    bool ledOn_ = false;
    TLedType ledType_ = ltRound;
    std::int32_t numSwitch_ = 0;
};
