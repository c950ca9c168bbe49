// Serial ports: the line settings, the communication time-outs and the port
// operations both programs use, with the meaning the Windows serial driver
// gives them. A PortProvider opens ports by their COM name; the system
// provider maps COM names to terminal devices (comnames.h), tests use fakes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class StopBits { One, OneAndHalf, Two };

struct LineSettings {
    std::uint32_t baud = 9600;
    char parity = 'N';  // N, E, O, M or S
    int dataBits = 8;   // 5 to 8
    StopBits stopBits = StopBits::One;
    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

// Reads the line settings from a mode text such as "9600,N,8,2", optionally
// preceded by a port name and a colon ("COM3:19200,N,8,1"). Fields left out
// keep their values from `base`. Returns nothing when the text cannot be read.
std::optional<LineSettings> ParseLineSettings(std::string_view text, const LineSettings& base = {});

// The five communication time-outs in milliseconds. A read of n bytes gives
// up after readTotalMultiplier * n + readTotalConstant ms, or when more than
// readInterval ms pass between two bytes; zero turns a limit off. Interval
// kMaxTimeout with both totals zero returns at once with what has arrived.
struct CommTimeouts {
    static constexpr std::uint32_t kMaxTimeout = 0xFFFFFFFFu;
    std::uint32_t readInterval = 0;
    std::uint32_t readTotalMultiplier = 0;
    std::uint32_t readTotalConstant = 0;
    std::uint32_t writeTotalMultiplier = 0;
    std::uint32_t writeTotalConstant = 0;
};

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // False when the device refuses the settings (the port keeps its old ones).
    virtual bool SetLineSettings(const LineSettings& settings) = 0;
    virtual bool SetTimeouts(const CommTimeouts& timeouts) = 0;

    // Bytes written within the write time-out.
    virtual std::size_t Write(const std::uint8_t* data, std::size_t count) = 0;
    // Bytes read within the read time-outs; received bytes are never dropped.
    virtual std::size_t Read(std::uint8_t* data, std::size_t count) = 0;

    // Modem lines and the break state; false when the device cannot switch them.
    virtual bool SetRts(bool on) = 0;
    virtual bool SetDtr(bool on) = 0;
    virtual bool SetBreak(bool on) = 0;
    // Nothing when the modem status cannot be read.
    virtual std::optional<bool> GetCts() = 0;

    // Discards the transmit queue, then the receive queue.
    virtual bool Purge() = 0;
    // Received bytes waiting to be read; nothing when the status cannot be read.
    virtual std::optional<std::uint32_t> BytesWaiting() = 0;
};

class PortProvider {
public:
    virtual ~PortProvider() = default;
    // Opens the port "COMn" exclusively; nullptr when it is unknown, missing,
    // not a terminal or in use.
    virtual std::unique_ptr<SerialPort> Open(std::string_view comName) = 0;
};

// Real terminal devices, named through the COM mapping.
PortProvider& SystemPorts();

}  // namespace platform
