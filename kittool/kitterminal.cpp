/*
 * Turns typed digits into one byte to send, and received bytes into text for two growing memos.
 * ReceiveWaiting feeds the port's bytes to a Receiver, where the additions pile up until they are
 * fetched.
 */
#include "kitterminal.h"

#include "RSCOM.h"

#include <algorithm>
#include <charconv>

namespace kitterminal {

std::optional<std::uint8_t> BinOutKey(char key, std::int32_t& typedNumber)
{
    if (key >= '0' && key <= '9') {
        // Anything above 255 is sent as 255 anyway.
        const std::int32_t typed = std::min(typedNumber, kLargestByte);
        // The digits 3, 0, 0 give 3, 30 and then 300, cut to 255. With both cuts the product never
        // passes 2559.
        typedNumber = std::min(typed * 10 + (key - '0'), kLargestByte);
        return std::nullopt;
    }
    if (key != kEnter) return std::nullopt;
    const auto byte = static_cast<std::uint8_t>(typedNumber > kLargestByte ? kLargestByte : typedNumber);
    typedNumber = 0;
    return byte;
}

void Receiver::Clear()
{
    binLine_ = textLine_ = 0;
    binLength_ = textLength_ = 0;
    binAdded_.clear();
    textAdded_.clear();
}

void Receiver::Take(std::int32_t b)
{
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, b).ptr;
    binAdded_.append(digits, end);
    binAdded_ += ' ';
    binLength_ += std::size_t(end - digits) + 1;
    // The number that passes the limit still stays on its line: ten three-digit numbers with their
    // spaces make exactly 40 characters, and the eleventh ends the line.
    if (binLength_ > kBinLineLength) {
        binAdded_ += '\n';
        binLength_ = 0;
        ++binLine_;
    }

    // A line feed is dropped because the carriage return already starts a new line, so CR LF gives
    // one break, not two.
    if (b != 10) {
        textAdded_ += static_cast<char>(b & 0xFF);
        ++textLength_;
    }
    if (b == 13) {
        textAdded_ += '\n';
        textLength_ = 0;
        ++textLine_;
    }
    if (textLength_ > kTextLineLength) {
        textAdded_ += '\n';
        textLength_ = 0;
        ++textLine_;
    }
}

std::string Receiver::TakeBinText()
{
    std::string out;
    out.swap(binAdded_);
    return out;
}

std::string Receiver::TakeTextText()
{
    std::string out;
    out.swap(textAdded_);
    return out;
}

std::size_t ReceiveWaiting(Receiver& receiver)
{
    std::size_t taken = 0;
    while (PortBytesWaiting() > 0) {
        receiver.Take(PortGetByte());
        ++taken;
        if (PortBytesWaiting() > Receiver::kPurgeAbove) PortPurge();
    }
    return taken;
}

}  // namespace kitterminal
