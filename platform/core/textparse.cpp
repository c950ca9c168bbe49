/*
 * Cuts blanks off string views and turns short digit texts into numbers; neither job copies text
 * or consults a locale.
 */
#include "textparse.h"

namespace platform {

std::string_view Trim(std::string_view text, std::string_view blanks)
{
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return text.substr(text.size());
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::optional<std::uint32_t> ReadDigits(std::string_view text)
{
    // Nine digits reach at most 999999999, so the 32-bit sum below cannot overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + std::uint32_t(c - '0');
    }
    return value;
}

}  // namespace platform
