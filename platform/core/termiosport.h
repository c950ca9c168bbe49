// A serial port on a Linux terminal device (termios), in raw mode with no
// flow control of any kind.
#pragma once

#include "commport.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Opens `path` exclusively (TIOCEXCL and a non-blocking flock) without making
// it the controlling terminal. Before it opens anything it checks that the
// path is a character device whose number a terminal driver of
// /proc/tty/drivers owns. nullptr on failure.
std::unique_ptr<SerialPort> OpenTerminalPort(const std::string& path);

// Whether a line of `drivers` (the text of /proc/tty/drivers) owns the
// device number major:minor.
bool IsTerminalDeviceNumber(std::uint32_t majorNumber, std::uint32_t minorNumber, std::string_view drivers);

}  // namespace platform
