/*
 * Runs a FakeDevice behind a real pseudo-terminal. The constructor opens the pair and starts a
 * thread in Serve, which polls the master, hands each byte read to the device and lets it answer
 * through Line. Babble and HangUpAfterMs only set atomics that this loop picks up on its next
 * turn, while Inject writes to the master from the caller's thread.
 */
#include "ptydevice.h"

#include "platform/core/custombaud.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

namespace {
// A partial write moves the pointer on and the loop sends the rest; an error other than EINTR or
// EAGAIN drops what is left without a report.
void WriteAll(int fd, const std::uint8_t* data, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = write(fd, data, n);
        if (w > 0) {
            data += w;
            n -= std::size_t(w);
        } else if (w < 0 && errno != EINTR && errno != EAGAIN) {
            return;
        }
    }
}
}  // namespace

// The device's view of the pty: the slave's settings, which the master side
// reads back; the modem lines of a pty cannot be seen.
class PtyDevice::Line final : public DeviceLine {
public:
    explicit Line(int master) : master_(master) {}
    platform::LineSettings Settings() const override
    {
        platform::LineSettings s;
        s.baud = platform::TerminalBaudRates(master_).value_or(platform::BaudRates{}).output;
        return s;
    }
    void Reply(const std::vector<std::uint8_t>& bytes, std::uint64_t delayNs) override
    {
        // Sleeps in real time on the calling thread, so a device answering from OnByte gets no
        // further bytes until the delay is over.
        if (delayNs) platform::SystemClock().SleepNs(delayNs);
        WriteAll(master_, bytes.data(), bytes.size());
    }
    bool Rts() const override { return false; }
    bool Dtr() const override { return false; }
    bool Break() const override { return false; }
    void SetCts(bool) override {}

private:
    int master_;
};

PtyDevice::PtyDevice(std::shared_ptr<FakeDevice> device) : device_(std::move(device))
{
    char name[256] = {};
    termios raw{};
    // Raw mode passes every byte unchanged, with no echo or line-ending translation.
    cfmakeraw(&raw);
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    // A full line never blocks the device's thread, so it always sees stop_.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    slavePath_ = name;
    // Started last, because Serve uses master_ from its first statement.
    thread_ = std::thread([this] { Serve(); });
}

PtyDevice::~PtyDevice()
{
    stop_ = true;
    // Joined before the closes: Serve may close both descriptors itself, and its -1 marks keep
    // them from being closed twice.
    if (thread_.joinable()) thread_.join();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
}

void PtyDevice::Inject(const std::vector<std::uint8_t>& bytes) { WriteAll(master_, bytes.data(), bytes.size()); }

void PtyDevice::Babble(int byte) { babble_ = byte; }

void PtyDevice::HangUpAfterMs(int delayMs)
{
    hangUpAtNs_ = std::int64_t(platform::SystemClock().NowNs()) + std::int64_t(delayMs) * 1000000;
}

void PtyDevice::Serve()
{
    Line line(master_);
    std::uint8_t noise[256];
    while (!stop_) {
        const std::int64_t hangUpAt = hangUpAtNs_;
        if (hangUpAt >= 0 && std::int64_t(platform::SystemClock().NowNs()) >= hangUpAt) {
            // Both of the device's descriptors: the program's is the last slave.
            close(slave_);
            close(master_);
            slave_ = master_ = -1;
            return;
        }
        const int babble = babble_;
        // POLLOUT is asked for only while babbling; an idle line is nearly always writable, so
        // poll would otherwise return at once and the loop would spin.
        pollfd p{master_, short(POLLIN | (babble >= 0 ? POLLOUT : 0)), 0};
        const int timeoutMs = hangUpAt >= 0 ? 1 : 20;
        if (poll(&p, 1, timeoutMs) <= 0) continue;
        if (p.revents & POLLOUT) {
            std::fill(std::begin(noise), std::end(noise), std::uint8_t(babble));
            (void)!write(master_, noise, sizeof noise);
        }
        if (!(p.revents & POLLIN)) continue;
        std::uint8_t buf[64];
        const ssize_t n = read(master_, buf, sizeof buf);
        // A failed read gives -1, so the loop body is skipped.
        for (ssize_t i = 0; i < n; ++i)
            if (device_) device_->OnByte(buf[i], line);
    }
}

}  // namespace testsupport
