// The "Terminal" page's rules without the window: the decimal number typed
// into "Bytes senden", and how received bytes fill the lines of "Bytes
// empfangen" and "Text empfangen".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kitterminal {

inline constexpr std::int32_t kLargestByte = 255;
inline constexpr char kEnter = 13;

// A key typed into "Bytes senden": a digit adds to `typedNumber`, which stays
// at 255 once it gets there, so that no run of digits can overflow it; Enter
// gives the byte to send (the number, at most 255) and starts the number at
// 0 again. Nothing to send for any other key.
std::optional<std::uint8_t> BinOutKey(char key, std::int32_t& typedNumber);

// What the receive loop adds to the two receive memos. Lines are only ever
// added at the end, so the line being filled is always the last one; the
// texts handed out use '\n' for "start a new line" and are Windows-1252.
class Receiver {
public:
    inline static constexpr std::size_t kBinLineLength = 40;   // a longer line is full
    inline static constexpr std::size_t kTextLineLength = 25;
    inline static constexpr std::uint32_t kPurgeAbove = 500;   // waiting bytes

    // Both memos emptied: the lines being filled are line 0 again.
    void Clear();
    // One byte as PortGetByte gave it; -1 (a failed read) shows as "-1" and
    // as the character 255.
    void Take(std::int32_t b);

    // What was added since the last call, and nothing more until the next Take.
    std::string TakeBinText();
    std::string TakeTextText();

    std::int32_t BinLine() const { return binLine_; }
    std::int32_t TextLine() const { return textLine_; }

private:
    std::int32_t binLine_ = 0;
    std::int32_t textLine_ = 0;
    std::size_t binLength_ = 0;   // characters on line binLine_
    std::size_t textLength_ = 0;  // characters on line textLine_, a carriage return included
    std::string binAdded_;
    std::string textAdded_;
};

// The receive loop of the 100 ms tick: takes every waiting byte, one read at
// a time, and purges the receive queue when more than 500 bytes are waiting
// after one has been taken. Returns the number of bytes taken.
std::size_t ReceiveWaiting(Receiver& receiver);

}  // namespace kitterminal
