/*
 * Drives one serial port and a millisecond clock for the kit tool. The free functions at the end
 * forward to a process-wide Rscom object, which a caller can swap with ReplaceCom. PortOpen puts a
 * port into state.port, and the byte and modem line calls then work on it; without one they do
 * nothing or return a fallback value. ClockInit sets the zero point that ClockElapsedMs counts
 * from.
 */
#include "RSCOM.h"

#include "platform/core/comnames.h"
#include "platform/core/unit.h"

namespace rscom {

PortText SplitPortText(const std::string& settings)
{
    PortText out;
    // The position counts from 1: in "COM3:19200,N,8,2" the colon is at position 5, which gives
    // "COM3" and "19200,N,8,2". The size test keeps short texts from being read past their end.
    const auto colonAt = [&](std::size_t position) { return settings.size() >= position && settings[position - 1] == ':'; };
    // Each test sees the whole text; a later match wins.
    if (colonAt(5)) out = {settings.substr(0, 4), settings.substr(5)};
    if (colonAt(6)) out = {std::string(platform::kDeviceNamespace) + settings.substr(0, 5), settings.substr(6)};
    if (colonAt(7)) out = {std::string(platform::kDeviceNamespace) + settings.substr(0, 6), settings.substr(7)};
    return out;
}

std::int32_t Rscom::PortOpen(const std::string& settings)
{
    // An Invalid handle left by a failed open is reset here too.
    if (state.portHandle != RscomState::Handle::None) PortClose();
    const PortText text = SplitPortText(settings);
    // The port provider knows the COM name: "\\.\COM12" is COM12.
    const auto com = platform::ParseComName(text.deviceName);
    state.port = com ? ports_.Open(com->name) : nullptr;
    state.portHandle = state.port ? RscomState::Handle::Open : RscomState::Handle::Invalid;

    std::int32_t result = 0;
    if (state.port) {
        // Settings that cannot be read leave the port's own, as the Windows
        // driver does; only a device that refuses them fails the open.
        const auto line = platform::ParseLineSettings(text.lineSettings);
        // The conditional covers the whole "or": unreadable settings count as 1 without
        // SetLineSettings being called. After a refusal the result is 0, but state.port stays set
        // until the next PortClose or PortOpen.
        result = !line || state.port->SetLineSettings(*line) ? 1 : 0;
        state.port->SetDtr(false);
        state.port->SetRts(false);
    }
    PortSetTimeouts(300);
    return result;
}

void Rscom::PortSetTimeouts(std::int32_t c)
{
    if (!state.port) return;
    const auto constant = static_cast<std::uint32_t>(c);
    // With c = 300, reading one byte gives up after 1 + 300 = 301 ms and writing one after 10 +
    // 300 = 310 ms.
    state.port->SetTimeouts({1, 1, constant, 10, constant});
}

void Rscom::PortClose()
{
    state.port.reset();
    state.portHandle = RscomState::Handle::None;
}

void Rscom::PortPutByte(std::int32_t b)
{
    if (!state.port) return;
    const auto byte = static_cast<std::uint8_t>(b & 0xFF);
    state.port->Write(&byte, 1);
}

std::int32_t Rscom::PortGetByte()
{
    if (!state.port) return -1;
    std::uint8_t byte = 0;
    // A received zero byte gives 0, so only -1 means that nothing came.
    return state.port->Read(&byte, 1) == 1 ? std::int32_t(byte) : -1;
}

void Rscom::PortPurge()
{
    if (state.port) state.port->Purge();
}

std::uint32_t Rscom::PortBytesWaiting()
{
    if (!state.port) return 0;
    return state.port->BytesWaiting().value_or(0);
}

void Rscom::PortSetDtr(std::int32_t on)
{
    if (state.port) state.port->SetDtr(on != 0);
}

void Rscom::PortSetRts(std::int32_t on)
{
    if (state.port) state.port->SetRts(on != 0);
}

void Rscom::PortSetTxd(std::int32_t on)
{
    if (state.port) state.port->SetBreak(on != 0);
}

std::int32_t Rscom::PortGetCts()
{
    // Neither on nor off when unknown: the displays then show neither.
    if (!state.port) return -1;
    const auto cts = state.port->GetCts();
    return cts ? (*cts ? 1 : 0) : -1;
}

void Rscom::ClockInit()
{
    // Nanoseconds to milliseconds: 1,500,000 ticks are 1.5 ms.
    state.msPerTick = 1e-6;
    state.clockStart = static_cast<std::int64_t>(clock_.NowNs());
}

double Rscom::ClockElapsedMs()
{
    const std::int64_t ticks = static_cast<std::int64_t>(clock_.NowNs()) - state.clockStart;
    return static_cast<double>(ticks) * state.msPerTick;
}

void Rscom::WaitMs(double ms)
{
    // Only the difference of two readings counts, so the wait does not depend on when ClockInit
    // ran, and zero or a negative ms returns at once. Time has to advance during Spin, or the loop
    // does not end.
    const double t0 = ClockElapsedMs();
    while (t0 + ms > ClockElapsedMs()) clock_.Spin();
}

namespace {
platform::UnitSlot<Rscom>& Slot()
{
    // Built on the first call; the lambda makes the default unit on the system ports and clock.
    static platform::UnitSlot<Rscom> slot(
        [] { return std::make_unique<Rscom>(platform::SystemPorts(), platform::ProcessClock()); });
    return slot;
}
}  // namespace

Rscom& Com() { return Slot().Get(); }

std::unique_ptr<Rscom> ReplaceCom(std::unique_ptr<Rscom> unit) { return Slot().Replace(std::move(unit)); }

}  // namespace rscom

using rscom::Com;

// Com() is looked up on each call, so a unit put in by ReplaceCom takes effect at once.
std::int32_t PortOpen(const std::string& settings) { return Com().PortOpen(settings); }
void PortSetTimeouts(std::int32_t c) { Com().PortSetTimeouts(c); }
void PortClose() { Com().PortClose(); }
void PortPutByte(std::int32_t b) { Com().PortPutByte(b); }
std::int32_t PortGetByte() { return Com().PortGetByte(); }
void PortPurge() { Com().PortPurge(); }
std::uint32_t PortBytesWaiting() { return Com().PortBytesWaiting(); }
void PortSetDtr(std::int32_t on) { Com().PortSetDtr(on); }
void PortSetRts(std::int32_t on) { Com().PortSetRts(on); }
void PortSetTxd(std::int32_t on) { Com().PortSetTxd(on); }
std::int32_t PortGetCts() { return Com().PortGetCts(); }
void ClockInit() { Com().ClockInit(); }
double ClockElapsedMs() { return Com().ClockElapsedMs(); }
void WaitMs(double ms) { Com().WaitMs(ms); }
