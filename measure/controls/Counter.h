// The digit counter: a short decimal number as a row of digit pictures cut
// from a strip of ten cells (the digits 0 to 9 from left to right).
#pragma once

#include "platform/qt/graphiccontrol.h"

#include <QImage>

#include <cstdint>
#include <string>

enum TCounterType : std::uint8_t { ctSmall, ctTraditional, ctTypographical, ctLed, ctGold, ctUserdefined };

using TNumDigits = std::uint8_t;  // 1 to 20

class TCounter : public platform::GraphicControl {
public:
    // CounterType ctTraditional, NumDigits 8, AutoSize on, Stretch off,
    // Value "0", no user strip; the control keeps the size it is given.
    explicit TCounter(QWidget* owner = nullptr);

    bool AutoSize() const { return autoSize_; }
    TCounterType CounterType() const { return counterType_; }
    TNumDigits NumDigits() const { return numDigits_; }
    bool Stretch() const { return stretch_; }
    const QImage& UserBitmap() const { return userBitmap_; }
    const std::string& Value() const { return value_; }

    // Each does nothing when given the value it holds.
    void SetAutoSize(bool on);
    // Refuses ctUserdefined while there is no user strip.
    void SetCounterType(TCounterType type);
    // Values outside 1 to 20 are taken as the nearest of them.
    void SetNumDigits(TNumDigits digits);
    void SetStretch(bool on);
    // Copies the strip (a null image: none), then selects ctUserdefined.
    void SetUserBitmap(const QImage& bitmap);
    // Keeps the first 20 characters. A character that is no digit shows as
    // an empty cell.
    void SetValue(const std::string& value);

    // After the window set the properties: loads the strip.
    void Loaded();
    // The strip of the counter type; then DigitRect is one cell of it.
    void LoadDigitBitmap();
    // Cell width times NumDigits.
    int DigitsWidth() const;
    const QImage& DigitStrip() const { return digitStrip_; }
    const platform::TRect& DigitRect() const { return digitRect_; }

    void Paint() override;

private:
    bool autoSize_ = true;
    TCounterType counterType_ = ctTraditional;
    QImage digitStrip_;
    TNumDigits numDigits_ = 8;
    bool stretch_ = false;
    platform::ImageCanvas digitBuffer_;
    QImage userBitmap_;
    std::string value_ = "0";
    platform::TRect digitRect_;
};
