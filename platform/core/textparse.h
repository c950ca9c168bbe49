// The small text readers the parsers share: plain ASCII, no locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// `text` without the leading and trailing characters of `blanks`.
std::string_view Trim(std::string_view text, std::string_view blanks = " \t\r");

// The value of a text of 1 to 9 decimal digits and nothing else; nothing for
// an empty text, a sign, a blank, any other character or a tenth digit.
std::optional<std::uint32_t> ReadDigits(std::string_view text);

// The decimal number that starts at `pos`: [sign] digits [separator digits]
// [E [sign] digits], with a digit before or after the separator; an E without
// digits is not read. Moves `pos` past the number; nothing, with `pos`
// unchanged, when no number starts there. A number beyond the range of a
// double is infinity or zero, with its sign.
std::optional<double> ScanDecimal(std::string_view text, std::size_t& pos, char separator);

}  // namespace platform
