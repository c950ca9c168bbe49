// The needle meter: a quarter-circle scale in the upper part, a needle from
// a pivot hidden behind the lower part, a caption above it and the raw
// reading in it. The scale is a plain one given by a text of labels, or the
// marks of a sensor definition.
//
// Every accepted change repaints at once: Paint draws the whole meter into
// an offscreen picture and puts it on the screen in one copy.
#pragma once

#include "measure/logic/defunit.h"
#include "platform/qt/graphiccontrol.h"

#include <cstdint>
#include <string>

class TDefAnal : public platform::GraphicControl {
public:
    // 190 x 145, BKColor clWindow, BBColor clInactiveCaption, NeedleColor
    // clBlack, Value 0, Max 255, Minor 1, Scale "0;1;2;3;4;5", Caption
    // "Volt", IsDef false, an empty definition.
    explicit TDefAnal(QWidget* owner = nullptr);

    platform::TColor BKColor() const { return bkColor_; }
    platform::TColor BBColor() const { return bbColor_; }
    platform::TColor NeedleColor() const { return needleColor_; }
    std::int32_t Value() const { return value_; }
    std::int32_t Max() const { return max_; }
    std::int32_t Minor() const { return minor_; }
    const std::string& Scale() const { return scale_; }      // Windows-1252
    const std::string& Caption() const { return caption_; }  // Windows-1252
    bool IsDef() const { return isDef_; }
    const defunit::TSensorDef& Davadiziru() const { return davadiziru_; }

    // Each stores and repaints only when the value changes and is allowed;
    // otherwise nothing happens.
    void SetBKColor(platform::TColor color);
    void SetBBColor(platform::TColor color);
    void SetNeedleColor(platform::TColor color);
    void SetValue(std::int32_t value);
    void SetMax(std::int32_t max);            // above 1 only
    void SetMinor(std::int32_t minor);        // 0 to 10 only
    void SetScale(const std::string& scale);  // longer than 2 characters only
    void SetCaption(const std::string& caption);
    void SetIsDef(bool isDef);

    // Takes a copy of the definition, shows it and repaints, also when
    // nothing changed.
    void SetDavadiziru(const defunit::TSensorDef& def);
    // Back to the plain scale; the definition is kept for a later IsDef.
    void ClearDavadiziru();

    void Paint() override;
    // The meter's picture on a canvas of the control's size (everything
    // Paint does but the offscreen picture and the copy to the screen).
    void DrawMeter(platform::Canvas& canvas) const;

private:
    platform::TColor bkColor_ = platform::clWindow;
    platform::TColor bbColor_ = platform::clInactiveCaption;
    platform::TColor needleColor_ = platform::clBlack;
    std::int32_t value_ = 0;
    std::int32_t max_ = 255;
    std::int32_t minor_ = 1;
    std::string scale_ = "0;1;2;3;4;5";
    std::string caption_ = "Volt";
    bool isDef_ = false;
    defunit::TSensorDef davadiziru_{};
};
