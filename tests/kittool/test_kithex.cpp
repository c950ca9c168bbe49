// Reading Intel HEX files into the flash image, and their listing.
#include "kitfixture.h"
#include "kittool/kithex.h"

#include <gtest/gtest.h>

using kithex::LoadResult;
using kittest::Bytes;
using kittest::HexEnd;
using kittest::HexRecord;
using kittest::Lines;

namespace {

// Keeps the text of the latest call, cut into lines, and counts the calls. Each call replaces the
// lines of the one before, so a sink used for two loads holds the second listing while its count
// runs on.
struct Listing : kithex::ListingSink {
    void ShowListing(const std::string& text) override
    {
        lines = kittest::SplitLines(text);
        ++shows;
    }
    std::vector<std::string> lines;
    int shows = 0;
};

// The load and the sink belong to the caller, so a test can load twice into the same ones and see
// what the second load leaves of the first.
LoadResult Load(const std::string& text, kithex::Loaded& out, Listing& listing, bool restart = false)
{
    std::istringstream in(text);
    return kithex::LoadHex(in, listing, restart, out);
}

}  // namespace

TEST(HexPairs, ReadBothCasesAndNothingElse)
{
    EXPECT_EQ(kithex::HexPairToByte("00"), 0x00);
    EXPECT_EQ(kithex::HexPairToByte("9F"), 0x9F);
    EXPECT_EQ(kithex::HexPairToByte("ab"), 0xAB);
    EXPECT_EQ(kithex::HexPairToByte("Ff"), 0xFF);
    for (const char* bad : {"G0", "0g", " 1", "1 ", ":0", "0", ""}) EXPECT_EQ(kithex::HexPairToByte(bad), std::nullopt) << bad;
    EXPECT_EQ(kithex::ByteToHexPair(0x0A), "0A");
    EXPECT_EQ(kithex::ByteToHexPair(0xC8), "C8");
}

TEST(HexLoad, ListsRecordsSixteenBytesToALine)
{
    kithex::Loaded out;
    Listing listing;
    const auto file = Lines({HexRecord(0x0010, 0, {1, 2, 3}), HexRecord(0x0100, 0, Bytes(32, 0x20)), HexEnd()});
    ASSERT_EQ(Load(file, out, listing), LoadResult::Loaded);
    // Each record starts a line with its address; past sixteen bytes it goes on below, indented by
    // six blanks. The end record is listed too, as its address with no bytes.
    EXPECT_EQ(listing.lines, (std::vector<std::string>{
                                 "",
                                 "0010  01 02 03",
                                 "0100  20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F",
                                 "      30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F",
                                 "0000 ",
                             }));
    // The top is the last address that holds data, not the one after it: 0x0100 + 32 - 1 = 0x011F.
    EXPECT_EQ(out.top, 0x011F);
    EXPECT_EQ(out.image[0x10], 1);
    EXPECT_EQ(out.image[0x12], 3);
    // No record covers this byte, so it reads as erased flash.
    EXPECT_EQ(out.image[0x13], 0xFF);
    EXPECT_EQ(out.image[0x11F], 0x3F);
}

TEST(HexLoad, ReadsWhatTheFormatAllowsBesidesData)
{
    struct Case {
        const char* what;
        std::vector<std::string> records;
        std::uint16_t address;
        std::uint8_t value;
        std::uint16_t top;
    };
    const std::string lower = [] {
        std::string r = HexRecord(0x0ABC, 0, {0xAB, 0xCD});
        for (auto& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
        return r;
    }();
    const Case cases[] = {
        {"lower-case digits", {lower}, 0x0ABC, 0xAB, 0x0ABD},
        {"segment and linear bases of zero", {HexRecord(0, 2, {0, 0}), HexRecord(0, 4, {0, 0}), HexRecord(0x40, 0, {7})}, 0x40, 7, 0x40},
        {"start addresses ignored", {HexRecord(0, 3, {0x12, 0x34, 0x56, 0x78}), HexRecord(0, 5, {0, 0, 0x10, 0}), HexRecord(2, 0, {9})}, 2, 9, 2},
        {"an empty data record goes on", {HexRecord(0, 0, {}), HexRecord(0x1FFF, 0, {0x55})}, 0x1FFF, 0x55, 0x1FFF},
        {"no data at all", {}, 0, 0xFF, 0},
    };
    for (const auto& c : cases) {
        auto records = c.records;
        records.push_back(HexEnd());
        records.push_back("garbage after the end is not read");
        kithex::Loaded out;
        Listing listing;
        ASSERT_EQ(Load(Lines(records), out, listing), LoadResult::Loaded) << c.what;
        EXPECT_EQ(out.image[c.address], c.value) << c.what;
        // A file without data gives top 0, the same as a single byte at address 0; only the image
        // tells the two apart.
        EXPECT_EQ(out.top, c.top) << c.what;
        // Start addresses carry no flash bytes.
        EXPECT_EQ(out.image[0], c.address == 0 ? c.value : 0xFF) << c.what;
    }
}

TEST(HexLoad, HighestAddressGivesThePageCount)
{
    // A page is 64 bytes: 0x3F / 64 + 1 = 1 page, but 0x40 / 64 + 1 = 2.
    for (const auto& [address, top] : {std::pair{0x3Fu, 0x3Fu}, std::pair{0x40u, 0x40u}}) {
        kithex::Loaded out;
        Listing listing;
        ASSERT_EQ(Load(Lines({HexRecord(std::uint16_t(address), 0, {1}), HexEnd()}), out, listing), LoadResult::Loaded);
        EXPECT_EQ(out.top, top);
        EXPECT_EQ(out.top / kithex::kPageBytes + 1, address == 0x3F ? 1u : 2u);
    }
}

TEST(HexLoad, RejectedFileLeavesTheLoadBeforeAndListsUpToTheFault)
{
    kithex::Loaded out;
    Listing listing;
    ASSERT_EQ(Load(Lines({HexRecord(0, 0, {1}), HexEnd()}), out, listing), LoadResult::Loaded);
    // A copy, because the next load goes into the same object and is compared with this state.
    const auto before = out.image;
    // The second record adds up to 0x01 + 0x30 + 0x03 = 0x34, so the matching checksum is 0xCC and
    // CD is one too many. The record before it is valid and gets listed, yet its byte must not
    // reach the image.
    EXPECT_EQ(Load(Lines({HexRecord(0x20, 0, {2}), ":0100300003CD", HexEnd()}), out, listing), LoadResult::Rejected);
    EXPECT_EQ(out.image, before);
    EXPECT_EQ(out.top, 0);
    EXPECT_EQ(listing.lines, (std::vector<std::string>{"", "0020  02"}));
}

TEST(HexLoad, ReloadStartsALongListingAgain)
{
    std::vector<std::string> records;
    for (int i = 0; i < 300; ++i) records.push_back(HexRecord(std::uint16_t(i), 0, {std::uint8_t(i)}));
    records.push_back(HexEnd());
    kithex::Loaded out;
    Listing plain, reload;
    ASSERT_EQ(Load(Lines(records), out, plain), LoadResult::Loaded);
    // The empty first line, 300 records and the end record.
    EXPECT_EQ(plain.lines.size(), 302u);
    EXPECT_EQ(plain.shows, 1);

    // With the empty first line, the 261st record finds 261 lines.
    ASSERT_EQ(Load(Lines(records), out, reload, true), LoadResult::Loaded);
    EXPECT_EQ(reload.shows, 1);
    // The listing starts again at the record for address 260 = 0x0104, now without an empty first
    // line: 40 records up to 299 and the end record make 41 lines. The data byte there is 260 mod
    // 256 = 4.
    ASSERT_EQ(reload.lines.size(), 41u);
    EXPECT_EQ(reload.lines.front(), "0104  04");
    EXPECT_EQ(reload.lines.back(), "0000 ");
}
