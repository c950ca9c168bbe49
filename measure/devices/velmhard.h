// The measurement program's hardware layer: one measurement interface at a
// time on a serial port or on USB, or simulated inputs when none is chosen.
//
// The routines are free functions on a process-wide unit object; tests put a
// fresh one in place with its own ports, clock, USB driver and library.
#pragma once

#include "measure/devices/devices.h"
#include "platform/core/commport.h"
#include "platform/core/mmtimer.h"
#include "platform/core/usb8ioadd.h"
#include "platform/core/vavuvevausb.h"

#include <cstdint>
#include <memory>
#include <string>

// Serial layer and timing.
// False when any step of the open fails; the port open before is closed anyway.
bool OpenSerialPort(const std::string& settings);
// Closes the port and returns to simulation. Harmless when nothing is open.
void CloseHardware();
// Spins on the millisecond timer; lets no window messages through.
void BusyWaitMs(std::uint32_t ms);
// Sends the low 8 bits, then pauses 2 ms. Nothing without a port.
void SendByte(std::int32_t value);
// 0 to 255, or -1 after 210 ms without a byte, or at once without a port.
std::int32_t ReceiveByte();
void StartStopwatch();
std::uint32_t StopwatchElapsed();
// Modem lines of the open port, for the hardware search; failures are ignored.
void SwitchRts(bool on);
void SwitchDtr(bool on);

// Device operations. Reads give negative values on failure.
std::int32_t GetHardwareType();
std::int32_t GetSerialPortNumber();
std::int32_t ReadAnalogIn(std::int32_t channel);
void WriteAnalogOut(std::int32_t channel, std::int32_t value);
void WriteOutputs(std::int32_t value);
std::int32_t GetLastOutputs();
std::int32_t ReadInputs();
// Sends only while a serial interface is in use.
void WriteControlPort(std::int32_t value);
// 0 = off (also when the reading failed), greater than 0 = on.
std::int32_t ReadStartButton();
std::int32_t ReadControlPort();

// USB devices. A VavuvEVA-USB set-up request that fails switches to
// simulation, except in SelectUsbDevice.
void UsbSetup(std::uint8_t a, std::uint8_t b);
// The start-up of the USB device type in use; nothing for the others.
void InitUsbDevice();
bool UsbDevicePresent(std::int32_t n);
// Also repeats the start-up of the USB device type in use when the card answers.
bool HygroCardPresent();
// The number of the chosen VavuvEVA-USB, as text.
std::string UsbDeviceNumberText();
// False when the device is absent, declined, or its set-up request failed;
// the device in use then stays in use, its USB device path included.
bool SelectUsbDevice(std::int32_t n);
bool SelectHygroCard();
// The VavuvEVA-USB number taken (0 to 254), 256 for the Hygro card, or -1.
std::int32_t SearchUsbHardware();

// Hardware search: the device type taken, 0 when nothing was.
std::int32_t SearchHardware();

namespace velmhard {

// One identification probe: its settings, preparation, command and replies.
struct ProbeRow;

// The unit's state. Nothing but the unit and its tests touch it.
struct HardwareState {
    // The serial handle: no port, the failed open's invalid handle, or a port.
    enum class Handle { None, Invalid, Open };
    Handle serialHandle = Handle::None;
    std::unique_ptr<platform::SerialPort> port;  // set while Handle::Open
    std::int32_t serialPortNumber = 0;
    std::int32_t hardwareType = hwNone;
    std::int32_t lastOutputs = 0;
    std::string usbDevicePath = "\\\\.\\VavuvEVAusb_1";
    std::int32_t usbErrorCount = 0;
    std::int32_t lastInputs = 0;
    std::int32_t lastAnalogA = 0;
    std::int32_t lastAnalogB = 0;
    std::uint32_t stopwatchStart = 0;
};

// The driver that finds no VavuvEVA-USB.
platform::VavuvEvaDriver& NoVavuvEvaDriver();

class VelmHard final : public Devices {
public:
    // `hygro` may be null: the Hygro card is then never present.
    VelmHard(platform::PortProvider& ports, platform::Clock& clock,
             platform::VavuvEvaDriver& usb = NoVavuvEvaDriver(), platform::Usb8IoAdd* hygro = nullptr)
        : ports_(ports), clock_(clock), usb_(usb), hygro_(hygro) {}

    bool OpenSerialPort(const std::string& settings);
    void BusyWaitMs(std::uint32_t ms);
    void SendByte(std::int32_t value);
    std::int32_t ReceiveByte();
    void SwitchRts(bool on);
    void SwitchDtr(bool on);
    std::int32_t GetSerialPortNumber() { return state.serialPortNumber; }

    std::int32_t GetHardwareType() override { return state.hardwareType; }
    std::int32_t ReadAnalogIn(std::int32_t channel) override;
    std::int32_t ReadInputs() override;
    std::int32_t GetLastOutputs() override { return state.lastOutputs; }
    void WriteOutputs(std::int32_t value) override;
    void WriteAnalogOut(std::int32_t channel, std::int32_t value) override;
    void WriteControlPort(std::int32_t value) override;
    std::int32_t ReadStartButton() override;
    std::int32_t ReadControlPort() override;
    void StartStopwatch() override { state.stopwatchStart = TimerMs(); }
    std::uint32_t StopwatchElapsed() override { return TimerMs() - state.stopwatchStart; }
    void CloseHardware() override;

    void UsbSetup(std::uint8_t a, std::uint8_t b);
    void InitUsbDevice();
    bool UsbDevicePresent(std::int32_t n);
    bool HygroCardPresent();
    std::string UsbDeviceNumberText();
    bool SelectUsbDevice(std::int32_t n);
    bool SelectHygroCard();
    std::int32_t SearchUsbHardware();

    std::int32_t SearchHardware();
    // The identification probes on COMn, each one row of the search's probe
    // table; true when they took a device.
    bool ProbeDl410(std::int32_t n);
    bool ProbeVavuvEvaFamily(std::int32_t n);
    bool ProbeCControl(std::int32_t n);
    bool ProbeZelle(std::int32_t n);
    bool ProbeCamface(std::int32_t n);
    bool ProbeMbad210(std::int32_t n);

    std::uint32_t TimerMs() { return clock_.NowMs(); }

    HardwareState state;

private:
    struct UsbReply {
        bool good;
        platform::VavuvEvaOut r;
    };
    struct Taken {
        bool accepted;
        bool asked;  // Ctrl was held and the user said Yes
    };
    std::int32_t SimulatedAnalogIn(std::int32_t channel);
    UsbReply UsbTransfer(std::uint8_t outputByte);
    bool CountBadUsbReply();
    std::int32_t HygroAnalogIn(std::int32_t channel);
    bool HygroPresenceCheck();
    Taken Confirm(const std::string& caption);
    // UsbSetup; true only when the request went through.
    bool UsbSetupTaken(std::uint8_t a, std::uint8_t b);
    bool RunProbe(const ProbeRow& probe, std::int32_t n);
    bool TakeDevice(std::int32_t type, const std::string& caption, bool rtsOn);

    platform::PortProvider& ports_;
    platform::Clock& clock_;
    platform::VavuvEvaDriver& usb_;
    platform::Usb8IoAdd* hygro_;
};

// The process-wide unit, on the system ports, the process clock, the
// VavuvEVA-USB device nodes and libusb8ioadd.so when it loads.
VelmHard& Hardware();
// Puts `unit` in place of the process-wide one and returns the one it replaces;
// nullptr goes back to a fresh unit on the system's devices and clock. Whatever
// was given the old unit as its Devices must be made again.
std::unique_ptr<VelmHard> ReplaceHardware(std::unique_ptr<VelmHard> unit);

// The serial time-outs every port of this layer runs with.
inline constexpr platform::CommTimeouts kSerialTimeouts{200, 10, 200, 10, 20};

// The device path of VavuvEVA-USB number n.
std::string UsbDevicePathOf(std::int32_t n);

}  // namespace velmhard
