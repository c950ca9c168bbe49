/*
 * Turns a COM port name into a Linux device path. ComDevicePath reduces the name to its number,
 * then asks the environment, the mapping file and the built-in table in that order; the first to
 * give a path wins. Names in the mapping file go through the same parser as the caller's name.
 */
#include "comnames.h"

#include "safefile.h"
#include "textparse.h"

#include <cstdlib>

namespace platform {

namespace {

std::string ConfigFilePath()
{
    // A relative path is ignored, and the search goes on with HOME.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/comports";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/comports";
    return {};
}

// A mapping file holds a few lines per adapter; anything far larger, a FIFO
// or a device at its place is no mapping and is not read.
constexpr std::size_t kMaxMappingBytes = 64 * 1024;

std::optional<std::string> FromConfigFile(int number)
{
    const std::string file = ConfigFilePath();
    if (file.empty()) return std::nullopt;
    const FileRead read = ReadRegularFile(file, kMaxMappingBytes);
    // A file that cannot be read counts as no mapping, so the default table still applies.
    if (read.error != FileError::None) return std::nullopt;
    return ComPathFromMapping(read.bytes, number);
}

// The default table.
std::optional<std::string> DefaultComDevicePath(int number)
{
    // Each range counts its devices from zero: COM6 gives /dev/ttyUSB1. From COM21 on there is no
    // default.
    if (number >= 1 && number <= 4) return "/dev/ttyS" + std::to_string(number - 1);
    if (number >= 5 && number <= 12) return "/dev/ttyUSB" + std::to_string(number - 5);
    if (number >= 13 && number <= 20) return "/dev/ttyACM" + std::to_string(number - 13);
    return std::nullopt;
}

}  // namespace

std::optional<ComName> ParseComName(std::string_view text)
{
    if (text.starts_with(kDeviceNamespace)) text.remove_prefix(kDeviceNamespace.size());
    // "COM" and one to three digits; this also ensures that `digits` below is not empty.
    if (text.size() < 4 || text.size() > 6) return std::nullopt;
    // Setting bit 0x20 turns an ASCII capital into its small letter, so "COM" and "com" both
    // match.
    for (std::size_t i = 0; i < 3; ++i)
        if ((text[i] | 0x20) != "com"[i]) return std::nullopt;
    const std::string_view digits = text.substr(3);
    const auto n = ReadDigits(digits);
    // Refusing a leading zero rules out both "COM0" and "COM01".
    if (!n || digits.front() == '0' || *n > 255) return std::nullopt;
    // The name is a view into the caller's text and is valid only as long as that text.
    return ComName{text, int(*n)};
}

std::optional<int> ComPortNumber(std::string_view name)
{
    const auto com = ParseComName(name);
    if (!com) return std::nullopt;
    return com->number;
}

std::optional<std::string> ComPathFromMapping(std::string_view text, int number)
{
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view l = Trim(text.substr(0, end));
        // A last line without a newline takes the rest of the text, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (l.empty() || l.front() == '#') continue;
        const auto eq = l.find('=');
        if (eq == std::string_view::npos) continue;
        // An unreadable name gives an empty optional, which equals no number, so the line is
        // skipped.
        if (ComPortNumber(Trim(l.substr(0, eq))) != number) continue;
        std::string_view path = Trim(l.substr(eq + 1));
        // A line with no path does not end the search; a later line for the same port can still
        // supply one.
        if (!path.empty()) return std::string(path);
    }
    return std::nullopt;
}

std::optional<std::string> ComDevicePath(std::string_view name)
{
    const auto number = ComPortNumber(name);
    if (!number) return std::nullopt;
    // Built from the number, so "com7" also looks for the variable COM7. An empty variable counts
    // as unset.
    const std::string var = "COM" + std::to_string(*number);
    if (const char* env = std::getenv(var.c_str()); env && *env) return std::string(env);
    if (auto fromFile = FromConfigFile(*number)) return fromFile;
    return DefaultComDevicePath(*number);
}

}  // namespace platform
