// A simulated kit firmware behind a fake port: the program on the ATtiny85
// that the "Interface" and "Scope" pages talk to. It takes the command bytes
// and their value bytes, keeps port B's output and direction bits and the
// PWM value, and answers the reads and captures one byte at a time, paced
// by the port's byte time (ten bits at its baud rate): each reply byte
// arrives one byte time after the one before, the first one two byte times
// after the command (the command on the wire, then the reply).
#pragma once

#include "support/fakeport.h"

#include <cstdint>
#include <vector>

namespace testsupport {

class KitFirmwareSim final : public FakeDevice {
public:
    void OnByte(std::uint8_t byte, DeviceLine& line) override;

    // The firmware's state, as the commands left it.
    std::uint8_t portB = 0;
    std::uint8_t ddrB = 0;
    std::uint8_t pwm = 0;
    bool pwmReady = false;  // 0x12 seen

    // What the pins and inputs show: an input pin reads `pinInputs`, an
    // output pin what portB drives.
    std::uint8_t pinInputs = 0;
    std::uint8_t adc2 = 0;
    std::uint8_t adc3 = 0;
    // The capture replies; cut or padded with 0 to 361 and 362 bytes.
    std::vector<std::uint8_t> captureOne;
    std::vector<std::uint8_t> captureTwo;
    // A firmware that does not answer (no reply bytes at all).
    bool silent = false;

    // Every command with its value byte, if it takes one, in order.
    struct Command {
        std::uint8_t code;
        int value;  // -1 for none
        friend bool operator==(const Command&, const Command&) = default;
    };
    std::vector<Command> commands;
    std::vector<std::uint8_t> unknown;  // bytes that were no command

    // Nanoseconds a byte takes on the line at its baud rate.
    static std::uint64_t ByteTimeNs(const DeviceLine& line);

private:
    void Answer(const std::vector<std::uint8_t>& bytes, DeviceLine& line);
    int pending_ = -1;  // a command waiting for its value byte
};

}  // namespace testsupport
