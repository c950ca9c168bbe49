// A stand-in for the Windows per-thread key-state array: one byte per
// virtual-key code, non-zero once the key went down, until someone who asks
// for key presses clears it again. The window's key events fill the record
// (mapping its keys to the Windows codes); tests press keys by hand.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

using KeyStateArray = std::array<std::uint8_t, 256>;

class KeyState {
public:
    virtual ~KeyState() = default;
    virtual void GetKeyboardState(KeyStateArray& keys) = 0;
    virtual void SetKeyboardState(const KeyStateArray& keys) = 0;
};

class KeyRecord final : public KeyState {
public:
    // Windows keeps the key's down bit and a toggle bit; a press is what
    // matters to the readers, so one bit records it.
    void KeyDown(std::uint8_t code) { keys_[code] |= 1; }
    void GetKeyboardState(KeyStateArray& keys) override { keys = keys_; }
    void SetKeyboardState(const KeyStateArray& keys) override { keys_ = keys; }

private:
    KeyStateArray keys_{};
};

// The record of the main thread, the one thread that handles key events.
KeyRecord& ProcessKeys();

}  // namespace platform
