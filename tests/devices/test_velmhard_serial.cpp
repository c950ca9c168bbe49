// The serial layer under the device routines: open, close, bytes, time-outs,
// waits and the stopwatch.
#include "support/velmhardfixture.h"

#include <gtest/gtest.h>

using testsupport::LineEvent;
using testsupport::SimKind;

namespace {

class SerialLayer : public testsupport::VelmHardFixture {};

// Answers every byte with `reply` after `delayMs`.
class Answerer final : public testsupport::FakeDevice {
public:
    Answerer(std::uint8_t reply, std::uint64_t delayMs) : reply_(reply), delayNs_(delayMs * 1000000u) {}
    void OnByte(std::uint8_t, testsupport::DeviceLine& line) override { line.Reply({reply_}, delayNs_); }

private:
    std::uint8_t reply_;
    std::uint64_t delayNs_;
};

}  // namespace

TEST_F(SerialLayer, OpenSetsUpThePortAsTheSettingsSay)
{
    auto& com12 = ports.Attach("COM12");
    ASSERT_TRUE(OpenSerialPort("COM12:19200,N,8,2"));
    EXPECT_EQ(GetSerialPortNumber(), 12);
    EXPECT_EQ(GetHardwareType(), hwNone);
    EXPECT_EQ(com12.Settings(), (platform::LineSettings{19200, 'N', 8, platform::StopBits::Two}));
    EXPECT_FALSE(com12.Rts());
    EXPECT_TRUE(com12.Dtr());

    // Settings, time-outs, then RTS off before DTR on.
    std::vector<LineEvent::Kind> kinds;
    for (const auto& e : com12.Log()) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<LineEvent::Kind>{LineEvent::Opened, LineEvent::Settings, LineEvent::Timeouts,
                                                   LineEvent::Rts, LineEvent::Dtr}));
}

TEST_F(SerialLayer, FailedOpenClosesThePortBeforeAndLeavesTheInvalidHandle)
{
    auto& com3 = ports.Attach("COM3");
    ASSERT_TRUE(OpenSerialPort("COM3:9600,N,8,2"));
    State().hardwareType = hwSios;

    EXPECT_FALSE(OpenSerialPort("COM4:9600,N,8,2"));
    EXPECT_FALSE(com3.open);
    EXPECT_EQ(GetSerialPortNumber(), 0);
    EXPECT_EQ(GetHardwareType(), hwNone);

    // With the invalid handle a send still pauses, a read fails at once.
    const auto t0 = clock.NowNs();
    SendByte(7);
    EXPECT_EQ(clock.NowNs() - t0, 2000000u);
    EXPECT_EQ(ReceiveByte(), -1);
    EXPECT_EQ(clock.NowNs() - t0, 2000000u);

    CloseHardware();
    SendByte(7);
    EXPECT_EQ(clock.NowNs() - t0, 2000000u);
}

TEST_F(SerialLayer, OpenFailsOnEveryBadStep)
{
    auto& com3 = ports.Attach("COM3");
    EXPECT_FALSE(OpenSerialPort("COM3:fast,N,8,2"));  // the settings text
    EXPECT_EQ(GetSerialPortNumber(), 0);
    EXPECT_FALSE(OpenSerialPort("COM3"));  // no colon: no port name
    EXPECT_FALSE(com3.open);
    com3.refuseSettings = true;  // the device refuses the settings
    EXPECT_FALSE(OpenSerialPort("COM3:9600,N,8,2"));
    EXPECT_EQ(GetSerialPortNumber(), 0);
    com3.refuseSettings = false;
    com3.refuseLines = true;  // lines that cannot be switched do not matter
    EXPECT_TRUE(OpenSerialPort("COM3:9600,N,8,2"));
    EXPECT_EQ(GetSerialPortNumber(), 3);
}

TEST_F(SerialLayer, CloseTwiceIsHarmless)
{
    ports.Attach("COM3");
    ASSERT_TRUE(OpenSerialPort("COM3:9600,N,8,2"));
    State().lastOutputs = 42;
    CloseHardware();
    CloseHardware();
    EXPECT_EQ(GetSerialPortNumber(), 0);
    EXPECT_EQ(GetHardwareType(), hwNone);
    EXPECT_EQ(State().serialHandle, velmhard::HardwareState::Handle::None);
    EXPECT_EQ(GetLastOutputs(), 42);
}

TEST_F(SerialLayer, NoPortMeansNoBytesAndNoWaits)
{
    const auto t0 = clock.NowNs();
    SendByte(1);
    EXPECT_EQ(ReceiveByte(), -1);
    EXPECT_EQ(clock.NowNs(), t0);
}

TEST_F(SerialLayer, SendsTheLowByteThenPausesTwoMs)
{
    auto& com3 = ports.Attach("COM3");
    ASSERT_TRUE(OpenSerialPort("COM3:9600,N,8,2"));
    com3.ClearLog();
    const auto t0 = clock.NowNs();
    SendByte(256);
    SendByte(-1);
    SendByte(0x1234);
    EXPECT_EQ(com3.SentBytes(), (std::vector<std::uint8_t>{0x00, 0xFF, 0x34}));
    EXPECT_EQ(com3.Log()[1].timeNs - com3.Log()[0].timeNs, 2000000u);
    EXPECT_EQ(clock.NowNs() - t0, 6000000u);
}

TEST_F(SerialLayer, ReadTimesOutAfter210MsAndKeepsTheLateReply)
{
    ports.Attach("COM3", std::make_shared<Answerer>(0x5A, 300));
    ASSERT_TRUE(OpenSerialPort("COM3:19200,N,8,2"));
    SendByte(1);
    const auto t0 = clock.NowNs();
    EXPECT_EQ(ReceiveByte(), -1);
    EXPECT_EQ(clock.NowNs() - t0, 210000000u);
    // Nothing is purged: the reply that came too late is the next read's.
    EXPECT_EQ(ReceiveByte(), 0x5A);
    EXPECT_EQ(clock.NowNs() - t0, 298000000u);  // the reply was due 300 ms after the send
}

TEST_F(SerialLayer, BusyWaitAndStopwatchAcrossTheTimerWrap)
{
    clock.SetMs(0xFFFFFFFFu - 3);
    StartStopwatch();
    const auto t0 = clock.NowNs();
    BusyWaitMs(10);
    EXPECT_GE(clock.NowNs() - t0, 10000000u);
    EXPECT_LT(clock.NowNs() - t0, 10100000u);
    EXPECT_EQ(StopwatchElapsed(), 10u);
    EXPECT_LT(platform::TimeGetTime(), 10u);  // the timer has wrapped

    const auto t1 = clock.NowNs();
    BusyWaitMs(0);
    EXPECT_EQ(clock.NowNs(), t1);
}

TEST_F(SerialLayer, LineSwitchingForTheSearch)
{
    auto& com3 = ports.Attach("COM3");
    SwitchRts(true);  // no port: nothing
    ASSERT_TRUE(OpenSerialPort("COM3:38400,N,8,2"));
    SwitchDtr(false);
    EXPECT_FALSE(com3.Dtr());
    SwitchRts(true);
    EXPECT_TRUE(com3.Rts());
}

TEST_F(SerialLayer, WaitsLastTheirMillisecondsFromTheCallNotFromTheCountersStep)
{
    auto& com3 = ports.Attach("COM3");
    ASSERT_TRUE(OpenSerialPort("COM3:9600,N,8,2"));
    // Called just before the counter steps: the counter steps twice in 1.01 ms.
    for (std::uint32_t ms : {1u, 2u, 10u}) {
        clock.SetNs(5'990'000);
        const auto t0 = clock.NowNs();
        BusyWaitMs(ms);
        EXPECT_GE(clock.NowNs() - t0, std::uint64_t{ms} * 1000000u) << ms;
        EXPECT_LT(clock.NowNs() - t0, std::uint64_t{ms} * 1000000u + 100000u) << ms;
    }
    clock.SetNs(7'999'000);
    com3.ClearLog();
    SendByte(1);
    SendByte(2);
    ASSERT_EQ(com3.Log().size(), 2u);
    EXPECT_GE(com3.Log()[1].timeNs - com3.Log()[0].timeNs, 2000000u);
}

TEST_F(SerialLayer, RefusedSettingsLeaveTheFailedOpenNotAnOpenPort)
{
    auto& com3 = ports.Attach("COM3");
    com3.refuseSettings = true;
    ASSERT_FALSE(OpenSerialPort("COM3:9600,N,8,2"));
    EXPECT_FALSE(com3.open);
    EXPECT_EQ(State().serialHandle, velmhard::HardwareState::Handle::Invalid);
    EXPECT_EQ(GetSerialPortNumber(), 0);
    // The failed open's behaviour: a send pauses and sends nothing, a read fails at once.
    const auto t0 = clock.NowNs();
    SendByte(5);
    EXPECT_EQ(clock.NowNs() - t0, 2000000u);
    EXPECT_EQ(ReceiveByte(), -1);
    EXPECT_EQ(clock.NowNs() - t0, 2000000u);
    EXPECT_TRUE(com3.SentBytes().empty());

    // A settings text that cannot be read fails the same way.
    com3.refuseSettings = false;
    EXPECT_FALSE(OpenSerialPort("COM3:9600,X,8,2"));
    EXPECT_FALSE(com3.open);
    EXPECT_EQ(State().serialHandle, velmhard::HardwareState::Handle::Invalid);
}
