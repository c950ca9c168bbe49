/*
 * Takes the port from one fixed character of the settings file, with a default for whatever does
 * not fit, and writes the file back after two checks that tell an unusable place from a failed
 * write.
 */
#include "kitsettings.h"

#include "platform/core/safefile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kitsettings {

namespace {

constexpr std::size_t kPortCharacter = 3;  // the fourth

// "kit/x.ini" gives "kit", "/x.ini" gives "/" and a bare "x.ini" gives ".".
std::string FolderOf(const std::string& file)
{
    const auto slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

}  // namespace

std::int32_t ReadPortNumber(const std::string& file)
{
    const auto read = platform::ReadRegularFileStart(file, kPortCharacter + 1);
    if (read.error != platform::FileError::None || read.bytes.size() <= kPortCharacter) return kDefaultPort;
    // The first line ends before the fourth character: no digit there.
    for (std::size_t i = 0; i < kPortCharacter; ++i)
        if (read.bytes[i] == '\n' || read.bytes[i] == '\r') return kDefaultPort;
    const char c = read.bytes[kPortCharacter];
    return c >= '0' && c <= '9' ? c - '0' : kDefaultPort;
}

WriteResult WritePortNumber(std::int32_t portNumber, const std::string& file)
{
    struct stat st {};
    if (stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return WriteResult::CannotCreate;
    // The replacement is a new file renamed into place, so the permissions of the folder decide,
    // not those of the old file.
    if (access(FolderOf(file).c_str(), W_OK | X_OK) != 0) return WriteResult::CannotCreate;
    const std::string line = "COM" + std::to_string(portNumber) + "\r\n";
    return platform::WriteFileReplacing(file, line) ? WriteResult::Written : WriteResult::IoError;
}

std::string WriteErrorText(const std::string& file)
{
    return "E/A-Fehler: Die Datei " + file + " konnte nicht geschrieben werden.";
}

}  // namespace kitsettings
