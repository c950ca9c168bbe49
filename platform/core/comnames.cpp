#include "comnames.h"

#include "safefile.h"

#include <cstdlib>

namespace platform {

namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string ConfigFilePath()
{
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
    if (read.error != FileError::None) return std::nullopt;
    return ComPathFromMapping(read.bytes, number);
}

// The default table.
std::optional<std::string> DefaultComDevicePath(int number)
{
    if (number >= 1 && number <= 4) return "/dev/ttyS" + std::to_string(number - 1);
    if (number >= 5 && number <= 12) return "/dev/ttyUSB" + std::to_string(number - 5);
    if (number >= 13 && number <= 20) return "/dev/ttyACM" + std::to_string(number - 13);
    return std::nullopt;
}

}  // namespace

std::optional<int> ComPortNumber(std::string_view name)
{
    if (name.size() < 4 || name.size() > 6) return std::nullopt;
    for (int i = 0; i < 3; ++i)
        if ((name[i] | 0x20) != "com"[i]) return std::nullopt;
    std::string_view digits = name.substr(3);
    if (digits.front() == '0') return std::nullopt;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n > 255) return std::nullopt;
    return n;
}

std::optional<std::string> ComPathFromMapping(std::string_view text, int number)
{
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view l = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (l.empty() || l.front() == '#') continue;
        const auto eq = l.find('=');
        if (eq == std::string_view::npos) continue;
        if (ComPortNumber(Trim(l.substr(0, eq))) != number) continue;
        std::string_view path = Trim(l.substr(eq + 1));
        if (!path.empty()) return std::string(path);
    }
    return std::nullopt;
}

std::optional<std::string> ComDevicePath(std::string_view name)
{
    const auto number = ComPortNumber(name);
    if (!number) return std::nullopt;
    const std::string var = "COM" + std::to_string(*number);
    if (const char* env = std::getenv(var.c_str()); env && *env) return std::string(env);
    if (auto fromFile = FromConfigFile(*number)) return fromFile;
    return DefaultComDevicePath(*number);
}

}  // namespace platform
