// The kit tool's settings file: one line "COM" and the port number, in the
// current working folder.
#pragma once

#include <cstdint>
#include <string>

namespace kitsettings {

inline constexpr const char* kSettingsFile = "Torvimo85.ini";
inline constexpr std::int32_t kDefaultPort = 2;

// The digit in the fourth character of the first line; kDefaultPort when the
// file is missing or cannot be read, or there is no digit there.
std::int32_t ReadPortNumber(const std::string& file = kSettingsFile);
// Creates or replaces the file with "COM" + the number and CR LF. False when
// it cannot be written (nobody is told).
bool WritePortNumber(std::int32_t portNumber, const std::string& file = kSettingsFile);

}  // namespace kitsettings
