/*
 * Sets a free rate by reading the settings, changing only the speed fields and reading back what
 * the driver kept.
 */
#include "custombaud.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace platform {

bool SetCustomBaud(int fd, std::uint32_t baud)
{
    termios2 t{};
    if (ioctl(fd, TCGETS2, &t) != 0) return false;
    t.c_cflag &= ~tcflag_t(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = baud;
    t.c_ospeed = baud;
    if (ioctl(fd, TCSETS2, &t) != 0) return false;
    // A driver that cannot divide freely quietly keeps the nearest rate it has.
    const auto kept = TerminalBaudRate(fd);
    if (!kept) return false;
    const std::uint64_t diff = *kept > baud ? *kept - baud : baud - *kept;
    // At 100000 baud a difference of 2000 passes (2000 * 50 = 100000) and 2001 fails; 64 bits hold
    // the product.
    return diff * 50 <= baud;
}

std::optional<std::uint32_t> TerminalBaudRate(int fd)
{
    termios2 t{};
    if (ioctl(fd, TCGETS2, &t) != 0) return std::nullopt;
    return std::uint32_t(t.c_ospeed);
}

}  // namespace platform
