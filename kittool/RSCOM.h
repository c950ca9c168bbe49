// The kit tool's whole access to the hardware: one serial port at a time,
// single bytes, the modem lines and the TXD break state, and a clock that
// busy-waits fractions of a millisecond.
//
// The routines are free functions on a process-wide unit object; tests put a
// fresh one in place with their own port provider and clock.
#pragma once

#include "platform/core/commport.h"
#include "platform/core/mmtimer.h"

#include <cstdint>
#include <memory>
#include <string>

// Closes the open port, opens the one the text names ("COM3:9600,N,8,1",
// "COM12:115200,N,8,1") with DTR and RTS off and the time-outs for c = 300.
// 1 when the port opened and took the settings, also when they cannot be
// read (the port keeps its own); 0 when the port is missing, in use, the
// name cannot be found in the text, or the device refuses the settings.
std::int32_t PortOpen(const std::string& settings);
// Reads give up after 1 ms between bytes or 1 ms per byte + c; writes after
// 10 ms per byte + c. Nothing without a port.
void PortSetTimeouts(std::int32_t c);
// Harmless when nothing is open.
void PortClose();
// The low 8 bits; the outcome is not checked.
void PortPutByte(std::int32_t b);
// 0 to 255, or -1 on a time-out, an error or without a port.
std::int32_t PortGetByte();
// The transmit queue, then the receive queue.
void PortPurge();
// 0 when the status cannot be read.
std::uint32_t PortBytesWaiting();
// Non-zero sets the line (the break state for TXD), zero clears it.
void PortSetDtr(std::int32_t on);
void PortSetRts(std::int32_t on);
void PortSetTxd(std::int32_t on);
// 1 for CTS on, 0 for off, -1 when the modem status cannot be read.
std::int32_t PortGetCts();
void ClockInit();
double ClockElapsedMs();
// Spins at least `ms`; lets no window messages through.
void WaitMs(double ms);

namespace rscom {

struct RscomState {
    // The handle: no port, a failed open's invalid handle, or a port.
    enum class Handle { None, Invalid, Open };
    Handle portHandle = Handle::None;
    std::unique_ptr<platform::SerialPort> port;  // set while Handle::Open
    double msPerTick = 1e-6;                     // the clock counts nanoseconds
    std::int64_t clockStart = 0;
};

class Rscom {
public:
    Rscom(platform::PortProvider& ports, platform::Clock& clock) : ports_(ports), clock_(clock) {}

    std::int32_t PortOpen(const std::string& settings);
    void PortSetTimeouts(std::int32_t c);
    void PortClose();
    void PortPutByte(std::int32_t b);
    std::int32_t PortGetByte();
    void PortPurge();
    std::uint32_t PortBytesWaiting();
    void PortSetDtr(std::int32_t on);
    void PortSetRts(std::int32_t on);
    void PortSetTxd(std::int32_t on);
    std::int32_t PortGetCts();
    void ClockInit();
    double ClockElapsedMs();
    void WaitMs(double ms);

    RscomState state;

private:
    platform::PortProvider& ports_;
    platform::Clock& clock_;
};

// The process-wide unit, on the system ports and the process clock.
Rscom& Com();
// Puts `unit` in place of the process-wide one and returns the one it
// replaces; nullptr goes back to a fresh unit on the system ports and clock.
std::unique_ptr<Rscom> ReplaceCom(std::unique_ptr<Rscom> unit);

// Where the ":" stands decides the device name: "COM3:..." opens "COM3",
// "COM12:..." opens "\\.\COM12". Empty name when neither fits.
struct PortText {
    std::string deviceName;
    std::string lineSettings;
};
PortText SplitPortText(const std::string& settings);

}  // namespace rscom
