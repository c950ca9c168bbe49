/*
 * Opens a pseudo-terminal pair and runs a simulated device on its master end. The serving thread
 * polls the master, passes each byte read to the device's OnByte, and the device answers through
 * Line, which writes to the same descriptor. If the pair cannot be opened, both descriptors stay
 * -1 and no thread starts.
 */
#include "ptydevice.h"

#include "platform/core/custombaud.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

namespace {
void WriteAll(int fd, const std::uint8_t* data, std::size_t n)
{
    // A write may take just part of the data, so the loop goes on from where it stopped. EINTR and
    // EAGAIN are retried; another error drops the rest.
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
        s.baud = platform::TerminalBaudRate(master_).value_or(0);
        return s;
    }
    void Reply(const std::vector<std::uint8_t>& bytes, std::uint64_t delayNs) override
    {
        // Sleeps on the serving thread, so bytes that arrive meanwhile wait in the pty until this
        // reply is written.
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
    // Raw mode from the start: with echo on, the terminal would send the device's own replies back
    // to it as commands.
    cfmakeraw(&raw);
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    slavePath_ = name;
    thread_ = std::thread([this] { Serve(); });
}

PtyDevice::~PtyDevice()
{
    stop_ = true;
    // The thread must end before the descriptors close, or it could poll a number already reused
    // elsewhere.
    if (thread_.joinable()) thread_.join();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
}

void PtyDevice::Inject(const std::vector<std::uint8_t>& bytes) { WriteAll(master_, bytes.data(), bytes.size()); }

void PtyDevice::Serve()
{
    Line line(master_);
    while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        // The 20 ms timeout lets the loop notice stop_ even when no byte arrives.
        if (poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) continue;
        std::uint8_t buf[64];
        const ssize_t n = read(master_, buf, sizeof buf);
        for (ssize_t i = 0; i < n; ++i)
            if (device_) device_->OnByte(buf[i], line);
    }
}

}  // namespace testsupport
