#include "velmhard.h"

#include "platform/core/comnames.h"
#include "platform/core/confirmation.h"
#include "platform/core/rounding.h"
#include "platform/core/unit.h"

#include <cmath>
#include <numbers>

namespace velmhard {

namespace {

// How an interface answers an analog read.
enum class AnalogRule {
    Simulation,          // no hardware: the slow cosines
    PerChannel,          // sends a1 + channel, one reply
    FirstElseSecond,     // channel 1 sends a1, every other channel a2, one reply
    CommandThenChannel,  // sends a1, then the channel number, one reply kept as A
    HighLow,             // channels 1 and 2 send a1 / a2, replies high then low; others 0
    RsBox,               // a1, then a2 three times; channels 1 and 2 only
    UsbTransfer,         // the VavuvEVA-USB transfer; channels 1 and 2, others 0
    HygroCard,           // one conversion of the card's four inputs
};

enum class InputsRule {
    Reply,         // sends the command, the reply as read
    HighNibble,    // the reply's high four bits, a time-out kept as 0
    AnalogOne,     // the reading of analog channel 1
    UsbTransfer,   // input byte of the VavuvEVA-USB transfer
    HygroPort,     // the complement of the card's port byte
};

enum class OutputsRule {
    None,
    Plain,         // the command, then the value's low byte
    HighNibble,    // the command, then (value & 15) * 16 + 15: four outputs in the high half
    UsbTransfer,   // a VavuvEVA-USB transfer carrying the value
    HygroPort,     // the card's port byte
};

constexpr std::int32_t kNone = -1;

// One byte's full scale of 5 V.
constexpr InputPairFacts kFiveVolts{.scale = "0;1;2;3;4;5", .max = 255, .volts = 5.0};

// The wire protocol of each interface and what the window and the recorders
// take from it, one row each.
struct InterfaceRow {
    std::int32_t type;
    AnalogRule analog;
    std::int32_t a1 = 0, a2 = 0;
    InputsRule inputs;
    std::int32_t inputsCmd = kNone;
    OutputsRule outputs;
    std::int32_t outputsCmd = kNone;
    std::int32_t analogOutBase = kNone;                   // sends base + channel for every channel; kNone: the pair
    std::int32_t analogOut1 = kNone, analogOut2 = kNone;  // kNone: none
    std::int32_t controlPortCmd = kNone;                  // kNone: no control port
    std::int32_t startQueryCmd = kNone;                   // reply r: 1 - r; kNone: bit 7 of analog channel 1
    std::int32_t controlQueryCmd = kNone;                 // reply r as read; kNone: bit 7 of analog channel 1
    DeviceFacts facts = {.ab = kFiveVolts, .cd = kFiveVolts, .countsPerVolt = 51.0};
};

constexpr InterfaceRow kInterfaces[] = {
    {.type = hwNone, .analog = AnalogRule::Simulation, .inputs = InputsRule::AnalogOne, .outputs = OutputsRule::None},
    {.type = hwVavuvEva, .analog = AnalogRule::FirstElseSecond, .a1 = 60, .a2 = 58,
     .inputs = InputsRule::Reply, .inputsCmd = 211, .outputs = OutputsRule::Plain, .outputsCmd = 81,
     .controlPortCmd = 14},
    {.type = hwSios, .analog = AnalogRule::PerChannel, .a1 = 47,
     .inputs = InputsRule::Reply, .inputsCmd = 32, .outputs = OutputsRule::Plain, .outputsCmd = 16,
     .analogOutBase = 63, .controlPortCmd = 14},
    {.type = hwCControl, .analog = AnalogRule::PerChannel, .a1 = 47,
     .inputs = InputsRule::Reply, .inputsCmd = 32, .outputs = OutputsRule::Plain, .outputsCmd = 16,
     .analogOutBase = 63, .controlPortCmd = 14},
    // Inputs up to 2.5 V give the full byte.
    {.type = hwZelle, .analog = AnalogRule::CommandThenChannel, .a1 = 7,
     .inputs = InputsRule::HighNibble, .inputsCmd = 12, .outputs = OutputsRule::HighNibble, .outputsCmd = 11,
     .controlPortCmd = 14, .startQueryCmd = 13, .controlQueryCmd = 15,
     .facts = {.ab = {.scale = "0;0,5;1;1,5;2;2,5", .max = 255, .volts = 2.5},
               .cd = {.scale = "0;0,5;1;1,5;2;2,5", .max = 255, .volts = 2.5},
               .countsPerVolt = 102.0}},
    {.type = hwRsBox, .analog = AnalogRule::RsBox, .a1 = 176, .a2 = 210,
     .inputs = InputsRule::Reply, .inputsCmd = 211, .outputs = OutputsRule::Plain, .outputsCmd = 81,
     .controlPortCmd = 14},
    {.type = hwCamface, .analog = AnalogRule::FirstElseSecond, .a1 = 48, .a2 = 50,
     .inputs = InputsRule::Reply, .inputsCmd = 64, .outputs = OutputsRule::Plain, .outputsCmd = 72,
     .analogOut1 = 58, .analogOut2 = 60, .controlPortCmd = 14},
    // The USB interfaces have no control port; nothing goes to a serial port
    // an earlier search left open.
    {.type = hwVavuvEvaUsb, .analog = AnalogRule::UsbTransfer, .inputs = InputsRule::UsbTransfer,
     .outputs = OutputsRule::UsbTransfer},
    {.type = hwHygroUsb, .analog = AnalogRule::HygroCard, .inputs = InputsRule::HygroPort,
     .outputs = OutputsRule::HygroPort},
    // Readings up to 1023 make 10 V on inputs A and B.
    {.type = hwMbad210, .analog = AnalogRule::HighLow, .a1 = 56, .a2 = 57,
     .inputs = InputsRule::AnalogOne, .outputs = OutputsRule::Plain, .outputsCmd = 64,
     .controlPortCmd = 14,
     .facts = {.ab = {.scale = "0;2;4;6;8;10", .max = 1024, .volts = 10.0}, .cd = kFiveVolts,
               .countsPerVolt = 102.3}},
};

const InterfaceRow* Interface(std::int32_t type)
{
    for (const auto& row : kInterfaces)
        if (row.type == type) return &row;
    return nullptr;
}

constexpr const char* kUsbPathPrefix = "\\\\.\\VavuvEVAusb_";
constexpr std::int32_t kUsbErrorLimit = 10;
constexpr std::uint8_t kUsbGoodReply = 0x42;  // 'B'
constexpr std::uint32_t kHygroConverter = 0x90;

// The USB scan's result for the Hygro card (device numbers are 0 to 254).
constexpr std::int32_t kHygroFound = 256;
constexpr const char* kConfirmText = "\xDC" "bernehmen?";

class AbsentDriver final : public platform::VavuvEvaDriver {
public:
    std::unique_ptr<platform::VavuvEvaDevice> Open(const std::string&) override { return nullptr; }
};

// The n of the port "COMn"; 0 for a name that is none.
std::int32_t PortNumberOf(const std::string& name) { return platform::ComPortNumber(name).value_or(0); }

}  // namespace

DeviceFacts FactsOf(std::int32_t hardwareType)
{
    const InterfaceRow* row = Interface(hardwareType);
    return row ? row->facts : Interface(hwNone)->facts;
}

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
    const InterfaceRow* row = Interface(state.hardwareType);
    if (!row) return 0;
    switch (row->analog) {
    case AnalogRule::Simulation: return SimulatedAnalogIn(channel);
    case AnalogRule::PerChannel:
        SendByte(row->a1 + channel);
        return ReceiveByte();
    case AnalogRule::FirstElseSecond:
        SendByte(channel == 1 ? row->a1 : row->a2);
        return ReceiveByte();
    case AnalogRule::CommandThenChannel:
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
    case AnalogRule::UsbTransfer: {
        const UsbReply reply = UsbTransfer(static_cast<std::uint8_t>(state.lastOutputs & 0xFF));
        if (reply.good) {
            const auto& r = reply.r;
            // The low bits of both channels share byte 4; channel B's are
            // taken by a division by 15, as the interface's own software does.
            state.lastAnalogA = ((r[4] & 15) + 4 * r[2] + 1) >> 2;
            state.lastAnalogB = (r[4] / 15 + 4 * r[3] + 1) >> 2;
        } else if (CountBadUsbReply()) {
            return -1;
        }
        return channel == 1 ? state.lastAnalogA : channel == 2 ? state.lastAnalogB : 0;
    }
    case AnalogRule::HygroCard: return HygroAnalogIn(channel);
    }
    return 0;
}

void VelmHard::WriteAnalogOut(std::int32_t channel, std::int32_t value)
{
    const InterfaceRow* row = Interface(state.hardwareType);
    if (!row) return;
    std::int32_t command = kNone;
    if (row->analogOutBase != kNone)
        command = row->analogOutBase + channel;  // every channel number is passed through
    else if (channel == 1)
        command = row->analogOut1;
    else if (channel == 2)
        command = row->analogOut2;
    if (command == kNone) return;
    SendByte(command);
    SendByte(value);
}

void VelmHard::WriteOutputs(std::int32_t value)
{
    if (const InterfaceRow* row = Interface(state.hardwareType)) {
        switch (row->outputs) {
        case OutputsRule::None: break;
        case OutputsRule::Plain:
            SendByte(row->outputsCmd);
            SendByte(value);
            break;
        case OutputsRule::HighNibble:
            SendByte(row->outputsCmd);
            SendByte((value & 15) * 16 + 15);
            break;
        case OutputsRule::UsbTransfer: UsbTransfer(static_cast<std::uint8_t>(value & 0xFF)); break;
        case OutputsRule::HygroPort:
            if (hygro_) hygro_->PB_ReadByte(0, std::uint32_t(value & 0xFF));
            break;
        }
    }
    state.lastOutputs = value;
}

std::int32_t VelmHard::ReadInputs()
{
    const InterfaceRow* row = Interface(state.hardwareType);
    if (!row) return 127;
    switch (row->inputs) {
    case InputsRule::AnalogOne: return ReadAnalogIn(1);
    case InputsRule::Reply:
        SendByte(row->inputsCmd);
        return ReceiveByte();
    case InputsRule::HighNibble: {
        SendByte(row->inputsCmd);
        const std::int32_t reply = ReceiveByte();
        state.lastInputs = reply < 0 ? 0 : reply;
        return (state.lastInputs & 0xFF) >> 4;
    }
    case InputsRule::UsbTransfer: {
        const UsbReply reply = UsbTransfer(static_cast<std::uint8_t>(state.lastOutputs & 0xFF));
        if (reply.good) {
            state.usbErrorCount = 0;
            state.lastInputs = reply.r[1];
        } else if (CountBadUsbReply()) {
            return -1;
        }
        return state.lastInputs;
    }
    case InputsRule::HygroPort:
        // Every input read writes the kept output byte again.
        if (!hygro_) return -1;
        return std::int32_t(~hygro_->PB_ReadByte(0, std::uint32_t(state.lastOutputs & 0xFF)) & 0xFFu);
    }
    return 127;
}

void VelmHard::WriteControlPort(std::int32_t value)
{
    const InterfaceRow* row = Interface(state.hardwareType);
    if (!row || row->controlPortCmd == kNone) return;
    SendByte(row->controlPortCmd);
    SendByte(value < 0 ? 0 : value);
}

std::int32_t VelmHard::ReadStartButton()
{
    const InterfaceRow* row = Interface(state.hardwareType);
    if (row && row->startQueryCmd != kNone) {
        SendByte(row->startQueryCmd);
        const std::int32_t reply = ReceiveByte();
        if (reply < 0) return 0;  // no answer is off, not pressed
        return reply > 1 ? 0 : 1 - reply;
    }
    const std::int32_t reading = ReadAnalogIn(1);
    return reading < 0 ? 0 : (reading & 128);
}

std::int32_t VelmHard::ReadControlPort()
{
    const InterfaceRow* row = Interface(state.hardwareType);
    if (row && row->controlQueryCmd != kNone) {
        SendByte(row->controlQueryCmd);
        const std::int32_t reply = ReceiveByte();
        return reply < 0 ? 0 : reply;
    }
    const std::int32_t reading = ReadAnalogIn(1);
    return reading < 0 ? 0 : (reading & 128);
}

// USB devices.

VelmHard::UsbReply VelmHard::UsbTransfer(std::uint8_t outputByte)
{
    UsbReply reply{false, {}};
    // No handle is kept: every transfer opens and closes the device.
    auto device = usb_.Open(state.usbDevicePath);
    if (!device) return reply;
    const bool through = device->Request(platform::kVavuvEvaTransferCode, {0x06, outputByte, 0, 0}, reply.r);
    reply.good = through && reply.r[0] == kUsbGoodReply;
    return reply;
}

bool VelmHard::CountBadUsbReply()
{
    if (++state.usbErrorCount <= kUsbErrorLimit) return false;
    state.usbErrorCount = 0;
    return true;
}

std::int32_t VelmHard::HygroAnalogIn(std::int32_t channel)
{
    if (!hygro_) return -1;
    if (channel < 1 || channel > 4) return 0;
    if (hygro_->GetDeviceError(0) != platform::UsbNoError) return -1;
    // The converter's control byte: analog output on, auto-increment, four
    // single-ended inputs from input 0; the second byte sets the output to 0.
    const std::uint8_t control[2] = {0x44, 0x00};
    hygro_->I2C_WriteBlock(0, kHygroConverter, control, 2);
    std::uint8_t buffer[5] = {};  // the previous conversion, then inputs 1 to 4
    hygro_->I2C_ReadBlock(0, kHygroConverter, buffer, 5);
    const std::int32_t value = buffer[channel];
    if (hygro_->GetDeviceError(0) != platform::UsbNoError) return -1;
    return value;
}

bool VelmHard::HygroPresenceCheck()
{
    if (!hygro_) return false;
    hygro_->OpenDevice(0, "EZUSB", 0, 0);
    return hygro_->GetDeviceError(0) == platform::UsbNoError;
}

VelmHard::Taken VelmHard::Confirm(const std::string& caption)
{
    platform::DeviceConfirmation& confirmation = platform::ProcessConfirmation();
    if (!confirmation.CtrlHeld()) return {true, false};
    const bool yes = confirmation.AskYesNo(kConfirmText, caption);
    return {yes, yes};
}

void VelmHard::UsbSetup(std::uint8_t a, std::uint8_t b) { UsbSetupTaken(a, b); }

bool VelmHard::UsbSetupTaken(std::uint8_t a, std::uint8_t b)
{
    BusyWaitMs(10);
    auto device = usb_.Open(state.usbDevicePath);
    if (!device) return false;
    platform::VavuvEvaOut out{};
    const bool through = device->Request(platform::kVavuvEvaSetupCode, {0x17, a, b, 0}, out);
    if (!through) state.hardwareType = hwNone;
    device.reset();
    BusyWaitMs(10);
    return through;
}

void VelmHard::InitUsbDevice()
{
    if (state.hardwareType == hwVavuvEvaUsb) UsbSetup(0x34, 0x80);
    else if (state.hardwareType == hwHygroUsb && hygro_) hygro_->SetDeviceEnabled(0, platform::UsbEnableValue);
}

bool VelmHard::UsbDevicePresent(std::int32_t n) { return usb_.Open(UsbDevicePathOf(n)) != nullptr; }

bool VelmHard::HygroCardPresent()
{
    if (!HygroPresenceCheck()) return false;
    InitUsbDevice();
    return true;
}

std::string VelmHard::UsbDeviceNumberText()
{
    const auto underscore = state.usbDevicePath.find('_');
    if (underscore == std::string::npos) return {};
    return state.usbDevicePath.substr(underscore + 1, 3);
}

bool VelmHard::SelectUsbDevice(std::int32_t n)
{
    const std::string path = UsbDevicePathOf(n);
    if (!usb_.Open(path)) return false;
    if (!Confirm("VavuvEVA-USB#" + std::to_string(n)).accepted) return false;
    // The device in use stays until the new one has taken its set-up: a
    // choice that fails must not send the outputs to a device nobody chose.
    const std::string previousPath = state.usbDevicePath;
    const std::int32_t previousType = state.hardwareType;
    state.usbDevicePath = path;
    state.hardwareType = hwVavuvEvaUsb;
    // The device's start-up; it may have gone while the user was asked.
    if (UsbSetupTaken(0x34, 0x80)) return true;
    state.usbDevicePath = previousPath;
    state.hardwareType = previousType;
    return false;
}

bool VelmHard::SelectHygroCard()
{
    if (!HygroPresenceCheck()) return false;
    if (!Confirm("Hygro-Karte-USB").accepted) return false;
    state.hardwareType = hwHygroUsb;
    InitUsbDevice();
    return true;
}

std::int32_t VelmHard::SearchUsbHardware()
{
    for (std::int32_t n = 0; n < 255 && state.hardwareType == hwNone; ++n) {
        state.usbDevicePath = UsbDevicePathOf(n);
        if (!usb_.Open(state.usbDevicePath)) continue;
        if (!Confirm("VavuvEVA-USB#" + std::to_string(n)).accepted) continue;
        state.hardwareType = hwVavuvEvaUsb;
        InitUsbDevice();
        // A failed set-up request left simulation: the device counts as not found.
        if (state.hardwareType == hwVavuvEvaUsb) return n;
    }
    if (HygroPresenceCheck() && Confirm("Hygro-Karte-USB").accepted) {
        state.hardwareType = hwHygroUsb;
        InitUsbDevice();
        return kHygroFound;
    }
    return -1;
}

// Hardware search.

namespace {

enum class Preparation {
    ZeroBytes,  // eleven bytes 00h, then 10 ms
    DtrPulse,   // DTR off, 100 ms, DTR on
};

struct ProbeAnswer {
    std::int32_t first, last;  // accepted replies
    std::int32_t type;
    const char* caption;  // the port number follows
};

constexpr ProbeAnswer kNoAnswer{kNone, kNone, hwNone, nullptr};
constexpr std::int32_t kRsBoxCheckCmd = 211;

}  // namespace

struct ProbeRow {
    const char* settings;  // after "COM" + n
    Preparation preparation;
    std::int32_t command;
    ProbeAnswer answers[3];
    bool rtsOnAcceptance = false;  // RTS on, before or after the outputs by the Ctrl path
    bool rsboxCheck = false;       // a wrong or declined reply leads to the RSBOX check
};

namespace {

// The identification probes, in the order the search tries them on each port.
constexpr ProbeRow kProbes[] = {
    // ProbeDl410
    {.settings = ":9600,N,8,2", .preparation = Preparation::ZeroBytes, .command = 12,
     .answers = {{240, 240, hwZelle, "DL410 (Zelle) an COM"}, kNoAnswer, kNoAnswer}, .rtsOnAcceptance = true},
    // ProbeVavuvEvaFamily
    {.settings = ":19200,N,8,2", .preparation = Preparation::ZeroBytes, .command = 1,
     .answers = {{10, 10, hwSios, "SIOS an COM"},
                 {20, 20, hwCControl, "CControl an COM"},
                 {200, 209, hwVavuvEva, "VavuvEVA an COM"}},
     .rsboxCheck = true},
    // ProbeCControl
    {.settings = ":9600,N,8,2", .preparation = Preparation::ZeroBytes, .command = 1,
     .answers = {{20, 20, hwCControl, "CCONTROL an COM"}, kNoAnswer, kNoAnswer}},
    // ProbeZelle
    {.settings = ":9600,N,8,2", .preparation = Preparation::ZeroBytes, .command = 13,
     .answers = {{1, 1, hwZelle, "Zelle an COM"}, kNoAnswer, kNoAnswer}},
    // ProbeCamface
    {.settings = ":19200,N,8,2", .preparation = Preparation::ZeroBytes, .command = 13,
     .answers = {{33, 33, hwCamface, "CAMFACE an COM"}, kNoAnswer, kNoAnswer}},
    // ProbeMbad210
    {.settings = ":38400,N,8,2", .preparation = Preparation::DtrPulse, .command = 1,
     .answers = {{100, 100, hwMbad210, "MBAD210 an COM"}, kNoAnswer, kNoAnswer}, .rtsOnAcceptance = true},
};

}  // namespace

bool VelmHard::TakeDevice(std::int32_t type, const std::string& caption, bool rtsOn)
{
    const Taken taken = Confirm(caption);
    if (!taken.accepted) return false;
    if (rtsOn && !taken.asked) SwitchRts(true);
    state.hardwareType = type;
    WriteOutputs(0);
    if (rtsOn && taken.asked) SwitchRts(true);
    return true;
}

bool VelmHard::RunProbe(const ProbeRow& probe, std::int32_t n)
{
    const std::string port = std::to_string(n);
    if (!OpenSerialPort("COM" + port + probe.settings)) return false;
    if (probe.preparation == Preparation::ZeroBytes) {
        for (int i = 0; i < 11; ++i) SendByte(0);
        BusyWaitMs(10);
    } else {
        SwitchDtr(false);
        BusyWaitMs(100);
        SwitchDtr(true);
    }
    SendByte(probe.command);
    const std::int32_t reply = ReceiveByte();
    for (const ProbeAnswer& answer : probe.answers) {
        if (answer.caption && reply >= answer.first && reply <= answer.last) {
            if (TakeDevice(answer.type, answer.caption + port, probe.rtsOnAcceptance)) return true;
            break;
        }
    }
    if (!probe.rsboxCheck) return false;
    SendByte(kRsBoxCheckCmd);
    if (ReceiveByte() <= 0) return false;
    return TakeDevice(hwRsBox, "RSBOX an COM" + port, false);
}

bool VelmHard::ProbeDl410(std::int32_t n) { return RunProbe(kProbes[0], n); }
bool VelmHard::ProbeVavuvEvaFamily(std::int32_t n) { return RunProbe(kProbes[1], n); }
bool VelmHard::ProbeCControl(std::int32_t n) { return RunProbe(kProbes[2], n); }
bool VelmHard::ProbeZelle(std::int32_t n) { return RunProbe(kProbes[3], n); }
bool VelmHard::ProbeCamface(std::int32_t n) { return RunProbe(kProbes[4], n); }
bool VelmHard::ProbeMbad210(std::int32_t n) { return RunProbe(kProbes[5], n); }

std::int32_t VelmHard::SearchHardware()
{
    // From simulation, as every probe's open does anyway: a VavuvEVA-USB in
    // use is then found again.
    CloseHardware();
    const std::int32_t rc = SearchUsbHardware();
    if (rc >= 0) return state.hardwareType;
    for (std::int32_t n = 1; n <= 20; ++n)
        for (const ProbeRow& probe : kProbes)
            if (RunProbe(probe, n)) return state.hardwareType;
    return hwNone;
}

std::string UsbDevicePathOf(std::int32_t n) { return kUsbPathPrefix + std::to_string(n); }

platform::VavuvEvaDriver& NoVavuvEvaDriver()
{
    static AbsentDriver driver;
    return driver;
}

namespace {
platform::UnitSlot<VelmHard>& Slot()
{
    static platform::UnitSlot<VelmHard> slot(
        [] {
            return std::make_unique<VelmHard>(platform::SystemPorts(), platform::ProcessClock(),
                                              platform::SystemVavuvEvaDriver(), platform::SystemUsb8IoAdd());
        });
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
void UsbSetup(std::uint8_t a, std::uint8_t b) { Hardware().UsbSetup(a, b); }
void InitUsbDevice() { Hardware().InitUsbDevice(); }
bool UsbDevicePresent(std::int32_t n) { return Hardware().UsbDevicePresent(n); }
bool HygroCardPresent() { return Hardware().HygroCardPresent(); }
std::string UsbDeviceNumberText() { return Hardware().UsbDeviceNumberText(); }
bool SelectUsbDevice(std::int32_t n) { return Hardware().SelectUsbDevice(n); }
bool SelectHygroCard() { return Hardware().SelectHygroCard(); }
std::int32_t SearchUsbHardware() { return Hardware().SearchUsbHardware(); }
std::int32_t SearchHardware() { return Hardware().SearchHardware(); }
