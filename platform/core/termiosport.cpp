#include "termiosport.h"

#include "comnames.h"
#include "custombaud.h"
#include "mmtimer.h"
#include "safefile.h"
#include "textlines.h"
#include "unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

// Milliseconds left until `deadlineNs`, for poll(): never negative, never
// beyond what poll() takes as a finite wait.
int MsLeft(std::uint64_t deadlineNs)
{
    const std::uint64_t now = SystemClock().NowNs();
    if (now >= deadlineNs) return 0;
    // Rounds up, so 1 ns left still gives 1 ms: 0 must mean that the deadline has passed, since
    // callers stop on it.
    const std::uint64_t ms = (deadlineNs - now + 999999u) / 1000000u;
    return ms > INT_MAX ? INT_MAX : int(ms);
}

// A time-out in milliseconds as a finite poll() wait.
int PollMs(std::uint32_t ms) { return ms > std::uint32_t(INT_MAX) ? INT_MAX : int(ms); }

// The deadline `ms` milliseconds from now; saturates instead of wrapping.
std::uint64_t DeadlineAfterMs(std::uint64_t ms)
{
    const std::uint64_t now = SystemClock().NowNs();
    // Whole milliseconds that still fit below UINT64_MAX; testing against this first keeps the
    // product and the sum below from wrapping.
    const std::uint64_t room = (UINT64_MAX - now) / 1000000u;
    return ms >= room ? UINT64_MAX : now + ms * 1000000u;
}

class TerminalPort final : public SerialPort {
public:
    explicit TerminalPort(UniqueFd fd) : fd_(std::move(fd)) {}
    // Gives up the exclusive use; the descriptor closes after it.
    ~TerminalPort() override { ioctl(fd_.get(), TIOCNXCL); }

    bool Configure()
    {
        termios t{};
        if (tcgetattr(fd_.get(), &t) != 0) return false;
        cfmakeraw(&t);
        t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY | INPCK | PARMRK | IGNPAR);
        t.c_cflag |= CLOCAL | CREAD;
        t.c_cflag &= ~tcflag_t(CRTSCTS | HUPCL);
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        return tcsetattr(fd_.get(), TCSANOW, &t) == 0;
    }

    bool SetLineSettings(const LineSettings& s) override
    {
        termios t{};
        if (tcgetattr(fd_.get(), &t) != 0) return false;
        const termios before = t;
        t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
        switch (s.dataBits) {
        case 5: t.c_cflag |= CS5; break;
        case 6: t.c_cflag |= CS6; break;
        case 7: t.c_cflag |= CS7; break;
        default: t.c_cflag |= CS8; break;
        }
        switch (s.parity) {
        case 'E': t.c_cflag |= PARENB; break;
        case 'O': t.c_cflag |= PARENB | PARODD; break;
        case 'M': t.c_cflag |= PARENB | PARODD | CMSPAR; break;
        case 'S': t.c_cflag |= PARENB | CMSPAR; break;
        default: break;
        }
        if (s.stopBits != StopBits::One) t.c_cflag |= CSTOPB;
        if (tcsetattr(fd_.get(), TCSANOW, &t) != 0) return false;
        if (SetBaudRate(fd_.get(), s.baud)) return true;
        // A rate the driver cannot make leaves the port as it was.
        tcsetattr(fd_.get(), TCSANOW, &before);
        return false;
    }

    bool SetTimeouts(const CommTimeouts& t) override
    {
        timeouts_ = t;
        return true;
    }

    std::size_t Write(const std::uint8_t* data, std::size_t count) override
    {
        const std::uint64_t totalMs =
            std::uint64_t(timeouts_.writeTotalMultiplier) * count + timeouts_.writeTotalConstant;
        const std::uint64_t deadline = DeadlineAfterMs(totalMs);
        std::size_t done = 0;
        while (done < count) {
            const ssize_t n = write(fd_.get(), data + done, count - done);
            if (n > 0) {
                done += std::size_t(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR) break;
            pollfd p{fd_.get(), POLLOUT, 0};
            const int wait = totalMs == 0 ? -1 : MsLeft(deadline);
            if (totalMs != 0 && wait == 0) break;
            if (poll(&p, 1, wait) < 0 && errno != EINTR) break;
            if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) break;
        }
        return done;
    }

    std::size_t Read(std::uint8_t* data, std::size_t count) override
    {
        const auto& t = timeouts_;
        const bool immediate = t.readInterval == CommTimeouts::kMaxTimeout &&
                               t.readTotalMultiplier == 0 && t.readTotalConstant == 0;
        const std::uint64_t totalMs = std::uint64_t(t.readTotalMultiplier) * count + t.readTotalConstant;
        const std::uint64_t deadline = DeadlineAfterMs(totalMs);
        std::size_t done = 0;
        bool readable = false;  // poll() said a read would not wait
        while (done < count) {
            const ssize_t n = read(fd_.get(), data + done, count - done);
            if (n > 0) {
                done += std::size_t(n);
                readable = false;
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR) break;  // EIO: the other side is gone
            // Readable but nothing to read: the device hung up.
            if (n == 0 && readable) break;
            if (immediate) break;
            int wait = -1;
            if (totalMs != 0) {
                wait = MsLeft(deadline);
                if (wait == 0) break;
            }
            if (done > 0 && t.readInterval != 0 && t.readInterval != CommTimeouts::kMaxTimeout)
                wait = wait < 0 ? PollMs(t.readInterval) : std::min(wait, PollMs(t.readInterval));
            pollfd p{fd_.get(), POLLIN, 0};
            const int r = poll(&p, 1, wait);
            if (r < 0 && errno != EINTR) break;
            if (r == 0) {
                if (totalMs == 0 || MsLeft(deadline) == 0 || done > 0) break;
                continue;
            }
            // A hang-up (an adapter pulled out, the far side of a pty closed)
            // stays reported: waiting on it again would spin until the time-out.
            if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
                if (p.revents & POLLIN) {
                    const ssize_t last = read(fd_.get(), data + done, count - done);
                    if (last > 0) done += std::size_t(last);
                }
                break;
            }
            readable = r > 0 && (p.revents & POLLIN);
        }
        return done;
    }

    bool SetRts(bool on) override { return SetModemBit(TIOCM_RTS, on); }
    bool SetDtr(bool on) override { return SetModemBit(TIOCM_DTR, on); }
    bool SetBreak(bool on) override { return ioctl(fd_.get(), on ? TIOCSBRK : TIOCCBRK) == 0; }

    std::optional<bool> GetCts() override
    {
        int bits = 0;
        if (ioctl(fd_.get(), TIOCMGET, &bits) != 0) return std::nullopt;
        return (bits & TIOCM_CTS) != 0;
    }

    bool Purge() override
    {
        const bool tx = tcflush(fd_.get(), TCOFLUSH) == 0;
        const bool rx = tcflush(fd_.get(), TCIFLUSH) == 0;
        return tx && rx;
    }

    std::optional<std::uint32_t> BytesWaiting() override
    {
        int n = 0;
        if (ioctl(fd_.get(), FIONREAD, &n) != 0 || n < 0) return std::nullopt;
        return std::uint32_t(n);
    }

private:
    // One line per call: these run thousands of times a second while a chip
    // is programmed.
    bool SetModemBit(int bit, bool on) { return ioctl(fd_.get(), on ? TIOCMBIS : TIOCMBIC, &bit) == 0; }

    UniqueFd fd_;
    // Looked up at the start of a Read or in a Write, so a change applies from the next call.
    CommTimeouts timeouts_{};
};

// A name without a device path and a device that will not open both give nullptr.
class SystemPortProvider final : public PortProvider {
public:
    std::unique_ptr<SerialPort> Open(std::string_view comName) override
    {
        const auto path = ComDevicePath(comName);
        if (!path) return nullptr;
        return OpenTerminalPort(*path);
    }
};

}  // namespace

// A line "serial /dev/ttyS 4 64-95 serial" owns 4:70 but not 4:96; a single minor counts as a
// range of one.
bool IsTerminalDeviceNumber(std::uint32_t majorNumber, std::uint32_t minorNumber, std::string_view drivers)
{
    for (const std::string& line : SplitLines(drivers)) {
        // name, default node, major, minor or minor range, type
        char name[128], node[128], minors[64];
        unsigned long majorOfLine = 0;
        // The widths leave room for the closing NUL in each buffer; a line with fewer than four
        // fields is skipped.
        if (std::sscanf(line.c_str(), "%127s %127s %lu %63s", name, node, &majorOfLine, minors) != 4) continue;
        if (majorOfLine != majorNumber) continue;
        char* end = nullptr;
        const unsigned long first = std::strtoul(minors, &end, 10);
        if (end == minors) continue;
        unsigned long last = first;
        if (*end == '-') {
            char* rangeEnd = nullptr;
            last = std::strtoul(end + 1, &rangeEnd, 10);
            if (rangeEnd == end + 1) continue;
        }
        if (minorNumber >= first && minorNumber <= last) return true;
    }
    return false;
}

namespace {
// Files in /proc report size 0, so ReadRegularFile starts with one byte and doubles its buffer up
// to this limit. A longer list is an error, and then no device passes.
constexpr std::size_t kDriversFileLimit = 64 * 1024;

// A character device whose number a terminal driver owns.
bool IsTerminalDevice(const struct stat& st)
{
    if (!S_ISCHR(st.st_mode)) return false;
    const FileRead drivers = ReadRegularFile("/proc/tty/drivers", kDriversFileLimit);
    if (drivers.error != FileError::None) return false;
    return IsTerminalDeviceNumber(major(st.st_rdev), minor(st.st_rdev), drivers.bytes);
}
}  // namespace

std::unique_ptr<SerialPort> OpenTerminalPort(const std::string& path)
{
    // Checked before the open: opening some devices already makes them act.
    struct stat before{};
    if (stat(path.c_str(), &before) != 0 || !IsTerminalDevice(before)) return nullptr;
    // Non-blocking, so that a modem line or a held lock never stops the open.
    UniqueFd fd(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) return nullptr;
    struct stat st{};
    // The same device that was checked; the lock before TIOCEXCL, which must
    // not be left set on a port someone else holds.
    if (fstat(fd.get(), &st) != 0 || !S_ISCHR(st.st_mode) || st.st_rdev != before.st_rdev || !isatty(fd.get()) ||
        flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || ioctl(fd.get(), TIOCEXCL) != 0)
        return nullptr;
    auto port = std::make_unique<TerminalPort>(std::move(fd));
    if (!port->Configure()) return nullptr;
    return port;
}

PortProvider& SystemPorts()
{
    static SystemPortProvider provider;
    return provider;
}

}  // namespace platform
