#include "programfile.h"

#include "platform/core/safefile.h"
#include "platform/core/textlines.h"

#include <algorithm>

namespace programfile {

namespace {

// Far above any program built by hand: 10,000 lines are about 300 KB.
constexpr std::size_t kMaxFileBytes = 16u << 20;

constexpr std::string_view kCrLf = "\r\n";

}  // namespace

const std::vector<std::string> kHeader = {
    "[Tekko]", "Datei=", "Datum=", "Klasse=", "Info=", "Delay=0", "Version=1.00", "Autor=T.-K. Ostrim", "Line=10",
};

std::string ProgramFileBytes(const std::vector<std::string>& items)
{
    std::size_t size = 0;
    for (const auto& l : kHeader) size += l.size() + 2;
    for (const auto& l : items) size += l.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const auto* lines : {&kHeader, &items})
        for (const auto& l : *lines) {
            bytes += l;
            bytes += kCrLf;
        }
    return bytes;
}

std::optional<std::vector<std::string>> ProgramOfFile(std::string_view bytes)
{
    const std::string_view first = bytes.substr(0, bytes.find_first_of("\r\n"));
    if (!first.starts_with("[Te")) return std::nullopt;
    std::vector<std::string> lines = platform::SplitLinesAnyEnd(bytes);
    const auto start = std::find(lines.begin(), lines.end(), "PROGRAMM");
    // The editor and the interpreter expect a list that begins with
    // "PROGRAMM"; a file without it is refused like one of another kind.
    if (start == lines.end()) return std::nullopt;
    lines.erase(lines.begin(), start);
    return lines;
}

std::optional<std::vector<std::string>> ReadProgramFile(const std::string& path)
{
    const platform::FileRead file = platform::ReadRegularFile(path, kMaxFileBytes);
    if (file.error != platform::FileError::None) return std::nullopt;
    return ProgramOfFile(file.bytes);
}

bool WriteProgramFile(const std::string& path, const std::vector<std::string>& items)
{
    return platform::WriteFileReplacing(path, ProgramFileBytes(items), platform::Links::WriteThrough) ==
           platform::WriteError::None;
}

}  // namespace programfile
