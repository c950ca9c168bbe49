// Intel HEX files for the ATtiny85's flash: reading a file into a byte image
// of the whole flash, with the listing of its records.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace kithex {

inline constexpr std::size_t kFlashBytes = 8192;
inline constexpr std::size_t kPageBytes = 64;
inline constexpr std::size_t kFlashPages = kFlashBytes / kPageBytes;
static_assert(kFlashPages == 128);

using FlashImage = std::array<std::uint8_t, kFlashBytes>;

// The byte of two hexadecimal digits, either case; nothing for anything else.
std::optional<std::uint8_t> HexPairToByte(std::string_view pair);
// Two upper-case digits, high digit first.
std::string ByteToHexPair(std::int32_t v);

// Gets the listing line by line, each line whole.
class ListingSink {
public:
    virtual ~ListingSink() = default;
    virtual void ClearListing() = 0;
    virtual void AddListingLine(const std::string& line) = 0;
};

enum class LoadResult {
    Loaded,
    Rejected,  // a record is damaged, unknown or outside the flash, or the end record is missing
};

struct Loaded {
    FlashImage image;       // 0xFF where the file has no data
    std::uint16_t top = 0;  // highest address with data, 0 without any
};

// Reads records up to the end record. Lists each record as it is read: an
// empty first line, then the address and the data bytes, 16 to a line. With
// `restartLongListing` the listing starts again at the top when it holds
// more than 260 lines. On Rejected `out` is left as it was.
LoadResult LoadHex(std::istream& in, ListingSink& listing, bool restartLongListing, Loaded& out);

}  // namespace kithex
