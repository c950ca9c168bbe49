// The key feed of the key record: every key that goes down anywhere in the
// application is recorded under its Windows virtual-key code, as the
// readers of the record (a program's "Tastendruck") expect.
#pragma once

#include <QObject>

#include <cstdint>

class QKeyEvent;

namespace platform {

// The code under which a key without a Windows virtual-key code of its own
// is recorded (dead keys, media keys, unknown keys): no key of the table
// uses it, and the readers of the record count it as a press.
constexpr std::uint8_t kUnlistedKeyCode = 255;

// The Windows virtual-key code of a key event; 0 when the key has none.
// Shift, Ctrl and Alt give their generic code; KeySideCode gives the left or
// right one that Windows records with it.
std::uint8_t WindowsKeyCode(const QKeyEvent& e);
std::uint8_t KeySideCode(const QKeyEvent& e);

// While it exists, records key presses into ProcessKeys().
class KeyRecorder final : public QObject {
public:
    explicit KeyRecorder(QObject* parent = nullptr);
    ~KeyRecorder() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace platform
