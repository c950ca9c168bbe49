// The HEX loader on an arbitrary file; the first byte chooses "Load Hex" or
// "Reload" (the listing that restarts after 260 lines).
#include "targets.h"

#include "kittool/kithex.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fuzztargets {

namespace {
class CountingListing final : public kithex::ListingSink {
public:
    void ShowListing(const std::string& text) override
    {
        ++shown;
        lines.clear();
        std::string_view rest = text;
        while (true) {
            const auto end = rest.find('\n');
            lines.emplace_back(rest.substr(0, end));
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
    }
    // A record's line: its address and up to 16 bytes of three characters;
    // the rest of its 255 bytes on one continuation line.
    void RequireRecordLines(std::size_t count) const
    {
        for (std::size_t i = 0; i < count; ++i) {
            const bool continuation = lines[i].starts_with("     ");
            Require(lines[i].size() <= (continuation ? 5 + (255 - 16) * 3 : 5 + 16 * 3));
        }
    }
    int shown = 0;
    std::vector<std::string> lines;
};
}  // namespace

int HexFile(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const bool reload = (data[0] & 1) != 0;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    CountingListing listing;
    kithex::Loaded out;
    out.image.fill(0x5A);
    out.top = 0x1234;
    const auto result = kithex::LoadHex(in, listing, reload, out);
    Require(listing.shown == 1);
    if (result.fault != kithex::HexFault::None) {
        Require(out.top == 0x1234);
        // The listing ends with the reason and the line, which the file has
        // or, for a missing end record, the one after its last.
        Require(listing.lines.back() == kithex::FaultLine(result));
        listing.RequireRecordLines(listing.lines.size() - 1);
        Require(result.line >= 1 && result.line <= size);
        return 0;
    }
    // The image holds the flash and nothing else.
    Require(out.top < kithex::kFlashBytes);
    for (std::size_t a = std::size_t(out.top) + 1; a < kithex::kFlashBytes; ++a) Require(out.image[a] == 0xFF);
    listing.RequireRecordLines(listing.lines.size());
    if (reload) Require(listing.lines.size() <= 262);
    return 0;
}

}  // namespace fuzztargets

VK_FUZZ_ENTRY(HexFile)
