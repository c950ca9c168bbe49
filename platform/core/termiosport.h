// A serial port on a Linux terminal device (termios), in raw mode with no
// flow control of any kind.
#pragma once

#include "commport.h"

namespace platform {

// Opens `path` exclusively (TIOCEXCL and a non-blocking flock) without making
// it the controlling terminal. Refuses anything that is not a character
// device and a terminal. nullptr on failure.
std::unique_ptr<SerialPort> OpenTerminalPort(const std::string& path);

}  // namespace platform
