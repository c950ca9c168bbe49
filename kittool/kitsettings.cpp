#include "kitsettings.h"

#include "platform/core/safefile.h"

namespace kitsettings {

namespace {

constexpr std::size_t kPortCharacter = 3;  // the fourth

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
    const std::string line = "COM" + std::to_string(portNumber) + "\r\n";
    // The tool writes here without asking, in whatever folder it runs in:
    // a link in the file's place is never followed.
    switch (platform::WriteFileReplacing(file, line, platform::Links::Replace)) {
    case platform::WriteError::None: return WriteResult::Written;
    case platform::WriteError::NotCreated: return WriteResult::CannotCreate;
    case platform::WriteError::Failed: break;
    }
    return WriteResult::IoError;
}

std::string WriteErrorText(const std::string& file)
{
    return "E/A-Fehler: Die Datei " + file + " konnte nicht geschrieben werden.";
}

}  // namespace kitsettings
