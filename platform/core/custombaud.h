// Baud rates that termios has no constant for, through Linux's termios2
// interface with a free rate (BOTHER). Kept apart from termios.h, whose
// struct termios the kernel header defines again.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Sets input and output rate of the terminal `fd` to `baud`, leaving the rest
// of its settings. False when the driver refuses the request or keeps a rate
// more than 2 % away from it (a driver without free rates).
bool SetCustomBaud(int fd, std::uint32_t baud);

// The terminal's output rate in baud, free or standard; nothing when the
// settings cannot be read.
std::optional<std::uint32_t> TerminalBaudRate(int fd);

}  // namespace platform
