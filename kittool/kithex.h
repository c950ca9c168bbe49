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

// The largest file "Load Hex" reads: an ATtiny85's program takes under 25 KiB
// of HEX text.
inline constexpr std::size_t kMaxHexFileBytes = 1024 * 1024;

// Gets the listing once a load is over, whole: its lines separated by '\n'.
class ListingSink {
public:
    virtual ~ListingSink() = default;
    virtual void ShowListing(const std::string& text) = 0;
};

// Why a file is refused.
enum class HexFault {
    None,         // the file loaded
    NotARecord,   // a line too short for its fields, or a character that is no hexadecimal digit
    Checksum,     // the record's bytes do not add up to 0
    UnknownType,  // a record type beyond 05
    BeyondFlash,  // data at 8192 or above, or an address base that puts the data there
    Eeprom,       // an address base of 0x810000 or above: the EEPROM, fuse or lock bytes a build left in the file
    NoEndRecord,  // the file ends before the end record
};

struct LoadResult {
    HexFault fault = HexFault::None;
    // The file's line that is refused, counted from 1; for NoEndRecord the
    // line after the last; for a file that loaded, its end record's line.
    std::size_t line = 0;
};

// "Zeile 12: Prüfsumme falsch", Windows-1252: the line that ends the listing
// of a refused file.
std::string FaultLine(const LoadResult& result);

struct Loaded {
    FlashImage image;       // 0xFF where the file has no data
    std::uint16_t top = 0;  // highest address with data, 0 without any
};

// Reads records up to the end record and lists them: an empty first line,
// then per record the address and the data bytes, 16 to a line. With
// `restartLongListing` the listing starts again at the top when it holds
// more than 260 lines. The listing of what was read goes to `listing` at the
// end; for a refused file it ends with FaultLine, and `out` is left as it was.
LoadResult LoadHex(std::istream& in, ListingSink& listing, bool restartLongListing, Loaded& out);

}  // namespace kithex
