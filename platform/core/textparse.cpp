#include "textparse.h"

#include <charconv>
#include <limits>
#include <string>

namespace platform {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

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

std::optional<double> ScanDecimal(std::string_view text, std::size_t& pos, char separator)
{
    std::size_t p = pos;
    // The number as from_chars reads it: no plus, a point as separator.
    std::string number;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    if (negative) number += '-';
    std::size_t digits = 0;
    // Where the first significant digit stands, for a number beyond range:
    // the count of significant digits before the separator, or minus the
    // zeros after it.
    long magnitude = 0;
    bool significant = false;
    for (; p < text.size() && IsDigit(text[p]); ++p, ++digits) {
        if (text[p] != '0') significant = true;
        if (significant) ++magnitude;
        number += text[p];
    }
    if (p < text.size() && text[p] == separator) {
        number += '.';
        for (++p; p < text.size() && IsDigit(text[p]); ++p, ++digits) {
            if (text[p] != '0') significant = true;
            if (!significant) --magnitude;
            number += text[p];
        }
    }
    if (digits == 0) return std::nullopt;
    if (p < text.size() && (text[p] == 'E' || text[p] == 'e')) {
        std::size_t q = p + 1;
        bool minus = false;
        if (q < text.size() && (text[q] == '+' || text[q] == '-')) minus = text[q++] == '-';
        if (q < text.size() && IsDigit(text[q])) {
            number += minus ? "e-" : "e";
            long exponent = 0;
            for (; q < text.size() && IsDigit(text[q]); ++q) {
                number += text[q];
                if (exponent < 1000000) exponent = exponent * 10 + (text[q] - '0');
            }
            magnitude += minus ? -exponent : exponent;
            p = q;
        }
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative) value = -value;
    }
    pos = p;
    return value;
}

}  // namespace platform
