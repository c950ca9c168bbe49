// The kit's serial layer: port names, line settings, time-outs, single
// bytes, the modem lines and the clock.
#include "kitfixture.h"
#include "support/envguard.h"
#include "support/ptydevice.h"

#include <gtest/gtest.h>

#include <atomic>

using testsupport::LineEvent;

namespace {

// State() reaches into the object behind the free Port functions, so a test can tell a handle that
// is None after a close from one that is Invalid after a failed open, which the return values
// alone do not show.
class Rscom : public kittest::KitFixture {
protected:
    rscom::RscomState& State() { return rscom::Com().state; }
};

// Answers every byte with the byte plus one after 1 ms.
class PlusOne final : public testsupport::FakeDevice {
public:
    // The sum is cut to 8 bits, so 255 is answered with 0. The delay is in nanoseconds: on the
    // fake clock the answer is not waiting until a test advances the clock or a read waits for it.
    void OnByte(std::uint8_t b, testsupport::DeviceLine& line) override { line.Reply({std::uint8_t(b + 1)}, 1000000); }
};

}  // namespace

TEST(RscomPortText, TheColonDecidesTheDeviceName)
{
    struct Case {
        const char* text;
        const char* device;
        const char* settings;
    };
    const Case cases[] = {
        {"COM3:9600,N,8,1", "COM3", "9600,N,8,1"},
        {"COM12:115200,N,8,1", "\\\\.\\COM12", "115200,N,8,1"},
        {"COM123:9600,N,8,1", "\\\\.\\COM123", "9600,N,8,1"},
        {"COM1::300", "\\\\.\\COM1:", "300"},  // a later match wins
        {"COM1", "", ""},
        {"COM:9600", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const auto text = rscom::SplitPortText(c.text);
        EXPECT_EQ(text.deviceName, c.device) << c.text;
        EXPECT_EQ(text.lineSettings, c.settings) << c.text;
    }
}

TEST_F(Rscom, OpensOneAndTwoDigitPortsWithTheirSettingsAndLinesOff)
{
    auto& com1 = ports.Attach("COM1");
    auto& com10 = ports.Attach("COM10");
    ASSERT_EQ(PortOpen("COM1:9600,N,8,1"), 1);
    EXPECT_EQ(com1.Settings(), (platform::LineSettings{9600, 'N', 8, platform::StopBits::One}));
    ASSERT_EQ(PortOpen("COM10:115200,N,8,1"), 1);
    EXPECT_FALSE(com1.open);  // the open closes the port before
    EXPECT_EQ(com10.Settings(), (platform::LineSettings{115200, 'N', 8, platform::StopBits::One}));
    // The attempts are listed under the plain name, although the device name of COM10 carries the
    // prefix.
    EXPECT_EQ(ports.OpenAttempts(), (std::vector<std::string>{"COM1", "COM10"}));

    // DTR and RTS are switched off by the open (a terminal raises them), and
    // the time-outs are those for c = 300.
    std::vector<std::pair<LineEvent::Kind, std::uint32_t>> events;
    // Only kind and value are compared, so the times of the events do not matter but their order
    // does.
    for (const auto& e : com10.Log()) events.emplace_back(e.kind, e.value);
    EXPECT_EQ(events, (std::vector<std::pair<LineEvent::Kind, std::uint32_t>>{
                          {LineEvent::Opened, 0}, {LineEvent::Settings, 115200}, {LineEvent::Dtr, 0},
                          {LineEvent::Rts, 0}, {LineEvent::Timeouts, 300}}));
    EXPECT_FALSE(com10.Dtr());
    EXPECT_FALSE(com10.Rts());

    // Opening the same port again, as the terminal's baud change does.
    EXPECT_EQ(PortOpen("COM10:300,N,8,1"), 1);
    EXPECT_EQ(com10.Settings().baud, 300u);
}

TEST_F(Rscom, FailedOpensLeaveEveryRoutineQuiet)
{
    // A device that answers and a CTS that is on make the checks below telling: a call that still
    // reached the line would leave a log entry, a waiting byte or a CTS of 1.
    auto& com3 = ports.Attach("COM3", std::make_shared<PlusOne>());
    com3.SetCts(true);
    struct Case {
        const char* text;
        bool refuse;
    };
    const Case cases[] = {{"COM1", false}, {"COM4:9600,N,8,1", false}, {"COM3:9600,N,8,1", true}};
    for (const auto& c : cases) {
        // Each case starts from an open port, so a failed open has something to close.
        ASSERT_EQ(PortOpen("COM3:9600,N,8,1"), 1);
        com3.refuseSettings = c.refuse;
        EXPECT_EQ(PortOpen(c.text), 0) << c.text;
        com3.refuseSettings = false;
        if (c.refuse) {
            // The device refused the settings, but the port is held.
            EXPECT_TRUE(com3.open);
            // Without this close the next case would begin with the port still held from the
            // refused open.
            PortClose();
            continue;
        }
        EXPECT_FALSE(com3.open) << c.text;
        EXPECT_EQ(State().portHandle, rscom::RscomState::Handle::Invalid);
        // Drops the entries of the opens so far, so the empty log at the end speaks for the calls
        // below alone.
        com3.ClearLog();
        const auto t0 = clock.NowNs();
        PortPutByte(7);
        PortSetDtr(1);
        PortSetRts(1);
        PortSetTxd(1);
        PortPurge();
        PortSetTimeouts(2);
        EXPECT_EQ(PortGetByte(), -1);
        EXPECT_EQ(PortBytesWaiting(), 0u);
        EXPECT_EQ(PortGetCts(), -1);
        EXPECT_EQ(clock.NowNs(), t0);  // nothing waits
        EXPECT_TRUE(com3.Log().empty());
    }
}

TEST_F(Rscom, SettingsTextTheDriverCannotReadLeavesThePortsOwn)
{
    auto& com3 = ports.Attach("COM3");
    // Unreadable settings still count as a successful open, unlike settings the device refuses,
    // which return 0.
    EXPECT_EQ(PortOpen("COM3:fast,N,8,1"), 1);
    EXPECT_TRUE(com3.open);
    for (const auto& e : com3.Log()) EXPECT_NE(e.kind, LineEvent::Settings);
}

TEST_F(Rscom, ExchangesBytesAndTimesOut)
{
    auto& com3 = ports.Attach("COM3", std::make_shared<PlusOne>());
    ASSERT_EQ(PortOpen("COM3:9600,N,8,1"), 1);
    // 0x141 loses its ninth bit and goes out as 0x41, which the device answers with 0x42.
    PortPutByte(0x141);  // the low 8 bits
    EXPECT_EQ(com3.SentBytes(), (std::vector<std::uint8_t>{0x41}));
    EXPECT_EQ(PortBytesWaiting(), 0u);
    clock.AdvanceMs(1);
    EXPECT_EQ(PortBytesWaiting(), 1u);
    EXPECT_EQ(PortGetByte(), 0x42);

    PortPutByte(1);
    // The answer has to be waiting before the purge, or the purge would have nothing to drop.
    clock.AdvanceMs(1);
    PortPurge();
    EXPECT_EQ(PortBytesWaiting(), 0u);

    // A read with nothing to come gives up after 1 + c ms.
    for (const auto& [c, ms] : {std::pair{300, 301u}, std::pair{2, 3u}}) {
        PortSetTimeouts(c);
        const auto t0 = clock.NowNs();
        EXPECT_EQ(PortGetByte(), -1);
        // The fake clock moves only as far as the read waits, so the time can be compared exactly:
        // c = 2 gives 3 ms, or 3000000 ns.
        EXPECT_EQ(clock.NowNs() - t0, ms * 1000000u) << c;
    }
}

TEST_F(Rscom, SwitchesTheLinesAndReadsCts)
{
    auto& com3 = ports.Attach("COM3");
    ASSERT_EQ(PortOpen("COM3:9600,N,8,1"), 1);
    PortSetDtr(1);
    // Any value other than 0 is meant to switch a line on, hence the 5.
    PortSetRts(5);
    PortSetTxd(1);
    EXPECT_TRUE(com3.Dtr() && com3.Rts() && com3.Break());
    PortSetDtr(0);
    PortSetRts(0);
    PortSetTxd(0);
    EXPECT_FALSE(com3.Dtr() || com3.Rts() || com3.Break());
    com3.SetCts(true);
    EXPECT_EQ(PortGetCts(), 1);
    com3.SetCts(false);
    EXPECT_EQ(PortGetCts(), 0);

    PortClose();
    // Closing a port that is already closed must change nothing.
    PortClose();
    EXPECT_EQ(State().portHandle, rscom::RscomState::Handle::None);
    EXPECT_FALSE(com3.open);
}

TEST_F(Rscom, WaitsAtLeastTheFractionAsked)
{
    // Moves the clock off its starting point, so the 0.0 below shows that time is counted from
    // ClockInit.
    clock.AdvanceMs(5);
    ClockInit();
    EXPECT_EQ(ClockElapsedMs(), 0.0);
    clock.AdvanceNs(1500000);
    EXPECT_DOUBLE_EQ(ClockElapsedMs(), 1.5);

    for (const double ms : {0.15, 0.22, 10.0}) {
        const auto t0 = clock.NowNs();
        WaitMs(ms);
        const double waited = double(clock.NowNs() - t0) / 1e6;
        EXPECT_GE(waited, ms);
        // The wait may overshoot by less than 2 microseconds but must not fall short: 0.15 ms has
        // to take from 150000 up to 152000 ns.
        EXPECT_LT(waited, ms + 0.002);
    }
    const auto t0 = clock.NowNs();
    WaitMs(0);
    EXPECT_EQ(clock.NowNs(), t0);
}

TEST(RscomOnPty, OpensATwoDigitPortThroughTheComMapping)
{
    testsupport::PtyDevice pty(std::make_shared<PlusOne>());
    ASSERT_TRUE(pty.ok());
    testsupport::EnvGuard env;
    // The variable named after the port gives the path to open, so it has to be set before
    // PortOpen.
    env.Set("COM10", pty.SlavePath());
    rscom::ReplaceCom(nullptr);  // the system ports and clock
    ClockInit();
    ASSERT_EQ(PortOpen("COM10:19200,N,8,1"), 1);
    PortPutByte(0x30);
    // No clock is advanced here; the read itself waits for the answer, within the time-out set by
    // the open.
    EXPECT_EQ(PortGetByte(), 0x31);
    PortClose();
    // This test maps no path to COM11, so the open has to fail.
    EXPECT_EQ(PortOpen("COM11:19200,N,8,1"), 0);
    rscom::ReplaceCom(nullptr);
}

// Answers like PlusOne and notes the rate the line had when the byte came.
class PlusOneAtBaud final : public testsupport::FakeDevice {
public:
    void OnByte(std::uint8_t b, testsupport::DeviceLine& line) override
    {
        // The rate is stored before the reply goes out, so a test that has read the answer also
        // sees the rate that belongs to it.
        baud = line.Settings().baud;
        line.Reply({std::uint8_t(b + 1)});
    }
    // Atomic because the device may handle its bytes on another thread than the test that reads
    // the value.
    std::atomic<std::uint32_t> baud{0};
};

TEST(RscomOnPty, RatesWithoutATermiosConstantAreSetFreely)
{
    auto device = std::make_shared<PlusOneAtBaud>();
    testsupport::PtyDevice pty(device);
    ASSERT_TRUE(pty.ok());
    testsupport::EnvGuard env;
    env.Set("COM4", pty.SlavePath());
    rscom::ReplaceCom(nullptr);
    ClockInit();
    // 250000 and 31250 have no constant, 115200 has one; coming last, it shows that an ordinary
    // rate still takes effect after a free one.
    for (const std::uint32_t baud : {250000u, 31250u, 115200u}) {
        ASSERT_EQ(PortOpen("COM4:" + std::to_string(baud) + ",N,8,1"), 1) << baud;
        PortPutByte(0x40);
        EXPECT_EQ(PortGetByte(), 0x41) << baud;
        EXPECT_EQ(device->baud.load(), baud);
    }
    PortClose();
    rscom::ReplaceCom(nullptr);
}
