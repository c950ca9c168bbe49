// The small text readers the parsers share: plain ASCII, no locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// `text` without the leading and trailing characters of `blanks`.
std::string_view Trim(std::string_view text, std::string_view blanks = " \t\r");

// The value of a text of 1 to 9 decimal digits and nothing else; nothing for
// an empty text, a sign, a blank, any other character or a tenth digit.
std::optional<std::uint32_t> ReadDigits(std::string_view text);

}  // namespace platform
