#include "velmhard.h"

#include "platform/core/comnames.h"
#include "platform/core/rounding.h"
#include "platform/core/unit.h"

#include <cmath>
#include <numbers>

namespace velmhard {

namespace {

// How an interface answers an analog read.
enum class AnalogRule {
    PerChannel,       // sends base + channel, one reply
    FirstElseSecond,  // channel 1 sends a1, every other channel a2, one reply
    HighLow,          // channels 1 and 2 send a1 / a2, replies high then low; others 0
    Zelle,            // sends 7, then the channel number, one reply
    RsBox,            // the four-command sequence; channels 1 and 2 only
};

// The wire protocol of each serial interface, one row each.
struct InterfaceRow {
    std::int32_t type;
    AnalogRule analog;
    std::int32_t a1, a2;  // PerChannel: a1 is the base
    std::int32_t inputsCmd;   // -1: the inputs are analog channel 1 (MBAD210)
    std::int32_t outputsCmd;
    std::int32_t analogOut1, analogOut2;  // -1: none
};

constexpr InterfaceRow kInterfaces[] = {
    {hwVavuvEva, AnalogRule::FirstElseSecond, 60, 58, 211, 81, -1, -1},
    {hwSios, AnalogRule::PerChannel, 47, 0, 32, 16, 64, 65},
    {hwCControl, AnalogRule::PerChannel, 47, 0, 32, 16, 64, 65},
    {hwZelle, AnalogRule::Zelle, 7, 0, 12, 11, -1, -1},
    {hwRsBox, AnalogRule::RsBox, 176, 210, 211, 81, -1, -1},
    {hwCamface, AnalogRule::FirstElseSecond, 48, 50, 64, 72, 58, 60},
    {hwMbad210, AnalogRule::HighLow, 56, 57, -1, 64, -1, -1},
};

const InterfaceRow* SerialInterface(std::int32_t type)
{
    for (const auto& row : kInterfaces)
        if (row.type == type) return &row;
    return nullptr;
}

// The n of the port "COMn"; 0 for a name that is none.
std::int32_t PortNumberOf(const std::string& name) { return platform::ComPortNumber(name).value_or(0); }

}  // namespace

bool VelmHard::OpenSerialPort(const std::string& settings)
{
    CloseHardware();
    const auto colon = settings.find(':');
    const std::string name = colon == std::string::npos ? std::string() : settings.substr(0, colon);
    state.port = name.empty() ? nullptr : ports_.Open(name);
    state.serialHandle = state.port ? HardwareState::Handle::Open : HardwareState::Handle::Invalid;

    // Every failed step leaves the failed open's state: a port kept open
    // without its time-outs would block the next read for ever.
    const auto failed = [this] {
        state.port.reset();
        state.serialHandle = HardwareState::Handle::Invalid;
        return false;
    };
    const auto line = platform::ParseLineSettings(settings);
    if (!line) return failed();
    if (!state.port || !state.port->SetLineSettings(*line)) return failed();
    if (!state.port->SetTimeouts(kSerialTimeouts)) return failed();
    // A line that cannot be switched (a pseudo-terminal) is not an error.
    state.port->SetRts(false);
    state.port->SetDtr(true);
    state.serialPortNumber = PortNumberOf(name);
    return true;
}

void VelmHard::CloseHardware()
{
    state.port.reset();
    state.serialHandle = HardwareState::Handle::None;
    state.serialPortNumber = 0;
    state.hardwareType = hwNone;
}

void VelmHard::BusyWaitMs(std::uint32_t ms)
{
    // Against the time of the call, not the millisecond counter's last step:
    // the counter can step twice within little more than one millisecond.
    const std::uint64_t t0 = clock_.NowNs();
    const std::uint64_t span = std::uint64_t{ms} * 1000000u;
    while (clock_.NowNs() - t0 < span) clock_.Spin();
}

void VelmHard::SendByte(std::int32_t value)
{
    if (state.serialHandle == HardwareState::Handle::None) return;
    if (state.port) {
        const auto b = static_cast<std::uint8_t>(value & 0xFF);
        state.port->Write(&b, 1);
    }
    BusyWaitMs(2);
}

std::int32_t VelmHard::ReceiveByte()
{
    if (!state.port) return -1;
    std::uint8_t b = 0;
    return state.port->Read(&b, 1) == 1 ? std::int32_t(b) : -1;
}

void VelmHard::SwitchRts(bool on)
{
    if (state.port) state.port->SetRts(on);
}

void VelmHard::SwitchDtr(bool on)
{
    if (state.port) state.port->SetDtr(on);
}

std::int32_t VelmHard::SimulatedAnalogIn(std::int32_t channel)
{
    if (channel < 1 || channel > 4) return 0;
    const double t = double(TimerMs()) / 1000.0;
    const double f = 0.025 + 0.001 * double(channel - 1);
    return static_cast<std::int32_t>(platform::RoundHalfEven(127.0 * std::cos(2.0 * std::numbers::pi * f * t) + 127.0));
}

std::int32_t VelmHard::ReadAnalogIn(std::int32_t channel)
{
    if (state.hardwareType == hwNone) return SimulatedAnalogIn(channel);
    const InterfaceRow* row = SerialInterface(state.hardwareType);
    if (!row) return 0;  // the USB interfaces are not served by this layer
    switch (row->analog) {
    case AnalogRule::PerChannel:
        SendByte(row->a1 + channel);
        return ReceiveByte();
    case AnalogRule::FirstElseSecond:
        SendByte(channel == 1 ? row->a1 : row->a2);
        return ReceiveByte();
    case AnalogRule::Zelle:
        SendByte(row->a1);
        SendByte(channel);
        state.lastAnalogA = ReceiveByte();
        return state.lastAnalogA;
    case AnalogRule::HighLow: {
        if (channel != 1 && channel != 2) return 0;
        SendByte(channel == 1 ? row->a1 : row->a2);
        const std::int32_t high = ReceiveByte();
        const std::int32_t low = ReceiveByte();
        // A missing half is a failed reading, not a value built from -1.
        if (high < 0 || low < 0) return -1;
        return 256 * high + low;
    }
    case AnalogRule::RsBox:
        if (channel != 1 && channel != 2) return 0;
        SendByte(row->a1);
        BusyWaitMs(1);
        SendByte(row->a2);
        BusyWaitMs(1);
        ReceiveByte();
        SendByte(row->a2);
        BusyWaitMs(1);
        state.lastAnalogB = ReceiveByte();
        SendByte(row->a2);
        BusyWaitMs(1);
        state.lastAnalogA = ReceiveByte();
        return channel == 1 ? state.lastAnalogA : state.lastAnalogB;
    }
    return 0;
}

void VelmHard::WriteAnalogOut(std::int32_t channel, std::int32_t value)
{
    const InterfaceRow* row = SerialInterface(state.hardwareType);
    if (!row) return;
    std::int32_t command = -1;
    if (row->analog == AnalogRule::PerChannel && row->analogOut1 >= 0)
        command = 63 + channel;  // every channel number is passed through
    else if (channel == 1)
        command = row->analogOut1;
    else if (channel == 2)
        command = row->analogOut2;
    if (command < 0) return;
    SendByte(command);
    SendByte(value);
}

void VelmHard::WriteOutputs(std::int32_t value)
{
    if (const InterfaceRow* row = SerialInterface(state.hardwareType)) {
        SendByte(row->outputsCmd);
        // The cell takes its four outputs in the high half, the low half all set.
        SendByte(row->type == hwZelle ? (value & 15) * 16 + 15 : value);
    }
    state.lastOutputs = value;
}

std::int32_t VelmHard::ReadInputs()
{
    if (state.hardwareType == hwNone) return ReadAnalogIn(1);
    const InterfaceRow* row = SerialInterface(state.hardwareType);
    if (!row) return 127;
    if (row->inputsCmd < 0) return ReadAnalogIn(1);
    SendByte(row->inputsCmd);
    const std::int32_t reply = ReceiveByte();
    if (row->type != hwZelle) return reply;
    state.lastInputs = reply < 0 ? 0 : reply;
    return (state.lastInputs & 0xFF) >> 4;
}

void VelmHard::WriteControlPort(std::int32_t value)
{
    // Only to the serial interface in use, never to a port a search left open.
    if (!SerialInterface(state.hardwareType)) return;
    SendByte(14);
    SendByte(value < 0 ? 0 : value);
}

std::int32_t VelmHard::ReadStartButton()
{
    if (state.hardwareType == hwZelle) {
        SendByte(13);
        const std::int32_t reply = ReceiveByte();
        if (reply < 0) return 0;  // no answer is off, not pressed
        return reply > 1 ? 0 : 1 - reply;
    }
    const std::int32_t reading = ReadAnalogIn(1);
    return reading < 0 ? 0 : (reading & 128);
}

std::int32_t VelmHard::ReadControlPort()
{
    if (state.hardwareType == hwZelle) {
        SendByte(15);
        const std::int32_t reply = ReceiveByte();
        return reply < 0 ? 0 : reply;
    }
    const std::int32_t reading = ReadAnalogIn(1);
    return reading < 0 ? 0 : (reading & 128);
}

namespace {
platform::UnitSlot<VelmHard>& Slot()
{
    static platform::UnitSlot<VelmHard> slot(
        [] { return std::make_unique<VelmHard>(platform::SystemPorts(), platform::ProcessClock()); });
    return slot;
}
}  // namespace

VelmHard& Hardware() { return Slot().Get(); }

std::unique_ptr<VelmHard> ReplaceHardware(std::unique_ptr<VelmHard> unit) { return Slot().Replace(std::move(unit)); }

}  // namespace velmhard

using velmhard::Hardware;

bool OpenSerialPort(const std::string& settings) { return Hardware().OpenSerialPort(settings); }
void CloseHardware() { Hardware().CloseHardware(); }
void BusyWaitMs(std::uint32_t ms) { Hardware().BusyWaitMs(ms); }
void SendByte(std::int32_t value) { Hardware().SendByte(value); }
std::int32_t ReceiveByte() { return Hardware().ReceiveByte(); }
void StartStopwatch() { Hardware().StartStopwatch(); }
std::uint32_t StopwatchElapsed() { return Hardware().StopwatchElapsed(); }
void SwitchRts(bool on) { Hardware().SwitchRts(on); }
void SwitchDtr(bool on) { Hardware().SwitchDtr(on); }
std::int32_t GetHardwareType() { return Hardware().GetHardwareType(); }
std::int32_t GetSerialPortNumber() { return Hardware().GetSerialPortNumber(); }
std::int32_t ReadAnalogIn(std::int32_t channel) { return Hardware().ReadAnalogIn(channel); }
void WriteAnalogOut(std::int32_t channel, std::int32_t value) { Hardware().WriteAnalogOut(channel, value); }
void WriteOutputs(std::int32_t value) { Hardware().WriteOutputs(value); }
std::int32_t GetLastOutputs() { return Hardware().GetLastOutputs(); }
std::int32_t ReadInputs() { return Hardware().ReadInputs(); }
void WriteControlPort(std::int32_t value) { Hardware().WriteControlPort(value); }
std::int32_t ReadStartButton() { return Hardware().ReadStartButton(); }
std::int32_t ReadControlPort() { return Hardware().ReadControlPort(); }
