/*
 * Decodes a command stream one byte at a time. OnByte completes the command waiting in pending_,
 * parks a new one that needs a value, or runs it at once. Reads go through Answer, which hands the
 * line each reply byte with its own delay.
 */
#include "kitfirmwaresim.h"

namespace testsupport {

namespace {

bool TakesValue(std::uint8_t code) { return code == 0x10 || code == 0x11 || code == 0x40; }

std::vector<std::uint8_t> Sized(std::vector<std::uint8_t> bytes, std::size_t count)
{
    bytes.resize(count, 0);
    return bytes;
}

}  // namespace

std::uint64_t KitFirmwareSim::ByteTimeNs(const DeviceLine& line)
{
    // A rate of 0 would divide by zero, so it counts as 9600, which gives 1041666 ns a byte.
    const std::uint32_t baud = line.Settings().baud ? line.Settings().baud : 9600;
    return 10ull * 1000000000ull / baud;
}

void KitFirmwareSim::Answer(const std::vector<std::uint8_t>& bytes, DeviceLine& line)
{
    if (silent) return;
    const std::uint64_t byteNs = ByteTimeNs(line);
    for (std::size_t i = 0; i < bytes.size(); ++i) line.Reply({bytes[i]}, (i + 2) * byteNs);
}

void KitFirmwareSim::OnByte(std::uint8_t byte, DeviceLine& line)
{
    // A value byte is taken before any decoding, so 0x10 0x20 stores 0x20 in portB and triggers no
    // read.
    if (pending_ >= 0) {
        const auto code = std::uint8_t(pending_);
        pending_ = -1;
        commands.push_back({code, byte});
        if (code == 0x10) portB = byte;
        else if (code == 0x11) ddrB = byte;
        else pwm = byte;
        return;
    }
    if (TakesValue(byte)) {
        pending_ = byte;
        return;
    }
    switch (byte) {
    case 0x12: pwmReady = true; break;
    // With ddrB 0x0F, portB 0x05 and pinInputs 0xA3 the reply is 0x05 | 0xA0 = 0xA5.
    case 0x20: Answer({std::uint8_t((portB & ddrB) | (pinInputs & ~ddrB))}, line); break;
    case 0x30: Answer({adc2}, line); break;
    case 0x31: Answer({adc3}, line); break;
    case 0x64: Answer(Sized(captureOne, 361), line); break;
    case 0x65: Answer(Sized(captureTwo, 362), line); break;
    default: unknown.push_back(byte); return;
    }
    commands.push_back({byte, -1});
}

}  // namespace testsupport
