/*
 * Turns the pages' actions into command and value bytes for the serial layer, and the replies into
 * pin bits, voltage text and plot points. No state is kept here between calls, so callers pass in
 * both port bytes each time. Replies carry no mark of their request and are matched by order
 * alone, which is why the reading routines purge the port before they ask.
 */
#include "kitfirmware.h"

#include "RSCOM.h"

#include <initializer_list>

namespace kitfirmware {

namespace {

// The wait also follows the last byte, so a caller may send its next command at once.
void SendEach(std::initializer_list<std::int32_t> bytes, double waitMs)
{
    for (auto b : bytes) {
        PortPutByte(b);
        WaitMs(waitMs);
    }
}

std::int32_t ZeroIfMissing(std::int32_t reply) { return reply < 0 ? 0 : reply; }

constexpr int kPlotBottom = 256;

}  // namespace

std::int32_t PinByte(bool pb0, bool pb3, bool pb4)
{
    // The bits are distinct, so the sum equals their OR: PB0 and PB4 give 1 + 16 = 17.
    return (pb0 ? kPinBits[0] : 0) + (pb3 ? kPinBits[1] : 0) + (pb4 ? kPinBits[2] : 0);
}

bool PinSet(std::int32_t byte, int index) { return (byte & kPinBits[index]) != 0; }

void SendDirectionFirst(std::int32_t ddrB, std::int32_t portB)
{
    SendEach({kSetDdrB, ddrB, kSetPortB, portB}, kByteWaitMs);
}

void SendOutputFirst(std::int32_t portB, std::int32_t ddrB)
{
    SendEach({kSetPortB, portB, kSetDdrB, ddrB}, kByteWaitMs);
}

void SendPwm(std::int32_t value) { SendEach({kSetPwm, value}, kByteWaitMs); }

void SendInitPwm() { SendEach({kInitPwm}, kInitPwmWaitMs); }

Inputs ReadInputs()
{
    Inputs in;
    PortPurge();
    PortPutByte(kReadPinB);
    // Each reply is fetched before the next request goes out; otherwise the values would change
    // places.
    in.pinB = ZeroIfMissing(PortGetByte());
    PortPutByte(kReadAdc2);
    WaitMs(kAdcWaitMs);
    in.adc2 = ZeroIfMissing(PortGetByte());
    WaitMs(kAdcWaitMs);
    PortPutByte(kReadAdc3);
    WaitMs(kAdcWaitMs);
    in.adc3 = ZeroIfMissing(PortGetByte());
    return in;
}

std::string VoltageText(std::int32_t reply, char separator)
{
    // 255 counts over 5 V make 51 counts per volt, and the integer division cuts: a reply of 3
    // gives 300 / 51 = 5 hundredths.
    const std::int32_t hundredths = 100 * ZeroIfMissing(reply) / 51;
    std::string text = " " + std::to_string(hundredths / 100);
    const std::int32_t fraction = hundredths % 100;
    if (fraction != 0) {
        text += separator;
        // The tenths digit is written even when it is 0, so 5 hundredths read "05" and not "5".
        text += char('0' + fraction / 10);
        if (fraction % 10 != 0) text += char('0' + fraction % 10);
    }
    return text + " V";
}

Trace CaptureOneChannel()
{
    PortPurge();
    PortPutByte(kCaptureOne);
    WaitMs(kCaptureOneWaitMs);
    Trace trace;
    trace.reserve(kCaptureOneBytes);
    for (int i = 0; i < kCaptureOneBytes; ++i) trace.push_back({i + 1, kPlotBottom - PortGetByte()});
    return trace;
}

std::vector<Trace> CaptureTwoChannels()
{
    PortPurge();
    PortPutByte(kCaptureTwo);
    WaitMs(kCaptureTwoWaitMs);
    std::vector<Trace> traces(2);
    for (int i = 0; i < kCaptureTwoBytes; ++i) {
        const auto sample = static_cast<std::uint8_t>(PortGetByte());  // -1 becomes 255
        // Channel B starts at x = 1 too, though its first sample is number 2.
        const int x = i == 1 ? 1 : i + 1;
        // Even i goes to channel A at x = 1, 3, 5 and so on, odd i to channel B at x = 1, 4, 6 up
        // to 362.
        traces[std::size_t(i % 2)].push_back({x, kPlotBottom - sample});
    }
    return traces;
}

}  // namespace kitfirmware
