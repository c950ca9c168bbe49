#include "custombaud.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace platform {

namespace {

std::optional<tcflag_t> BaudConstant(std::uint32_t baud)
{
    switch (baud) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 500000: return B500000;
    case 576000: return B576000;
    case 921600: return B921600;
    case 1000000: return B1000000;
    case 1152000: return B1152000;
    case 1500000: return B1500000;
    case 2000000: return B2000000;
    default: return std::nullopt;
    }
}

}  // namespace

bool SetBaudRate(int fd, std::uint32_t baud)
{
    termios2 t{};
    if (ioctl(fd, TCGETS2, &t) != 0) return false;
    const termios2 before = t;
    const auto constant = BaudConstant(baud);
    const tcflag_t speed = constant ? *constant : BOTHER;
    // The input rate is set too: a free rate set before would stay in its
    // bits, and the kernel keeps a terminal's settings from one open to the
    // next.
    t.c_cflag &= ~tcflag_t(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= speed | (speed << IBSHIFT);
    t.c_ispeed = baud;
    t.c_ospeed = baud;
    if (ioctl(fd, TCSETS2, &t) != 0) return false;
    if (constant) return true;
    // A driver that cannot divide freely quietly keeps the nearest rate it has.
    const auto kept = TerminalBaudRates(fd);
    const std::uint64_t diff = !kept ? baud : kept->output > baud ? kept->output - baud : baud - kept->output;
    if (kept && diff * 50 <= baud) return true;
    ioctl(fd, TCSETS2, &before);
    return false;
}

std::optional<BaudRates> TerminalBaudRates(int fd)
{
    termios2 t{};
    if (ioctl(fd, TCGETS2, &t) != 0) return std::nullopt;
    return BaudRates{std::uint32_t(t.c_ispeed), std::uint32_t(t.c_ospeed)};
}

}  // namespace platform
