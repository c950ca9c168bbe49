#include "commport.h"

#include <cctype>

namespace platform {

namespace {

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool ParseUnsigned(std::string_view s, std::uint32_t& out)
{
    if (s.empty() || s.size() > 9) return false;
    std::uint32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + std::uint32_t(c - '0');
    }
    out = v;
    return true;
}

}  // namespace

std::optional<LineSettings> ParseLineSettings(std::string_view text, const LineSettings& base)
{
    if (const auto colon = text.find(':'); colon != std::string_view::npos) text.remove_prefix(colon + 1);
    LineSettings s = base;
    std::string_view fields[4];
    int count = 0;
    while (true) {
        const auto comma = text.find(',');
        if (count == 4) return std::nullopt;
        fields[count++] = TrimBlanks(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (!ParseUnsigned(fields[0], s.baud) || s.baud == 0) return std::nullopt;
    if (count > 1 && !fields[1].empty()) {
        if (fields[1].size() != 1) return std::nullopt;
        const char p = static_cast<char>(std::toupper(static_cast<unsigned char>(fields[1][0])));
        if (p != 'N' && p != 'E' && p != 'O' && p != 'M' && p != 'S') return std::nullopt;
        s.parity = p;
    }
    if (count > 2 && !fields[2].empty()) {
        std::uint32_t bits = 0;
        if (!ParseUnsigned(fields[2], bits) || bits < 5 || bits > 8) return std::nullopt;
        s.dataBits = int(bits);
    }
    if (count > 3 && !fields[3].empty()) {
        if (fields[3] == "1") s.stopBits = StopBits::One;
        else if (fields[3] == "1.5") s.stopBits = StopBits::OneAndHalf;
        else if (fields[3] == "2") s.stopBits = StopBits::Two;
        else return std::nullopt;
    }
    return s;
}

}  // namespace platform
