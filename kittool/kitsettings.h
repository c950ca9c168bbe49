// The kit tool's settings file: one line "COM" and the port number, in the
// current working folder.
#pragma once

#include <cstdint>
#include <string>

namespace kitsettings {

inline constexpr const char* kSettingsFile = "Torvimo85.ini";
inline constexpr std::int32_t kDefaultPort = 2;

// The digit in the fourth character of the first line; kDefaultPort when the
// file is missing, not a regular file or cannot be read, or there is no digit
// there. Reads no more than those four characters.
std::int32_t ReadPortNumber(const std::string& file = kSettingsFile);

enum class WriteResult {
    Written,
    CannotCreate,  // nothing written: the file is write-protected, a folder,
                   // FIFO, socket or device has its name, or the folder takes
                   // no file
    IoError,       // the file could be made but not written whole
};
// Replaces the file with "COM" + the number and CR LF, through a temporary
// file and a rename: a link in its place is replaced, never written through.
// On failure the old file stays as it was, also where the folder takes no
// new file and the old one is written in place.
WriteResult WritePortNumber(std::int32_t portNumber, const std::string& file = kSettingsFile);

// The German message the window shows for WriteResult::IoError.
std::string WriteErrorText(const std::string& file = kSettingsFile);

}  // namespace kitsettings
