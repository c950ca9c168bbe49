// Devices that fail, end to end on pseudo-terminals and the real termios code
// and clock: one that hangs up in the middle of a read, one that says
// nothing, one that babbles without pause, one that answers late. Every call
// must end within the time-outs its reads and waits allow, none may spin on
// a dead line, and the measurement window must fall back to simulation when
// a read fails. Each test prints the worst blocking time it measured.
#include "kittool/kitfixture.h"
#include "kittool/kitterminal.h"
#include "measure/controls/Counter.h"
#include "measure/controls/DefAmm.h"
#include "measure/devices/velmhard.h"
#include "measure/velmora.h"
#include "platform/core/termiosport.h"
#include "support/envguard.h"
#include "support/ptydevice.h"
#include "support/qtapp.h"
#include "support/siminterfaces.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using testsupport::SimInterface;
using testsupport::SimKind;

namespace {

enum class Fault { HangUp, Silent, Babble, Late };

const char* Name(Fault f)
{
    switch (f) {
    case Fault::HangUp: return "hang-up";
    case Fault::Silent: return "silent";
    case Fault::Babble: return "babbling";
    case Fault::Late: return "late";
    }
    return "?";
}

// Wall and processor time of the calling thread around one call.
struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
};

double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

template <typename F>
Timing Measure(F&& call)
{
    const auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = ThreadCpuMs();
    call();
    Timing t;
    t.cpuMs = ThreadCpuMs() - cpu0;
    t.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return t;
}

void Report(const char* what, Fault f, const Timing& worst, double boundMs)
{
    std::printf("device fault | %-24s | %-8s | worst %7.1f ms | bound %5.0f ms | cpu %6.1f ms\n", what, Name(f),
                worst.wallMs, boundMs, worst.cpuMs);
}

// Room above a bound for a loaded machine: a hang or a wait for a time-out
// that should not have been waited for is far beyond it.
constexpr double kLoadRoomMs = 1500;

// A SIOS on the far side of a pty, misbehaving as `fault` says. The hang-up
// comes while the program's read waits for an answer that does not come.
struct FaultyDevice {
    explicit FaultyDevice(Fault f)
    {
        sios = std::make_shared<SimInterface>(SimKind::Sios);
        sios->analog = {10, 20, 30, 40};
        sios->inputs = 0x5A;
        sios->silent = f == Fault::Silent || f == Fault::HangUp;
        if (f == Fault::Late) sios->replyDelayNs = 300'000'000;  // after the read gave up
        pty = std::make_unique<testsupport::PtyDevice>(sios);
        if (f == Fault::Babble) pty->Babble(0xA5);
    }
    void Arm(Fault f)
    {
        if (f == Fault::HangUp) pty->HangUpAfterMs(60);
    }
    std::shared_ptr<SimInterface> sios;
    std::unique_ptr<testsupport::PtyDevice> pty;
};

constexpr Fault kFaults[] = {Fault::HangUp, Fault::Silent, Fault::Babble, Fault::Late};

// ---- The measurement program ----

class MeasureOnFaultyPty : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::QtApp();
        velmhard::ReplaceHardware(nullptr);  // the system ports and clock
    }
    void TearDown() override { velmhard::ReplaceHardware(nullptr); }

    // The SIOS as the hardware search leaves it: open on COM5, in use.
    void Open(FaultyDevice& d)
    {
        ASSERT_TRUE(d.pty->ok());
        env.Set("COM5", d.pty->SlavePath());
        ASSERT_TRUE(OpenSerialPort("COM5:19200,N,8,2"));
        velmhard::Hardware().state.hardwareType = hwSios;
    }

    testsupport::EnvGuard env;
};

}  // namespace

// One poll tick reads the inputs and the four channels; the first read that
// fails ends it, so one failing read is the longest it may block: a SIOS read
// is one byte sent (2 ms) and one read (210 ms).
TEST_F(MeasureOnFaultyPty, PollFallsBackToSimulationWithinOneReadsTimeOut)
{
    constexpr double kReadBoundMs = 212;
    for (const Fault f : {Fault::HangUp, Fault::Silent, Fault::Late}) {
        Timing worst;
        for (int round = 0; round < 3; ++round) {
            FaultyDevice device(f);
            Open(device);
            TForm1 form;
            form.Timer1->stop();
            device.Arm(f);
            const Timing t = Measure([&] { form.Timer1Timer(); });
            EXPECT_EQ(form.SimpleText().toStdString(), TForm1::kNoHardwareText) << Name(f);
            EXPECT_EQ(GetHardwareType(), hwNone) << Name(f);
            EXPECT_EQ(GetSerialPortNumber(), 0) << Name(f);
            if (f == Fault::HangUp) EXPECT_GE(t.wallMs, 55.0);  // it did wait for the device until then
            else EXPECT_GE(t.wallMs, 205.0) << Name(f);          // the read's time-out
            EXPECT_LT(t.wallMs, kReadBoundMs + kLoadRoomMs) << Name(f);
            // Waiting is poll(), not spinning: the send's 2 ms pause and little else.
            EXPECT_LT(t.cpuMs, 60.0) << Name(f);
            if (t.wallMs > worst.wallMs) worst = t;
        }
        Report("poll tick, fall-back", f, worst, kReadBoundMs);
    }
}

// A babbling device answers every read at once with its noise: the layer
// keeps every byte it receives and cannot tell noise from an answer, so the
// readings are the noise and the window stays on the device.
TEST_F(MeasureOnFaultyPty, BabblingDeviceGivesItsNoiseAsReadingsWithoutBlocking)
{
    FaultyDevice device(Fault::Babble);
    Open(device);
    TForm1 form;
    form.Timer1->stop();
    Timing worst;
    for (int tick = 0; tick < 20; ++tick) {
        const Timing t = Measure([&] { form.Timer1Timer(); });
        worst = t.wallMs > worst.wallMs ? t : worst;
    }
    EXPECT_EQ(GetHardwareType(), hwSios);
    EXPECT_EQ(form.Counterin->Value(), "165");  // 0xA5
    EXPECT_EQ(form.Anal1->Value(), 0xA5);
    // Five commands, each with its 2 ms pause, and five reads that do not wait.
    EXPECT_GE(worst.wallMs, 10.0);
    EXPECT_LT(worst.wallMs, 5 * 212 + kLoadRoomMs);
    Report("poll tick, no fall-back", Fault::Babble, worst, 5 * 212);
}

// The device node gone while the port is open: every read fails at once
// with EIO and every send only pauses; nothing waits for the time-out and
// nothing spins.
TEST_F(MeasureOnFaultyPty, DeadLineFailsEveryReadAtOnce)
{
    FaultyDevice device(Fault::HangUp);
    Open(device);
    device.Arm(Fault::HangUp);
    // The hang-up ends the read that waits for it.
    const Timing first = Measure([] { EXPECT_EQ(ReceiveByte(), -1); });
    EXPECT_GE(first.wallMs, 55.0);
    Timing worst;
    const Timing all = Measure([&] {
        for (int i = 0; i < 50; ++i) {
            const Timing t = Measure([] {
                SendByte(48);
                EXPECT_EQ(ReceiveByte(), -1);
            });
            worst = t.wallMs > worst.wallMs ? t : worst;
        }
    });
    EXPECT_GE(all.wallMs, 50 * 2.0);  // the sends' pauses
    EXPECT_LT(all.wallMs, 50 * 212.0);
    // The pauses spin by design; the reads add next to nothing.
    EXPECT_LT(all.cpuMs, 50 * 2.0 + 150.0);
    Report("read on a dead line", Fault::HangUp, first, 210);
    Report("send + read, dead line", Fault::HangUp, worst, 212);
}

// ---- The kit tool ----

namespace {

// The system's ports, with every modem-line and break request recorded, so
// that the lines the upload leaves can be seen on a pty that has none.
class LineSpy final : public platform::PortProvider {
public:
    struct Port final : platform::SerialPort {
        Port(std::unique_ptr<platform::SerialPort> p, std::vector<std::string>& log) : port(std::move(p)), calls(log) {}
        bool SetLineSettings(const platform::LineSettings& s) override { return port->SetLineSettings(s); }
        bool SetTimeouts(const platform::CommTimeouts& t) override { return port->SetTimeouts(t); }
        std::size_t Write(const std::uint8_t* d, std::size_t n) override { return port->Write(d, n); }
        std::size_t Read(std::uint8_t* d, std::size_t n) override { return port->Read(d, n); }
        bool SetRts(bool on) override { return calls.push_back(on ? "RTS on" : "RTS off"), port->SetRts(on); }
        bool SetDtr(bool on) override { return calls.push_back(on ? "DTR on" : "DTR off"), port->SetDtr(on); }
        bool SetBreak(bool on) override { return calls.push_back(on ? "break on" : "break off"), port->SetBreak(on); }
        std::optional<bool> GetCts() override { return port->GetCts(); }
        bool Purge() override { return port->Purge(); }
        std::optional<std::uint32_t> BytesWaiting() override { return port->BytesWaiting(); }
        std::unique_ptr<platform::SerialPort> port;
        std::vector<std::string>& calls;
    };
    std::unique_ptr<platform::SerialPort> Open(std::string_view name) override
    {
        auto p = platform::SystemPorts().Open(name);
        if (!p) return nullptr;
        return std::make_unique<Port>(std::move(p), calls);
    }
    std::vector<std::string> calls;
};

class KitOnFaultyPty : public testing::Test {
protected:
    void SetUp() override
    {
        rscom::ReplaceCom(std::make_unique<rscom::Rscom>(spy, clock));
        ClockInit();
        files.files["blink.hex"] =
            kittest::Lines({kittest::HexRecord(0, 0, kittest::Bytes(16)), kittest::HexEnd()});
    }
    void TearDown() override { rscom::ReplaceCom(nullptr); }

    void Open(FaultyDevice& d)
    {
        ASSERT_TRUE(d.pty->ok());
        env.Set("COM3", d.pty->SlavePath());
        ASSERT_EQ(PortOpen("COM3:9600,N,8,1"), 1);
        spy.calls.clear();
    }

    platform::SystemClock clock;
    LineSpy spy;
    kittest::RecordingView view;
    kittest::MemoryFiles files;
    testsupport::EnvGuard env;
};

}  // namespace

// Without a chip answering on CTS the programmer is never in sync: the upload
// shows "  Fehler", erases and writes nothing, and lets the chip run. Its
// waits are fixed: the reset pulse (110 ms), the three bytes of Programming
// Enable (about 17 ms), then 200 ms spun and 500 ms slept.
TEST_F(KitOnFaultyPty, UploadEndsWithFehlerAndReleasesTheLines)
{
    constexpr double kUploadBoundMs = 10 + 50 + 50 + 3 * (8 * 0.7 + 0.22) + 200 + 500;
    for (const Fault f : kFaults) {
        FaultyDevice device(f);
        Open(device);
        view = {};
        kitisp::KitProgrammer programmer(view, clock, files);
        device.Arm(f);
        const Timing t = Measure([&] { programmer.LoadHexFile("blink.hex"); });
        EXPECT_EQ(view.uploadStatus, std::vector<std::string>{kitisp::kStatusFehler}) << Name(f);
        EXPECT_EQ(view.progressMax, -1) << Name(f);  // no page loop
        // PB2, PB0 and the reset pin at 1, the reset pin once more at the end.
        ASSERT_GE(spy.calls.size(), 4u) << Name(f);
        EXPECT_EQ(std::vector<std::string>(spy.calls.end() - 4, spy.calls.end()),
                  (std::vector<std::string>{"break off", "RTS off", "DTR off", "DTR off"}))
            << Name(f);
        EXPECT_GE(t.wallMs, 810.0) << Name(f);
        EXPECT_LT(t.wallMs, kUploadBoundMs + kLoadRoomMs) << Name(f);
        Report("kit upload, \"  Fehler\"", f, t, kUploadBoundMs);
    }
}

// The terminal page's byte reads: 1 ms per byte plus 300 ms at most.
TEST_F(KitOnFaultyPty, ByteReadsEndWithinTheirTimeOut)
{
    constexpr double kByteBoundMs = 301;
    for (const Fault f : kFaults) {
        FaultyDevice device(f);
        Open(device);
        device.Arm(f);
        std::int32_t got = 0;
        Timing worst;
        for (int i = 0; i < 3; ++i) {
            const Timing t = Measure([&] { got = PortGetByte(); });
            worst = t.wallMs > worst.wallMs ? t : worst;
        }
        EXPECT_EQ(got, f == Fault::Babble ? 0xA5 : -1) << Name(f);
        EXPECT_LT(worst.wallMs, kByteBoundMs + kLoadRoomMs) << Name(f);
        EXPECT_LT(worst.cpuMs, 60.0) << Name(f);
        Report("kit byte read", f, worst, kByteBoundMs);
    }
}

// The terminal's tick takes every byte that waits. A device that babbles
// faster than the bytes can be read one at a time (a pty has no baud rate;
// a fast adapter comes close) must not hold the tick, and with it the
// window, for as long as it babbles.
TEST_F(KitOnFaultyPty, TerminalTickEndsWhileTheDeviceBabbles)
{
    FaultyDevice device(Fault::Babble);
    Open(device);
    WaitMs(50);  // the queue fills
    kitterminal::Receiver receiver;
    std::thread stopper([&] {
        usleep(1'500'000);
        device.pty->Babble(-1);
    });
    std::size_t taken = 0;
    const Timing t = Measure([&] { taken = kitterminal::ReceiveWaiting(receiver); });
    stopper.join();
    EXPECT_GT(taken, 0u);
    EXPECT_LT(t.wallMs, 1000.0);  // not the 1.5 s the device babbles
    Report("kit terminal tick", Fault::Babble, t, 100);
}
