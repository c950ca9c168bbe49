// The kit firmware's commands, as the "Interface" and "Scope" pages use them:
// single bytes through the serial layer, the waits the firmware is given
// after each byte, the reply lengths, and what the pages make of the replies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kitfirmware {

// The command bytes; the value byte that follows some of them is given with
// the routine that sends it.
enum Command : std::uint8_t {
    kSetPortB = 0x10,     // + the output bits
    kSetDdrB = 0x11,      // + the direction bits, 1 = output
    kInitPwm = 0x12,
    kReadPinB = 0x20,     // reply: one byte, the input pins
    kReadAdc2 = 0x30,     // reply: one byte, 0 to 255 for 0 to 5 V
    kReadAdc3 = 0x31,
    kSetPwm = 0x40,       // + the PWM value on B0
    kCaptureOne = 0x64,   // reply: kCaptureOneBytes samples
    kCaptureTwo = 0x65,   // reply: kCaptureTwoBytes samples, channel A first, alternating
};
inline constexpr int kCaptureOneBytes = 361;
inline constexpr int kCaptureTwoBytes = 362;

// The waits in milliseconds after the bytes that are sent.
inline constexpr double kByteWaitMs = 5;
inline constexpr double kInitPwmWaitMs = 10;
inline constexpr double kAdcWaitMs = 2;
inline constexpr double kCaptureOneWaitMs = 200;
inline constexpr double kCaptureTwoWaitMs = 120;

// The port B pins the pages offer, in the order of their check boxes, and
// their bits in the output, direction and input bytes.
inline constexpr std::uint8_t kPinBits[] = {1, 8, 16};  // PB0, PB3, PB4
// The byte of three check boxes, PB0 first.
std::int32_t PinByte(bool pb0, bool pb3, bool pb4);
// Whether pin `index` (0 to 2, as in kPinBits) is set in `byte`.
bool PinSet(std::int32_t byte, int index);

// The direction boxes: the direction byte, then the output byte.
void SendDirectionFirst(std::int32_t ddrB, std::int32_t portB);
// The output boxes: the output byte, then the direction byte.
void SendOutputFirst(std::int32_t portB, std::int32_t ddrB);
void SendPwm(std::int32_t value);
void SendInitPwm();

// One poll of the inputs; a reply that does not come counts as 0.
struct Inputs {
    std::int32_t pinB = 0;
    std::int32_t adc2 = 0;
    std::int32_t adc3 = 0;
};
Inputs ReadInputs();
// An analog reply as the page shows it: r x 5 / 255 cut, not rounded, to
// two decimals, in its shortest form with `separator`, after a blank and
// before " V": 128 gives " 2,5 V" with a comma.
std::string VoltageText(std::int32_t reply, char separator);

// A capture as the lines to draw: each trace from its first point through
// the others, on the plot's 256 rows (a sample 255 at y = 1, 0 at y = 256).
struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
using Trace = std::vector<Point>;
// 361 samples at x = 1 to 361; a missing sample (-1) lies at y = 257.
Trace CaptureOneChannel();
// Channel A from the odd samples, channel B from the even ones, each sample
// at the x of its number in the reply, except that both traces begin at
// x = 1; a missing sample counts as 255.
std::vector<Trace> CaptureTwoChannels();

}  // namespace kitfirmware
