/*
 * Splits a mode text at its commas and checks the fields from left to right, changing a copy of
 * `base`. The first bad field ends the call with nothing, so a caller never gets half-read
 * settings.
 */
#include "commport.h"

#include "textparse.h"

#include <cctype>

namespace platform {

std::optional<LineSettings> ParseLineSettings(std::string_view text, const LineSettings& base)
{
    // Whatever stands before the first colon is dropped without a check.
    if (const auto colon = text.find(':'); colon != std::string_view::npos) text.remove_prefix(colon + 1);
    LineSettings s = base;
    std::string_view fields[4];
    int count = 0;
    while (true) {
        const auto comma = text.find(',');
        // Stops a fifth field before it is written past the array; a trailing comma after four
        // fields counts as one.
        if (count == 4) return std::nullopt;
        fields[count++] = Trim(text.substr(0, comma), " ");
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    const auto baud = ReadDigits(fields[0]);
    if (!baud || *baud == 0) return std::nullopt;
    s.baud = *baud;
    // An empty field keeps the base value: "9600,,7" with the default base gives no parity, 7 data
    // bits and one stop bit.
    if (count > 1 && !fields[1].empty()) {
        if (fields[1].size() != 1) return std::nullopt;
        const char p = static_cast<char>(std::toupper(static_cast<unsigned char>(fields[1][0])));
        if (p != 'N' && p != 'E' && p != 'O' && p != 'M' && p != 'S') return std::nullopt;
        s.parity = p;
    }
    if (count > 2 && !fields[2].empty()) {
        const auto bits = ReadDigits(fields[2]);
        if (!bits || *bits < 5 || *bits > 8) return std::nullopt;
        s.dataBits = int(*bits);
    }
    if (count > 3 && !fields[3].empty()) {
        // Compared as text because of "1.5"; another spelling such as "1.0" is refused.
        if (fields[3] == "1") s.stopBits = StopBits::One;
        else if (fields[3] == "1.5") s.stopBits = StopBits::OneAndHalf;
        else if (fields[3] == "2") s.stopBits = StopBits::Two;
        else return std::nullopt;
    }
    return s;
}

}  // namespace platform
