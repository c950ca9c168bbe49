#include "kithex.h"

#include <iterator>
#include <vector>

namespace kithex {

namespace {

std::optional<std::uint8_t> HexDigit(char c)
{
    if (c >= '0' && c <= '9') return std::uint8_t(c - '0');
    if (c >= 'A' && c <= 'F') return std::uint8_t(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return std::uint8_t(c - 'a' + 10);
    return std::nullopt;
}

enum RecordType : std::uint8_t {
    kData = 0x00,
    kEnd = 0x01,
    kSegmentBase = 0x02,
    kSegmentStart = 0x03,
    kLinearBase = 0x04,
    kLinearStart = 0x05,
};

// One line as a record: the byte count, the address, the type, the data and
// the checksum, every pair a hexadecimal byte.
struct Record {
    std::uint16_t address = 0;
    std::uint8_t type = 0;
    std::vector<std::uint8_t> data;
};

HexFault ParseRecord(std::string_view line, Record& r)
{
    // The record mark in the first character is not looked at.
    if (line.size() < 3) return HexFault::NotARecord;
    const auto count = HexPairToByte(line.substr(1, 2));
    if (!count || line.size() < 11 + 2 * std::size_t(*count)) return HexFault::NotARecord;
    std::vector<std::uint8_t> bytes;  // count, address high, address low, type, data, checksum
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < 5 + std::size_t(*count); ++i) {
        const auto b = HexPairToByte(line.substr(1 + 2 * i, 2));
        if (!b) return HexFault::NotARecord;
        bytes.push_back(*b);
        sum = std::uint8_t(sum + *b);
    }
    if (sum != 0) return HexFault::Checksum;
    r.address = std::uint16_t(bytes[1] << 8 | bytes[2]);
    r.type = bytes[3];
    r.data.assign(bytes.begin() + 4, bytes.end() - 1);
    return HexFault::None;
}

// Builds the listing in one piece, so that the memo gets it once.
class Lister {
public:
    // The listing's first line stays empty.
    explicit Lister(bool restartLong) : restartLong_(restartLong), lines_(1) {}
    void StartRecord(std::uint16_t address)
    {
        if (restartLong_ && lines_ > 260) {
            text_.clear();
            lines_ = 0;
        }
        NewLine();
        text_ += ByteToHexPair(address >> 8);
        text_ += ByteToHexPair(address & 0xFF);
        text_ += ' ';
    }
    void Byte(std::size_t index, std::uint8_t b)
    {
        if (index == 16) {
            NewLine();
            text_ += "     ";
        }
        text_ += ' ';
        text_ += ByteToHexPair(b);
    }
    // Below the records listed so far: it never starts a long listing again.
    void Fault(const std::string& line)
    {
        NewLine();
        text_ += line;
    }
    const std::string& Text() const { return text_; }

private:
    void NewLine()
    {
        if (lines_++ > 0) text_ += '\n';
    }

    bool restartLong_;
    std::string text_;
    std::size_t lines_;
};

bool AnyNonZero(const std::vector<std::uint8_t>& bytes)
{
    for (auto b : bytes)
        if (b != 0) return true;
    return false;
}

// From here on a build puts the EEPROM's contents, and above them the fuse
// and lock bytes: data the flash never takes.
constexpr std::uint32_t kEepromBase = 0x810000;

HexFault Check(const Record& r)
{
    switch (r.type) {
    case kData: return std::size_t(r.address) + r.data.size() <= kFlashBytes ? HexFault::None : HexFault::BeyondFlash;
    case kEnd:
    case kSegmentStart:
    case kLinearStart: return HexFault::None;
    // A non-zero base puts the data that follow beyond the flash.
    case kSegmentBase: return AnyNonZero(r.data) ? HexFault::BeyondFlash : HexFault::None;
    case kLinearBase:
        if (!AnyNonZero(r.data)) return HexFault::None;
        return r.data.size() >= 2 && std::uint32_t(r.data[0] << 8 | r.data[1]) << 16 >= kEepromBase
                   ? HexFault::Eeprom
                   : HexFault::BeyondFlash;
    default: return HexFault::UnknownType;
    }
}

// The German texts, in one place; one row per HexFault, in its order.
constexpr const char* kFaultTexts[] = {
    "",
    "kein HEX-Datensatz",
    "Pr\xFC" "fsumme falsch",
    "unbekannter Datensatztyp",
    "Adresse au\xDF" "erhalb des Flash (8 KiB)",
    "EEPROM- oder Fuse-Daten, nicht f\xFC" "r den Flash",
    "Datei endet ohne Ende-Datensatz",
};
static_assert(std::size(kFaultTexts) == std::size_t(HexFault::NoEndRecord) + 1);
constexpr const char* kLineWord = "Zeile ";

const char* FaultText(HexFault fault) { return kFaultTexts[static_cast<std::size_t>(fault)]; }

}  // namespace

std::optional<std::uint8_t> HexPairToByte(std::string_view pair)
{
    if (pair.size() < 2) return std::nullopt;
    const auto high = HexDigit(pair[0]);
    const auto low = HexDigit(pair[1]);
    if (!high || !low) return std::nullopt;
    return std::uint8_t(*high << 4 | *low);
}

std::string ByteToHexPair(std::int32_t v)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(v >> 4) & 0xF], kDigits[v & 0xF]};
}

std::string FaultLine(const LoadResult& result)
{
    return kLineWord + std::to_string(result.line) + ": " + FaultText(result.fault);
}

LoadResult LoadHex(std::istream& in, ListingSink& listing, bool restartLongListing, Loaded& out)
{
    Loaded load;
    load.image.fill(0xFF);
    Lister lister(restartLongListing);
    LoadResult result;
    std::string text;
    while (std::getline(in, text)) {
        ++result.line;
        std::string_view line = text;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        Record record;
        result.fault = ParseRecord(line, record);
        if (result.fault == HexFault::None) result.fault = Check(record);
        if (result.fault != HexFault::None) break;
        lister.StartRecord(record.address);
        for (std::size_t i = 0; i < record.data.size(); ++i) {
            lister.Byte(i, record.data[i]);
            if (record.type != kData) continue;
            const auto address = std::uint16_t(record.address + i);
            load.image[address] = record.data[i];
            if (address > load.top) load.top = address;
        }
        if (record.type == kEnd) {
            listing.ShowListing(lister.Text());
            out = load;
            return result;
        }
    }
    // A read error counts as the end of the file.
    if (result.fault == HexFault::None) {
        result.fault = HexFault::NoEndRecord;
        ++result.line;
    }
    lister.Fault(FaultLine(result));
    listing.ShowListing(lister.Text());
    return result;
}

}  // namespace kithex
