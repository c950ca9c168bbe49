// The hardware layer end to end on the real termios code and the real clock:
// COM5 is mapped to a pseudo-terminal with a simulated SIOS on its far side.
#include "measure/devices/velmhard.h"
#include "support/envguard.h"
#include "support/ptydevice.h"
#include "support/siminterfaces.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

using testsupport::SimInterface;
using testsupport::SimKind;

namespace {

class OnPty : public testing::Test {
protected:
    void SetUp() override
    {
        sios = std::make_shared<SimInterface>(SimKind::Sios);
        sios->analog = {10, 20, 30, 40};
        sios->inputs = 0x5A;
        pty = std::make_unique<testsupport::PtyDevice>(sios);
        ASSERT_TRUE(pty->ok());
        env.Set("COM5", pty->SlavePath());
        velmhard::ReplaceHardware(nullptr);  // the system ports and clock
    }
    void TearDown() override { velmhard::ReplaceHardware(nullptr); }

    static double MsSince(std::chrono::steady_clock::time_point t0)
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }

    std::shared_ptr<SimInterface> sios;
    std::unique_ptr<testsupport::PtyDevice> pty;
    testsupport::EnvGuard env;
};

}  // namespace

TEST_F(OnPty, ReadsTimesOutAndReturnsTheLateByteNext)
{
    ASSERT_TRUE(OpenSerialPort("COM5:19200,N,8,2"));
    EXPECT_EQ(GetSerialPortNumber(), 5);
    velmhard::Hardware().state.hardwareType = hwSios;

    EXPECT_EQ(ReadInputs(), 0x5A);
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(ReadAnalogIn(c), 10 * c);
    WriteOutputs(0x81);
    // The device handles bytes in order: once the next reading is answered,
    // it has taken the outputs.
    EXPECT_EQ(ReadInputs(), 0x5A);
    {
        std::lock_guard lock(sios->mutex);
        EXPECT_EQ(sios->outputs, 0x81);
        sios->replyDelayNs = 1'500'000'000;  // answers long after the 210 ms time-out
    }
    SendByte(48);
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(ReceiveByte(), -1);
    EXPECT_GE(MsSince(t0), 205.0);
    // The late reply is not lost: each read waits for it up to its time-out.
    std::int32_t late = -1;
    for (int i = 0; i < 50 && late < 0; ++i) late = ReceiveByte();
    EXPECT_EQ(late, 10);
}

TEST_F(OnPty, InterfaceAtAnotherRateDoesNotAnswer)
{
    ASSERT_TRUE(OpenSerialPort("COM5:9600,N,8,2"));
    velmhard::Hardware().state.hardwareType = hwSios;
    EXPECT_EQ(ReadAnalogIn(1), -1);
}

TEST_F(OnPty, RefusedModeTextLeavesNoPortOpen)
{
    // The port opens before its mode text is read; a parity letter that no
    // terminal knows fails the open after that.
    EXPECT_FALSE(OpenSerialPort("COM5:9600,Q,8,2"));
    EXPECT_EQ(GetSerialPortNumber(), 0);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(ReceiveByte(), -1);  // at once, not blocked on a port without time-outs
    EXPECT_LT(MsSince(t0), 150.0);
    // The port was closed: it opens again, exclusively.
    EXPECT_TRUE(OpenSerialPort("COM5:19200,N,8,2"));
}

TEST_F(OnPty, SearchFindsTheSiosBehindItsComName)
{
    // Every other COM name leads nowhere, whatever this machine has.
    const auto config = std::filesystem::temp_directory_path() / ("comcfg-" + std::to_string(getpid()));
    std::filesystem::create_directories(config);
    env.Set("XDG_CONFIG_HOME", config.string());
    for (int n = 1; n <= 20; ++n)
        if (n != 5) env.Set("COM" + std::to_string(n), "/nonexistent/tty" + std::to_string(n));
    platform::SystemClock clock;
    velmhard::ReplaceHardware(std::make_unique<velmhard::VelmHard>(platform::SystemPorts(), clock));

    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(SearchHardware(), hwSios);
    // The DL410 probe's 244 ms at 9600 baud come first; the SIOS listens at 19200.
    EXPECT_GE(MsSince(t0), 244.0);
    EXPECT_EQ(GetHardwareType(), hwSios);
    EXPECT_EQ(GetSerialPortNumber(), 5);
    EXPECT_EQ(ReadAnalogIn(2), 20);  // the port stays open at the probe's rate
    int outputs = -1;
    for (int i = 0; i < 1000 && outputs != 0; ++i) {
        {
            std::lock_guard lock(sios->mutex);
            outputs = sios->outputs;
        }
        if (outputs != 0) platform::SystemClock().SleepNs(1000000);
    }
    EXPECT_EQ(outputs, 0);  // all outputs off on acceptance
    CloseHardware();
    std::filesystem::remove_all(config);
}
