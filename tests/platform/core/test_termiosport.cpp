#include "platform/core/comnames.h"
#include "platform/core/custombaud.h"
#include "platform/core/termiosport.h"
#include "support/envguard.h"
#include "support/ptydevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <pty.h>
#include <sys/stat.h>
#include <thread>
#include <ctime>
#include <unistd.h>

using platform::CommTimeouts;
using platform::OpenTerminalPort;

namespace {

// Echoes every byte plus one.
class PlusOne final : public testsupport::FakeDevice {
public:
    // The cast wraps, so 255 is answered with 0; the 41 sent below comes back as 42.
    void OnByte(std::uint8_t b, testsupport::DeviceLine& line) override { line.Reply({std::uint8_t(b + 1)}); }
};

double MsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

TEST(TerminalPort, RefusesWhatIsNoTerminal)
{
    // The process id in the name keeps test runs that happen at the same time from sharing the
    // file.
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
    // The claim on the terminal ends with the port object, so the next open succeeds only after
    // this reset.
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
    // The first three values are the gap allowed between bytes, the read's time for each byte and
    // the read's constant time.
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
    // The bound lies between the 200 ms gap and the 210 ms total, so a read that ended on the gap
    // alone would fail here.
    EXPECT_GE(ms, 205.0);
    EXPECT_LT(ms, 2000.0);
}

TEST(TerminalPort, ImmediateReadAndQueueOperations)
{
    testsupport::PtyDevice pty(nullptr);
    ASSERT_TRUE(pty.ok());
    auto port = OpenTerminalPort(pty.SlavePath());
    ASSERT_NE(port, nullptr);
    // The largest gap value together with zero read totals asks for a read that takes what is
    // already there and does not wait, as in the Win32 COMMTIMEOUTS rules.
    ASSERT_TRUE(port->SetTimeouts({CommTimeouts::kMaxTimeout, 0, 0, 0, 0}));

    // Returns at once: far below any time-out, with room for a loaded machine.
    std::uint8_t buf[8];
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(port->Read(buf, sizeof buf), 0u);
    EXPECT_LT(MsSince(t0), 1000.0);

    // The first byte's arrival is the event to wait for; the others came
    // with it.
    pty.Inject({1, 2, 3, 4});
    // A gap of 0 sets no limit between bytes, so only the constant 10 s bounds the wait for the
    // first byte.
    ASSERT_TRUE(port->SetTimeouts({0, 0, 10000, 0, 0}));
    ASSERT_EQ(port->Read(buf, 1), 1u);
    EXPECT_EQ(buf[0], 1);
    // Four bytes were injected and one was read, which leaves three for Purge to drop.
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
    // The changed value must take effect at the next Open, and a mapped name has to pass the same
    // terminal check as a direct path.
    env.Set("COM5", "/dev/null");
    EXPECT_EQ(platform::SystemPorts().Open("COM5"), nullptr);
}

TEST(TerminalPort, DeviceNumbersOfTheTerminalDrivers)
{
    // The text has the layout of Linux's /proc/tty/drivers: name, device node, major number, one
    // minor number or a range, and type. The last line lacks these fields and must not disturb the
    // lookup.
    const char* drivers =
        "/dev/tty             /dev/tty        5       0 system:/dev/tty\n"
        "serial_8250          /dev/ttyS       4      64 serial\n"
        "usbserial            /dev/ttyUSB   188 0-511 serial\n"
        "pty_slave            /dev/pts      136 0-1048575 pty:slave\n"
        "unknown              /dev/tty        4 1-63 console\n"
        "broken line\n";
    struct Case {
        std::uint32_t major, minor;
        bool terminal;
    };
    // Ranges include both ends: 188:511 is the last match of 0-511 and 188:512 lies just outside.
    // On major 4 two lines work together: 1-63 covers 4:63, the single minor 64 covers 4:64, and
    // 4:65 belongs to neither.
    const Case cases[] = {
        {4, 64, true},   {4, 65, false},  {4, 1, true},     {4, 63, true}, {188, 0, true},
        {188, 511, true}, {188, 512, false}, {136, 7, true}, {1, 3, false},  // /dev/null
        {5, 0, true},    {5, 1, false},   {166, 0, false},  // ttyACM without its driver loaded
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::IsTerminalDeviceNumber(c.major, c.minor, drivers), c.terminal)
            << c.major << ":" << c.minor;
    // Without driver lines no number counts as a terminal, not even one that matched above.
    EXPECT_FALSE(platform::IsTerminalDeviceNumber(4, 64, ""));
}

TEST(TerminalPort, RefusesAFifoWithoutOpeningIt)
{
    const auto fifo = std::filesystem::temp_directory_path() / ("fifo-" + std::to_string(getpid()));
    // Opening a FIFO that has no other end can block, so code that opened first and checked later
    // could hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(OpenTerminalPort(fifo.string()), nullptr);
    std::filesystem::remove(fifo);
}

namespace {
// A pty of the test's own, so that the test can hang it up.
struct OwnPty {
    OwnPty()
    {
        char name[256] = {};
        // On failure the path stays empty, which is what the test checks before it uses the
        // descriptors.
        if (openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
    }
    // A value of -1 means already closed. A test that closes one end itself must store -1, or the
    // same number would be closed twice and could by then belong to another file.
    ~OwnPty()
    {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
    int master = -1, slave = -1;
    std::string path;
};

// Counts only the processor time of the calling thread, so it must be called on the thread that
// does the read; time spent asleep does not add to it.
double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}
}  // namespace

TEST(TerminalPort, HangUpEndsTheReadAtOnceWithoutSpinning)
{
    OwnPty pty;
    ASSERT_FALSE(pty.path.empty());
    auto port = OpenTerminalPort(pty.path);
    ASSERT_NE(port, nullptr);
    close(pty.slave);  // the port's descriptor is the only slave left
    pty.slave = -1;
    // With no gap limit, a read for 4 bytes that has received one would wait the full 20 s for the
    // rest unless the hang-up ends it.
    ASSERT_TRUE(port->SetTimeouts({0, 0, 20000, 0, 0}));
    const std::uint8_t first = 7;
    ASSERT_EQ(write(pty.master, &first, 1), 1);

    // Closing the master is the hang-up. It comes after 100 ms, when the read below should already
    // be waiting.
    std::thread hangUp([&] {
        usleep(100000);
        close(pty.master);
        pty.master = -1;
    });
    std::uint8_t buf[4] = {};
    const auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = ThreadCpuMs();
    const std::size_t got = port->Read(buf, sizeof buf);
    const double cpu = ThreadCpuMs() - cpu0;
    const double ms = MsSince(t0);
    // The thread writes pty.master, so it has to be finished before the destructor looks at that
    // field.
    hangUp.join();
    EXPECT_EQ(got, 1u);  // what came before the hang-up
    EXPECT_EQ(buf[0], 7);
    // The lower bound shows that the read waited for more bytes and did not return with the first
    // one; the 10 ms below the sleep allow for the thread starting before the clock.
    EXPECT_GE(ms, 90.0);
    EXPECT_LT(ms, 10000.0);  // not the 20 s of its time-out
    EXPECT_LT(cpu, 50.0);    // waited in poll, did not spin

    // Every read after the hang-up fails at once.
    const auto t1 = std::chrono::steady_clock::now();
    EXPECT_EQ(port->Read(buf, 1), 0u);
    EXPECT_LT(MsSince(t1), 10000.0);
}

TEST(TerminalPort, IntervalAboveIntMaxIsNoEndlessWait)
{
    testsupport::PtyDevice pty(nullptr);
    ASSERT_TRUE(pty.ok());
    auto port = OpenTerminalPort(pty.SlavePath());
    ASSERT_NE(port, nullptr);
    // 0x80000000 is one more than INT_MAX. Converted to int it would turn negative, and poll takes
    // a negative time-out as waiting without end.
    ASSERT_TRUE(port->SetTimeouts({0x80000000u, 0, 150, 0, 0}));
    pty.Inject({9});
    // Gives the byte time to arrive, so the read starts with one byte present and then waits for a
    // second that never comes.
    usleep(20000);
    std::uint8_t buf[2] = {};
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(port->Read(buf, 2), 1u);  // the total time-out ends it
    EXPECT_GE(MsSince(t0), 100.0);
    EXPECT_EQ(buf[0], 9);
}

// The input rate follows every rate set, standard or free: a free rate
// must not stay behind as the input rate once a standard one is chosen,
// neither on the same open nor on the next (the kernel keeps a terminal's
// settings from one open to the next).
TEST(TerminalPort, InputAndOutputRateAreSetTogether)
{
    struct Case {
        const char* what;
        std::vector<std::uint32_t> rates;  // set one after the other
        bool reopenBeforeLast;
    };
    const Case cases[] = {
        {"free, then standard", {14400, 9600}, false},
        {"free, then standard on the next open", {14400, 9600}, true},
        {"standard, then free", {9600, 14400}, false},
        {"free, then another free", {14400, 31250}, false},
        {"115200 typed digit by digit", {1, 11, 115, 1152, 11520, 115200}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OwnPty pty;
        ASSERT_FALSE(pty.path.empty());
        auto port = OpenTerminalPort(pty.path);
        ASSERT_NE(port, nullptr);
        for (std::size_t i = 0; i < c.rates.size(); ++i) {
            if (c.reopenBeforeLast && i + 1 == c.rates.size()) {
                port.reset();
                port = OpenTerminalPort(pty.path);
                ASSERT_NE(port, nullptr);
            }
            ASSERT_TRUE(port->SetLineSettings({c.rates[i], 'N', 8, platform::StopBits::One})) << c.rates[i];
            // The master side reads the settings of its slave.
            const auto rates = platform::TerminalBaudRates(pty.master);
            ASSERT_TRUE(rates);
            EXPECT_EQ(rates->input, c.rates[i]);
            EXPECT_EQ(rates->output, c.rates[i]);
        }
    }
}
