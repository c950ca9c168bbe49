// Baud rates through Linux's termios2 interface, which sets input and output
// rate together and also takes rates that termios has no constant for (a
// free rate, BOTHER). Kept apart from termios.h, whose struct termios the
// kernel header defines again.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Sets input and output rate of the terminal `fd` to `baud`, leaving the rest
// of its settings: by termios's constant where it has one, else as a free
// rate. False, with the rates as they were, when the driver refuses the
// request or keeps a free rate more than 2 % away from it (a driver without
// free rates).
bool SetBaudRate(int fd, std::uint32_t baud);

struct BaudRates {
    std::uint32_t input = 0;
    std::uint32_t output = 0;
};

// The terminal's input and output rates in baud, free or standard; nothing
// when the settings cannot be read.
std::optional<BaudRates> TerminalBaudRates(int fd);

}  // namespace platform
