// Maps the Windows port names "COM1" ... onto Linux device paths:
// the environment variable COMn, else a line COMn=PATH in
// $XDG_CONFIG_HOME/comports (default ~/.config/comports; a regular file of
// at most 64 KiB, else it is ignored), else the default
// table COM1-4 -> /dev/ttyS0-3, COM5-12 -> /dev/ttyUSB0-7,
// COM13-20 -> /dev/ttyACM0-7.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Windows device namespace, in which "\\.\COM12" names COM12.
inline constexpr std::string_view kDeviceNamespace = "\\\\.\\";

// A port name as the programs write it: "COMn" in any case, n 1 to 255 in
// decimal without leading zeros, also in the device namespace. `name` is the
// "COMn" without that prefix.
struct ComName {
    std::string_view name;
    int number = 0;
};
// Nothing for any other text.
std::optional<ComName> ParseComName(std::string_view text);

// The n of a port name; nothing for any other text.
std::optional<int> ComPortNumber(std::string_view name);

// The path that the lines COMn=PATH of a mapping file's text give port
// `number`: the first such line with a path; blank lines and lines starting
// with "#" are skipped. Nothing when no line maps it.
std::optional<std::string> ComPathFromMapping(std::string_view text, int number);

// The device path for the port name; nothing when the name is no COM name or
// is not mapped.
std::optional<std::string> ComDevicePath(std::string_view name);

}  // namespace platform
