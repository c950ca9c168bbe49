#include "platform/core/comnames.h"
#include "platform/core/termiosport.h"
#include "support/envguard.h"
#include "support/ptydevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using platform::CommTimeouts;
using platform::OpenTerminalPort;

namespace {

// Echoes every byte plus one.
class PlusOne final : public testsupport::FakeDevice {
public:
    void OnByte(std::uint8_t b, testsupport::DeviceLine& line) override { line.Reply({std::uint8_t(b + 1)}); }
};

double MsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

TEST(TerminalPort, RefusesWhatIsNoTerminal)
{
    const auto file = std::filesystem::temp_directory_path() / ("plain-" + std::to_string(getpid()));
    std::ofstream(file) << "x";
    EXPECT_EQ(OpenTerminalPort(file.string()), nullptr);
    std::filesystem::remove(file);
    EXPECT_EQ(OpenTerminalPort("/dev/null"), nullptr);  // a character device, not a terminal
    EXPECT_EQ(OpenTerminalPort("/nonexistent/tty"), nullptr);
}

TEST(TerminalPort, IsExclusive)
{
    testsupport::PtyDevice pty(nullptr);
    ASSERT_TRUE(pty.ok());
    auto first = OpenTerminalPort(pty.SlavePath());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(OpenTerminalPort(pty.SlavePath()), nullptr);
    first.reset();
    EXPECT_NE(OpenTerminalPort(pty.SlavePath()), nullptr);
}

TEST(TerminalPort, ExchangesBytesAndTimesOut)
{
    testsupport::PtyDevice pty(std::make_shared<PlusOne>());
    ASSERT_TRUE(pty.ok());
    auto port = OpenTerminalPort(pty.SlavePath());
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->SetLineSettings({19200, 'N', 8, platform::StopBits::Two}));
    ASSERT_TRUE(port->SetTimeouts({200, 10, 200, 10, 20}));

    const std::uint8_t out = 41;
    EXPECT_EQ(port->Write(&out, 1), 1u);
    std::uint8_t in = 0;
    ASSERT_EQ(port->Read(&in, 1), 1u);
    EXPECT_EQ(in, 42);

    // 10 ms a byte and 200 ms: the read gives up after 210 ms, not at the
    // 200 ms between bytes and never without a limit; a loaded machine may
    // take longer.
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(port->Read(&in, 1), 0u);
    const double ms = MsSince(t0);
    EXPECT_GE(ms, 205.0);
    EXPECT_LT(ms, 2000.0);
}

TEST(TerminalPort, ImmediateReadAndQueueOperations)
{
    testsupport::PtyDevice pty(nullptr);
    ASSERT_TRUE(pty.ok());
    auto port = OpenTerminalPort(pty.SlavePath());
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->SetTimeouts({CommTimeouts::kMaxTimeout, 0, 0, 0, 0}));

    // Returns at once: far below any time-out, with room for a loaded machine.
    std::uint8_t buf[8];
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(port->Read(buf, sizeof buf), 0u);
    EXPECT_LT(MsSince(t0), 1000.0);

    // The first byte's arrival is the event to wait for; the others came
    // with it.
    pty.Inject({1, 2, 3, 4});
    ASSERT_TRUE(port->SetTimeouts({0, 0, 10000, 0, 0}));
    ASSERT_EQ(port->Read(buf, 1), 1u);
    EXPECT_EQ(buf[0], 1);
    EXPECT_EQ(port->BytesWaiting(), 3u);
    EXPECT_TRUE(port->Purge());
    EXPECT_EQ(port->BytesWaiting(), 0u);
}

TEST(TerminalPort, OpenedThroughComMapping)
{
    testsupport::PtyDevice pty(nullptr);
    ASSERT_TRUE(pty.ok());
    testsupport::EnvGuard env;
    env.Set("COM5", pty.SlavePath());
    EXPECT_NE(platform::SystemPorts().Open("COM5"), nullptr);
    env.Set("COM5", "/dev/null");
    EXPECT_EQ(platform::SystemPorts().Open("COM5"), nullptr);
}
