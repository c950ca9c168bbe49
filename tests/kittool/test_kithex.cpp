// Reading Intel HEX files into the flash image, and their listing.
#include "kitfixture.h"
#include "kittool/kithex.h"

#include <gtest/gtest.h>

using kithex::HexFault;
using kithex::LoadResult;
using kittest::Bytes;
using kittest::Damaged;
using kittest::HexEnd;
using kittest::HexRecord;
using kittest::Lines;

namespace {

// Stands in for the display behind LoadHex. It keeps just the text shown last, cut into lines, and
// counts the calls, so a test can tell one final listing from several partial ones.
struct Listing : kithex::ListingSink {
    void ShowListing(const std::string& text) override
    {
        // Assigned, not appended: when a test loads twice into the same Listing, the lines of the
        // second load replace those of the first.
        lines = kittest::SplitLines(text);
        ++shows;
    }
    std::vector<std::string> lines;
    int shows = 0;
};

// Runs LoadHex on text held in memory. `out` belongs to the caller and may already hold an earlier
// load, which is how a test sees what a refused file leaves behind. `restart` asks for the listing
// to begin again once it has grown long.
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
    // Both digits must be hex and both must be there: a wrong first or second character, a blank
    // on either side, a single digit and an empty string all give nullopt rather than a partial
    // value.
    for (const char* bad : {"G0", "0g", " 1", "1 ", ":0", "0", ""}) EXPECT_EQ(kithex::HexPairToByte(bad), std::nullopt) << bad;
    EXPECT_EQ(kithex::ByteToHexPair(0x0A), "0A");
    EXPECT_EQ(kithex::ByteToHexPair(0xC8), "C8");
}

TEST(HexLoad, ListsRecordsSixteenBytesToALine)
{
    kithex::Loaded out;
    Listing listing;
    const auto file = Lines({HexRecord(0x0010, 0, {1, 2, 3}), HexRecord(0x0100, 0, Bytes(32, 0x20)), HexEnd()});
    ASSERT_EQ(Load(file, out, listing).fault, HexFault::None);
    // A record longer than 16 bytes goes on in a second line, with six blanks where the address
    // and its gap would stand. The end record is listed too, as its address and one blank with no
    // bytes after it.
    EXPECT_EQ(listing.lines, (std::vector<std::string>{
                                 "",
                                 "0010  01 02 03",
                                 "0100  20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F",
                                 "      30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F",
                                 "0000 ",
                             }));
    // `top` is the address of the last byte written, not one past it: 0x0100 + 32 - 1 = 0x011F.
    EXPECT_EQ(out.top, 0x011F);
    EXPECT_EQ(out.image[0x10], 1);
    EXPECT_EQ(out.image[0x12], 3);
    // Flash bytes that no record covers stay 0xFF, here the one right after the three bytes at
    // 0x0010.
    EXPECT_EQ(out.image[0x13], 0xFF);
    EXPECT_EQ(out.image[0x11F], 0x3F);
}

TEST(HexLoad, ReadsWhatTheFormatAllowsBesidesData)
{
    // `address` and `value` name one image byte to check after the load; `top` is the highest data
    // address expected.
    struct Case {
        const char* what;
        std::vector<std::string> records;
        std::uint16_t address;
        std::uint8_t value;
        std::uint16_t top;
    };
    // Lowers the whole record, its checksum included: ":020ABC00ABCDC0" becomes ":020abc00abcdc0".
    // The cast is needed because tolower must not be given a negative char.
    const std::string lower = [] {
        std::string r = HexRecord(0x0ABC, 0, {0xAB, 0xCD});
        for (auto& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
        return r;
    }();
    // Bases are accepted here because they are zero and so move no address. 0x1FFF is the last
    // byte of the 8 KiB flash. With no data `top` is 0, the same as for a single byte at address
    // 0, so `top` alone does not tell the two apart.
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
        // This line would be refused as no record if it were reached, so a load without a fault
        // shows that reading stops at the end record.
        records.push_back("garbage after the end is not read");
        kithex::Loaded out;
        Listing listing;
        ASSERT_EQ(Load(Lines(records), out, listing).fault, HexFault::None) << c.what;
        EXPECT_EQ(out.image[c.address], c.value) << c.what;
        EXPECT_EQ(out.top, c.top) << c.what;
        // Start addresses carry no flash bytes.
        EXPECT_EQ(out.image[0], c.address == 0 ? c.value : 0xFF) << c.what;
    }
}

TEST(HexLoad, HighestAddressGivesThePageCount)
{
    // The two addresses lie on either side of a page border. With 64-byte pages, 0x3F / 64 + 1 = 1
    // page and 0x40 / 64 + 1 = 2 pages.
    for (const auto& [address, top] : {std::pair{0x3Fu, 0x3Fu}, std::pair{0x40u, 0x40u}}) {
        kithex::Loaded out;
        Listing listing;
        const auto file = Lines({HexRecord(std::uint16_t(address), 0, {1}), HexEnd()});
        ASSERT_EQ(Load(file, out, listing).fault, HexFault::None);
        EXPECT_EQ(out.top, top);
        EXPECT_EQ(out.top / kithex::kPageBytes + 1, address == 0x3F ? 1u : 2u);
    }
}

TEST(HexLoad, RejectedFileLeavesTheLoadBeforeAndListsUpToTheFault)
{
    kithex::Loaded out;
    Listing listing;
    ASSERT_EQ(Load(Lines({HexRecord(0, 0, {1}), HexEnd()}), out, listing).fault, HexFault::None);
    const auto before = out.image;
    // The second record's bytes sum to 0x01 + 0x30 + 0x03 = 0x34, so its checksum would have to be
    // CC, not CD. The record at 0x20 before it is sound, yet its byte must not reach `out` either.
    const auto result = Load(Lines({HexRecord(0x20, 0, {2}), ":0100300003CD", HexEnd()}), out, listing);
    EXPECT_EQ(result.fault, HexFault::Checksum);
    EXPECT_EQ(result.line, 2u);
    EXPECT_EQ(out.image, before);
    // Still the top of the first load, whose one byte is at address 0; the refused file's 0x20
    // does not show.
    EXPECT_EQ(out.top, 0);
    EXPECT_EQ(listing.lines, (std::vector<std::string>{"", "0020  02", "Zeile 2: Pr\xFC" "fsumme falsch"}));
}

// Each refused file names the line of its fault and the reason, below the
// records read before it.
TEST(HexLoad, RefusedFilesNameTheLineAndTheReason)
{
    // Four data bytes, 0 to 3, at address 0: ":0400000000010203F6". The damaged cases count
    // characters in this string: index 4 is within the address, index 12 is the second digit of
    // the data byte 01.
    const std::string good = HexRecord(0x0000, 0, Bytes(4));
    struct Case {
        const char* what;
        std::string file;
        HexFault fault;
        std::size_t line;
        const char* reason;  // the listing's last line
    };
    // The literal is split after \xFC because a hex escape takes every hex digit that follows, and
    // the "f" of the next word is one. The same holds for \xDF before "e" below.
    const char* const kChecksum = "Pr\xFC" "fsumme falsch";
    const char* const kNotARecord = "kein HEX-Datensatz";
    const char* const kBeyond = "Adresse au\xDF" "erhalb des Flash (8 KiB)";
    const char* const kEeprom = "EEPROM- oder Fuse-Daten, nicht f\xFC" "r den Flash";
    const char* const kNoEnd = "Datei endet ohne Ende-Datensatz";
    // A base is refused at its own line, before any data uses it: segment 0x1000 stands for
    // 0x10000, linear 0x0001 for 0x10000, and linear 0x0081 and 0x0082 for the EEPROM and fuse
    // ranges. Data is judged by its last byte as well: 16 bytes from 0x1FF8 would end at 0x2007,
    // past 0x1FFF. A lacking end record is reported at the line after the last one, so two records
    // give 3, with or without a final line end, and an empty file gives 1.
    const Case cases[] = {
        {"wrong checksum", Lines({good, Damaged(good, good.size() - 1, good.back() == '0' ? '1' : '0'), HexEnd()}),
         HexFault::Checksum, 2, kChecksum},
        {"wrong checksum of the end record", Lines({good, ":00000001FE"}), HexFault::Checksum, 2, kChecksum},
        {"data at 8192", Lines({good, good, HexRecord(0x2000, 0, {1}), HexEnd()}), HexFault::BeyondFlash, 3, kBeyond},
        {"data running past 8192", Lines({HexRecord(0x1FF8, 0, Bytes(16)), HexEnd()}), HexFault::BeyondFlash, 1,
         kBeyond},
        {"segment base", Lines({good, HexRecord(0, 2, {0x10, 0x00}), good, HexEnd()}), HexFault::BeyondFlash, 2,
         kBeyond},
        {"linear base of 64 KiB", Lines({HexRecord(0, 4, {0x00, 0x01}), good, HexEnd()}), HexFault::BeyondFlash, 1,
         kBeyond},
        // What a build writes with the EEPROM's section left in: its base
        // after the flash's records, then the EEPROM's bytes.
        {"EEPROM section", Lines({good, good, good, ":02000004008179", HexRecord(0, 0, {0x11, 0x22}), HexEnd()}),
         HexFault::Eeprom, 4, kEeprom},
        {"fuse section", Lines({HexRecord(0, 4, {0x00, 0x82}), HexRecord(0, 0, {0x62}), HexEnd()}), HexFault::Eeprom, 1,
         kEeprom},
        {"blank line", Lines({good, "", HexEnd()}), HexFault::NotARecord, 2, kNotARecord},
        {"line too short", Lines({good.substr(0, good.size() - 2), HexEnd()}), HexFault::NotARecord, 1, kNotARecord},
        {"non-hex digit in the data", Lines({good, good, Damaged(good, 12, 'G'), HexEnd()}), HexFault::NotARecord, 3,
         kNotARecord},
        {"blank inside the address", Lines({Damaged(good, 4, ' '), HexEnd()}), HexFault::NotARecord, 1, kNotARecord},
        {"not a HEX file", "#include <avr/io.h>\nint main() {}\n", HexFault::NotARecord, 1, kNotARecord},
        {"unknown record type", Lines({good, HexRecord(0, 6, {1}), HexEnd()}), HexFault::UnknownType, 2,
         "unbekannter Datensatztyp"},
        {"no end record", Lines({good, good}), HexFault::NoEndRecord, 3, kNoEnd},
        {"no end record, last line unended", good + "\n" + good, HexFault::NoEndRecord, 3, kNoEnd},
        {"empty file", "", HexFault::NoEndRecord, 1, kNoEnd},
    };
    for (const auto& c : cases) {
        kithex::Loaded out;
        Listing listing;
        const auto result = Load(c.file, out, listing);
        EXPECT_EQ(result.fault, c.fault) << c.what;
        EXPECT_EQ(result.line, c.line) << c.what;
        // Stops the test if the listing lacks the empty first line or the reason line, before the
        // last line is compared.
        ASSERT_GE(listing.lines.size(), 2u) << c.what;
        EXPECT_EQ(listing.lines.back(), "Zeile " + std::to_string(c.line) + ": " + c.reason) << c.what;
        // Above it: the empty first line and one line for each record read.
        EXPECT_EQ(listing.lines.size(), c.line + 1) << c.what;
        // `out` is new for each case, and a single good record would have raised `top` to 3, so 0
        // shows that records read before the fault were not handed over.
        EXPECT_EQ(out.top, 0) << c.what;
    }
}

// Compares the same 301 records listed in full and with `restart` set, then with a fault in the
// last one.
TEST(HexLoad, ReloadStartsALongListingAgain)
{
    std::vector<std::string> records;
    for (int i = 0; i < 300; ++i) records.push_back(HexRecord(std::uint16_t(i), 0, {std::uint8_t(i)}));
    records.push_back(HexEnd());
    kithex::Loaded out;
    Listing plain, reload;
    ASSERT_EQ(Load(Lines(records), out, plain).fault, HexFault::None);
    // The empty first line, 300 data records and the end record.
    EXPECT_EQ(plain.lines.size(), 302u);
    EXPECT_EQ(plain.shows, 1);

    // With the empty first line, the 261st record finds 261 lines.
    ASSERT_EQ(Load(Lines(records), out, reload, true).fault, HexFault::None);
    // The part thrown away at the restart is never shown: the sink is called once, with the
    // shortened text.
    EXPECT_EQ(reload.shows, 1);
    // Records 261 to 300 make 40 lines and the end record one more. The empty first line went with
    // the rest, so the listing opens with record 261, whose address is 260 = 0x0104 and whose
    // value is 260 mod 256 = 4.
    ASSERT_EQ(reload.lines.size(), 41u);
    EXPECT_EQ(reload.lines.front(), "0104  04");
    EXPECT_EQ(reload.lines.back(), "0000 ");

    // A refused file's reason comes below the listing begun again.
    records.back() = HexRecord(0x2000, 0, {1});
    Listing refused;
    const auto result = Load(Lines(records), out, refused, true);
    EXPECT_EQ(result.fault, HexFault::BeyondFlash);
    // Again 40 data lines, now followed by the reason in place of the end record. The line number
    // in it still counts from the start of the file, not from where the listing began again.
    ASSERT_EQ(refused.lines.size(), 41u);
    EXPECT_EQ(refused.lines.front(), "0104  04");
    EXPECT_EQ(refused.lines.back(), "Zeile 301: Adresse au\xDF" "erhalb des Flash (8 KiB)");
}
