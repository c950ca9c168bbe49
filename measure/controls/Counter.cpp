/*
 * Shows a short number by copying digit cells out of one strip picture. LoadDigitBitmap picks the
 * strip, from a resource or from the user's bitmap, and derives the cell size from it. While
 * automatic sizing is on, the setters keep at least as many cells as the text has characters.
 * Paint builds the row in a buffer and copies it to the screen, stretched or at its own size.
 */
#include "Counter.h"

#include "bitmaps.h"

#include <algorithm>

using namespace platform;

namespace {

constexpr std::size_t kMaxValue = 20;

const char* StripName(TCounterType type)
{
    switch (type) {
    case ctSmall: return "SMALL";
    case ctTraditional: return "TRAD";
    case ctTypographical: return "TYPO";
    case ctLed: return "LED";
    case ctGold: return "GOLD";
    // A user-defined counter has no resource; null makes LoadDigitBitmap take the user's strip
    // instead.
    default: return nullptr;
    }
}

}  // namespace

TCounter::TCounter(QWidget* owner) : GraphicControl(owner) { LoadDigitBitmap(); }

void TCounter::Loaded() { LoadDigitBitmap(); }

void TCounter::LoadDigitBitmap()
{
    const char* name = StripName(counterType_);
    digitStrip_ = name ? controls::LoadBitmapResource(name) : userBitmap_;
    // A strip 120 pixels wide gives cells of 12; a null strip gives an empty cell.
    digitRect_ = {0, 0, digitStrip_.width() / 10, digitStrip_.height()};
}

int TCounter::DigitsWidth() const { return digitStrip_.width() / 10 * numDigits_; }

void TCounter::SetAutoSize(bool on)
{
    if (on == autoSize_) return;
    autoSize_ = on;
    if (on && value_.size() > numDigits_) SetNumDigits(static_cast<TNumDigits>(value_.size()));
}

void TCounter::SetCounterType(TCounterType type)
{
    if (type == counterType_) return;
    if (type == ctUserdefined && userBitmap_.isNull()) return;
    counterType_ = type;
    LoadDigitBitmap();
    Repaint();
}

void TCounter::SetNumDigits(TNumDigits digits)
{
    digits = std::clamp<TNumDigits>(digits, 1, static_cast<TNumDigits>(kMaxValue));
    if (digits == numDigits_) return;
    // Asking for 3 cells while "12345" is held gives 5, so no digit is cut off.
    numDigits_ = autoSize_ && digits < value_.size() ? static_cast<TNumDigits>(value_.size()) : digits;
    if (!stretch_) SetWidth(DigitsWidth());
}

void TCounter::SetStretch(bool on)
{
    if (on == stretch_) return;
    stretch_ = on;
    if (!on) SetBounds(x(), y(), numDigits_ * digitRect_.Width(), digitRect_.Height());
    Repaint();
}

void TCounter::SetUserBitmap(const QImage& bitmap)
{
    userBitmap_ = bitmap.isNull() ? QImage() : bitmap.convertToFormat(QImage::Format_RGB32);
    SetCounterType(ctUserdefined);
}

void TCounter::SetValue(const std::string& value)
{
    const std::string cut = value.substr(0, kMaxValue);
    if (cut == value_) return;
    value_ = cut;
    if (autoSize_ && value_.size() > numDigits_) SetNumDigits(static_cast<TNumDigits>(value_.size()));
    Repaint();
}

void TCounter::Paint()
{
    const int cw = digitRect_.Width(), ch = digitRect_.Height();
    digitBuffer_.SetSize(numDigits_ * cw, ch);
    digitBuffer_.Brush().Color = Color();
    digitBuffer_.FillRect(ClientRect());

    // Leading zeros; with more characters than cells the first ones fall off the left.
    const int z = numDigits_ - static_cast<int>(value_.size());
    // With 8 cells and "123", z is 5: cells 0 to 4 get zeros and the value fills cells 5 to 7. A
    // negative z skips this loop.
    for (int c = 0; c < z; ++c) digitBuffer_.CopyRect({c * cw, 0, (c + 1) * cw, ch}, digitStrip_, digitRect_);
    for (std::size_t i = 0; i < value_.size(); ++i) {
        const char digit = value_[i];
        // The cell stays background but still counts, so the characters after it keep their
        // places.
        if (digit < '0' || digit > '9') continue;
        const int d = digit - '0';
        const int cell = z + static_cast<int>(i);
        digitBuffer_.CopyRect({cell * cw, 0, (cell + 1) * cw, ch}, digitStrip_, {d * cw, 0, (d + 1) * cw, ch});
    }

    if (stretch_)
        Canvas().StretchDraw(ClientRect(), digitBuffer_.Image());
    else
        Canvas().Draw(0, 0, digitBuffer_.Image());
}
