// The in-system programmer against the simulated ATtiny85: instruction
// traces of the fuse presets and of uploads, the bit shifters' line levels
// and timing, a missing or slipping chip, and files that must never reach it.
#include "kitfixture.h"

#include <gtest/gtest.h>

using kittest::Bytes;
using kittest::Damaged;
using kittest::HexEnd;
using kittest::HexRecord;
using kittest::Lines;
using testsupport::Attiny85Sim;
using testsupport::LineEvent;
using Instruction = Attiny85Sim::Instruction;

namespace {

// Gives each test one programmer wired to a recording view, in-memory files and the simulated
// clock. Fresh swaps the chip and empties the view but keeps the programmer, so its file name,
// image and last reply carry over from one step to the next; the "Reload" tests depend on that.
class Programmer : public kittest::KitFixture {
protected:
    // Starts over with a fresh chip and a fresh view.
    Attiny85Sim& Fresh(Attiny85Sim::Mode mode = Attiny85Sim::Mode::Chip)
    {
        // Assigned in place, because the programmer was built with this very object and goes on
        // reporting to it.
        view = {};
        return Connect(mode);
    }

    // The chip is out of reset with PB0 and PB2 high, and nothing is left to read.
    void ExpectReleased()
    {
        EXPECT_TRUE(chip->Running());
        EXPECT_FALSE(line->Rts());
        EXPECT_FALSE(line->Break());
        EXPECT_EQ(line->Pending(), 0u);
    }

    // Nothing was loaded: the chip was never held in reset, and the upload's
    // end released the lines all the same.
    void ExpectOnlyReleased(int uploads = 1)
    {
        using Change = std::pair<LineEvent::Kind, std::uint32_t>;
        // Only the three control lines are compared, as exact sequences. A single DTR set to 1,
        // which would put the chip in reset, makes the lists differ.
        std::vector<Change> changes, released;
        for (const auto& e : line->Log())
            if (e.kind == LineEvent::Rts || e.kind == LineEvent::Dtr || e.kind == LineEvent::Break)
                changes.emplace_back(e.kind, e.value);
        // Each upload ends with the same four events, DTR being cleared twice. A load followed by
        // a reload on one log therefore needs uploads = 2.
        for (int i = 0; i < uploads; ++i)
            released.insert(released.end(),
                            {{LineEvent::Break, 0}, {LineEvent::Rts, 0}, {LineEvent::Dtr, 0}, {LineEvent::Dtr, 0}});
        EXPECT_EQ(changes, released);
        // Sent bytes are filtered out of the list above, so they are ruled out separately.
        for (const auto& e : line->Log()) EXPECT_NE(e.kind, LineEvent::Sent);
        ExpectReleased();
    }

    // The bit shifters' waits are floors: no phase of the clock is shorter.
    void ExpectFloors(double highMs, double lowMs)
    {
        // The simulator keeps the shortest phase it has seen in nanoseconds; dividing by 1e6 gives
        // the milliseconds of the limits. One short clock phase in a whole run is enough to fail.
        EXPECT_GE(double(chip->minSckHighNs) / 1e6, highMs);
        EXPECT_GE(double(chip->minSckLowNs) / 1e6, lowMs);
        EXPECT_GE(double(chip->minMosiSetupNs) / 1e6, 0.15);
        EXPECT_EQ(chip->busyViolations, 0u);
    }

    // The view and the files stand before the programmer because members are built in the order of
    // declaration and the programmer takes both in its constructor.
    kittest::RecordingView view;
    kittest::MemoryFiles files;
    kitisp::KitProgrammer programmer{view, clock, files};
};

// Builds the instructions a faultless upload must send: Programming Enable, Chip Erase, then the
// buffer loads and one page write for each listed page. The caller names the pages, so a page left
// out of the list is also a claim that it is not sent.
std::vector<Instruction> UploadTrace(const kithex::FlashImage& image, std::initializer_list<std::size_t> pages)
{
    std::vector<Instruction> out{{0xAC, 0x53, 0x00, 0x00}, {0xAC, 0x80, 0x00, 0x00}};
    for (std::size_t p : pages) {
        for (std::size_t w = 0; w < 32; ++w) {
            // Flash is loaded by words, the low byte from the even address first. Page 1, word 3
            // takes image[70] here and image[71] for the high byte. The address holds just the
            // word within the page, 0 to 31.
            out.push_back({0x40, 0x00, std::uint8_t(w), image[64 * p + 2 * w]});
            out.push_back({0x48, 0x00, std::uint8_t(w), image[64 * p + 2 * w + 1]});
        }
        // The page write takes a word address, 32 words to a page. Page 2 starts at byte 0x80,
        // which is word 0x40, and gives 4C 00 40 00.
        out.push_back({0x4C, std::uint8_t((32 * p) >> 8), std::uint8_t((32 * p) & 0xFF), 0x00});
    }
    return out;
}

// The flash after an erase and the given records.
kithex::FlashImage Programmed(std::initializer_list<std::pair<std::size_t, std::vector<std::uint8_t>>> records)
{
    kithex::FlashImage image;
    // Erased flash reads 0xFF, so bytes that no record covers must compare as 0xFF. Records are
    // applied in order and must fit in the image, as the index is not checked.
    image.fill(0xFF);
    for (const auto& [address, data] : records)
        for (std::size_t i = 0; i < data.size(); ++i) image[address + i] = data[i];
    return image;
}

bool SameFlash(const Attiny85Sim& chip, const kithex::FlashImage& image)
{
    // The length comes from the image alone; the chip's flash must be at least as long.
    return std::equal(image.begin(), image.end(), chip.flash.begin());
}

}  // namespace

TEST_F(Programmer, ShiftersDriveTheDataLineMostSignificantBitFirst)
{
    auto& sim = Fresh();
    // The clock has to start low, or the first bit would have no rising edge to be sampled at. The
    // log is cleared afterwards, so this step does not count as part of the transfer.
    kitisp::SetPin(kitisp::Pin::Sck, 0);  // as the entry sequence leaves it
    line->ClearLog();
    std::uint64_t t0 = clock.NowNs();
    programmer.IspTransfer(0xA5);
    EXPECT_EQ(sim.mosiAtRisingEdges, (std::vector<int>{1, 0, 1, 0, 0, 1, 0, 1}));
    // Eight bits of 0.7 ms make 5.6 ms, and 0.22 ms more gives the 5,820,000 ns.
    EXPECT_GE(clock.NowNs() - t0, 5820000u);  // 0.7 ms a bit and 0.22 ms after the byte
    // A 1 at the pin is RTS cleared.
    std::vector<std::uint32_t> rts;
    for (const auto& e : line->Log())
        if (e.kind == LineEvent::Rts) rts.push_back(e.value);
    // The complement of 10100101. Equal neighbours appear twice, so the line is set for every bit,
    // even when its level stays the same.
    EXPECT_EQ(rts, (std::vector<std::uint32_t>{0, 1, 0, 1, 1, 0, 1, 0}));

    sim.mosiAtRisingEdges.clear();
    // A marker: IspSend does not store a reply, so the value must still be there after the byte.
    programmer.ispReply = 0x77;
    t0 = clock.NowNs();
    programmer.IspSend(0xA5);
    EXPECT_EQ(sim.mosiAtRisingEdges, (std::vector<int>{1, 0, 1, 0, 0, 1, 0, 1}));
    EXPECT_GE(clock.NowNs() - t0, 4400000u);  // 0.55 ms a bit
    EXPECT_EQ(programmer.ispReply, 0x77);
}

TEST_F(Programmer, FusePresetsWriteHighLowExtendedInThatOrder)
{
    struct Case {
        kitisp::FusePreset preset;
        std::uint8_t high, low, ext;
    };
    const Case cases[] = {
        {kitisp::FusePreset::Mhz1Default, 0xDF, 0x62, 0xFE},
        {kitisp::FusePreset::Mhz8Bootloader, 0xD6, 0xE2, 0xFE},
    };
    for (const auto& c : cases) {
        auto& sim = Fresh();
        const auto t0 = clock.NowNs();
        programmer.PresetFuses(c.preset);
        // The chip takes the fuse value from the fourth byte; the third carries the same value.
        // Comparing the whole list also shows that nothing else is sent, such as an erase.
        EXPECT_EQ(sim.instructions, (std::vector<Instruction>{{0xAC, 0x53, 0x00, 0x00},
                                                              {0xAC, 0xA8, c.high, c.high},
                                                              {0xAC, 0xA0, c.low, c.low},
                                                              {0xAC, 0xA4, c.ext, c.ext}}));
        EXPECT_EQ(sim.fuseWrites,
                  (std::vector<Attiny85Sim::FuseWrite>{{'H', c.high}, {'L', c.low}, {'E', c.ext}}));
        // The "   ok" comes from the accepted Programming Enable, before the first fuse is
        // written; success adds no further text. ChipOutOfStepGetsNoFuseWritten shows the order,
        // with "  Fehler" following an "   ok".
        EXPECT_EQ(view.fuseStatus, (std::vector<std::string>{" ", "   ok"}));
        EXPECT_EQ(view.messagesProcessed, 1);
        EXPECT_EQ(programmer.fuseHigh, c.high);
        EXPECT_EQ(programmer.fuseLow, c.low);
        EXPECT_EQ(programmer.fuseExt, c.ext);
        // Half a second passes before the chip is touched.
        ASSERT_FALSE(line->Log().empty());
        EXPECT_GE(line->Log().front().timeNs - t0, 500000000u);
        ExpectReleased();
        ExpectFloors(0.15, 0.4);
    }
}

TEST_F(Programmer, WithoutAChipOnlyTheEntrySequenceRuns)
{
    for (const bool cts : {true, false}) {
        auto& sim = Fresh(Attiny85Sim::Mode::NoChip);
        sim.stuckCts = cts;
        programmer.PresetFuses(kitisp::FusePreset::Mhz1Default);
        EXPECT_EQ(view.fuseStatus, (std::vector<std::string>{" ", "  Fehler"})) << cts;
        // The input is inverted: CTS set reads as eight 0 bits, CTS clear as eight 1 bits. Neither
        // 0x00 nor 0xFF can pass for the echo 0x53.
        EXPECT_EQ(programmer.ispReply, cts ? 0x00 : 0xFF);
        // Three bytes of eight pulses. The echo is judged after the third, and the fourth byte is
        // not sent.
        EXPECT_EQ(sim.clockPulses, 24u);
        ExpectReleased();

        auto& again = Fresh(Attiny85Sim::Mode::NoChip);
        again.stuckCts = cts;
        // The file itself is valid, so the failure below can come only from the absent chip.
        files.files["a.hex"] = Lines({HexRecord(0, 0, Bytes(16)), HexEnd()});
        programmer.LoadHexFile("a.hex");
        EXPECT_EQ(view.uploadStatus, (std::vector<std::string>{"  Fehler"}));
        EXPECT_EQ(again.clockPulses, 24u);
        EXPECT_EQ(view.progress, (std::vector<int>{0}));
        ExpectReleased();
    }
}

TEST_F(Programmer, ChipOutOfStepGetsNoFuseWritten)
{
    struct Case {
        std::uint32_t dropPulse;
        std::vector<std::string> status;
        std::uint32_t pulses;
    };
    // Pulse 49 is 32 + 17, the same place in the second instruction as pulse 17 in the first. Both
    // runs stop after three bytes, before the fourth could complete a fuse write.
    const Case cases[] = {
        // A pulse lost while Programming Enable is shifted: no echo of 0x53.
        {17, {" ", "  Fehler"}, 24},
        // One lost in the high-fuse write: its echo is wrong, and nothing more is sent.
        {49, {" ", "   ok", "  Fehler"}, 32 + 24},
    };
    for (const auto& c : cases) {
        auto& sim = Fresh(Attiny85Sim::Mode::DropPulse);
        sim.dropPulse = c.dropPulse;
        programmer.PresetFuses(kitisp::FusePreset::Mhz8Bootloader);
        EXPECT_EQ(view.fuseStatus, c.status) << c.dropPulse;
        EXPECT_EQ(sim.clockPulses, c.pulses) << c.dropPulse;
        EXPECT_TRUE(sim.fuseWrites.empty()) << c.dropPulse;
        // These values all differ from the preset's D6, E2 and FE, so any fuse that did get
        // written would show.
        EXPECT_EQ(sim.fuseHigh, 0xDF);
        EXPECT_EQ(sim.fuseLow, 0x62);
        EXPECT_EQ(sim.fuseExt, 0xFF);
        ExpectReleased();
    }
}

TEST_F(Programmer, UploadsTwoRecordsPageByPage)
{
    auto& sim = Fresh();
    const auto first = Bytes(16, 0x10);
    const auto second = Bytes(16, 0xA0);
    files.files["two.hex"] = Lines({HexRecord(0x0000, 0, first), HexRecord(0x0040, 0, second), HexEnd()});
    programmer.LoadHexFile("two.hex");

    EXPECT_EQ(view.listing, (std::vector<std::string>{
                                "",
                                "0000  10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F",
                                "0040  A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF",
                                "0000 ",
                            }));
    const auto image = Programmed({{0x0000, first}, {0x0040, second}});
    // The highest address a record filled: 0x40 + 16 - 1.
    EXPECT_EQ(programmer.imageTop, 0x004F);
    EXPECT_EQ(sim.instructions, UploadTrace(image, {0, 1}));
    EXPECT_EQ(sim.erases, 1u);
    EXPECT_EQ(sim.pagesWritten, (std::vector<std::uint32_t>{0, 1}));
    EXPECT_TRUE(SameFlash(sim, image));
    // Counts the pages up to the highest address: 0x4F / 64 is 1, so pages 0 and 1.
    EXPECT_EQ(view.progressMax, 2);
    EXPECT_EQ(view.progress, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(view.uploadStatus, (std::vector<std::string>{"    ........", "   ok"}));
    ExpectReleased();
    EXPECT_FALSE(line->Dtr());
    ExpectFloors(0.15, 0.25);
}

TEST_F(Programmer, SkipsPagesOfFF)
{
    // Page 1 is in the file but holds nothing except 0xFF, which the erase has already left there,
    // so writing it would change nothing.
    auto& sim = Fresh();
    files.files["gap.hex"] = Lines({HexRecord(0x0000, 0, {1, 2}), HexRecord(0x0040, 0, std::vector<std::uint8_t>(16, 0xFF)),
                                    HexRecord(0x00A0, 0, {3}), HexEnd()});
    programmer.LoadHexFile("gap.hex");
    const auto image = Programmed({{0x0000, {1, 2}}, {0x00A0, {3}}});
    EXPECT_EQ(sim.instructions, UploadTrace(image, {0, 2}));
    EXPECT_EQ(sim.pagesWritten, (std::vector<std::uint32_t>{0, 2}));
    EXPECT_TRUE(SameFlash(sim, image));
    EXPECT_EQ(view.progressMax, 3);
    // The bar follows the page number rather than the number of writes: page 2 reports 3 and the
    // skipped page reports nothing. The final 0 resets it.
    EXPECT_EQ(view.progress, (std::vector<int>{1, 3, 0}));
}

TEST_F(Programmer, RejectedFilesNeverReachTheChip)
{
    const std::string good = HexRecord(0x0000, 0, Bytes(16));
    struct Case {
        const char* what;
        std::vector<std::string> lines;
    };
    // In a record the colon is at index 0, the count at 1, the address at 3, the type at 7 and the
    // data from 9, which is how the damaged positions are chosen. 0x1FF8 is 8184, so its 16 bytes
    // would end at 8200.
    const Case cases[] = {
        {"wrong checksum", {Damaged(good, good.size() - 1, good.back() == '0' ? '1' : '0'), HexEnd()}},
        {"line too short", {good.substr(0, good.size() - 2), HexEnd()}},
        {"blank line", {good, "", HexEnd()}},
        {"non-hex digit in the data", {Damaged(good, 12, 'G'), HexEnd()}},
        {"non-hex digit in the count", {Damaged(good, 1, 'x'), HexEnd()}},
        {"blank inside the address", {Damaged(good, 4, ' '), HexEnd()}},
        {"no end record", {good}},
        {"empty file", {}},
        {"data at 8192", {HexRecord(0x2000, 0, {1}), HexEnd()}},
        {"data running past 8192", {HexRecord(0x1FF8, 0, Bytes(16)), HexEnd()}},
        {"segment base", {HexRecord(0, 2, {0x10, 0x00}), good, HexEnd()}},
        {"linear base", {HexRecord(0, 4, {0x00, 0x01}), good, HexEnd()}},
        {"unknown record type", {good, HexRecord(0, 6, {1}), HexEnd()}},
    };
    for (const auto& c : cases) {
        auto& sim = Fresh();
        files.files["bad.hex"] = Lines(c.lines);
        programmer.LoadHexFile("bad.hex");
        EXPECT_EQ(view.uploadStatus, (std::vector<std::string>{"  Fehler"})) << c.what;
        EXPECT_EQ(sim.erases, 0u) << c.what;
        EXPECT_EQ(programmer.hexFile, "bad.hex");
        ExpectOnlyReleased();
        // "Reload" refuses it the same way, with the same reason.
        const auto listed = view.listing;
        ASSERT_FALSE(listed.empty());
        // rfind with position 0 matches only at the start, so this is a prefix test: the last
        // listing line names the offending line.
        EXPECT_EQ(listed.back().rfind("Zeile ", 0), 0u) << c.what;
        auto& again = Fresh();
        programmer.ReloadHexFile();
        EXPECT_EQ(view.uploadStatus, (std::vector<std::string>{"  Fehler"})) << c.what;
        EXPECT_EQ(view.listing.back(), listed.back()) << c.what;
        EXPECT_EQ(again.erases, 0u) << c.what;
        ExpectOnlyReleased();
    }
}

// A file that is there but cannot be read leaves no listing of the load
// before in place, as if it were this file's; the image stays unused.
TEST_F(Programmer, UnreadableFilesEmptyTheListing)
{
    using platform::FileError;
    for (const auto error : {FileError::NotRegular, FileError::TooLarge, FileError::Unreadable}) {
        Fresh();
        // Makes the file readable again after the previous round, so that each error follows a
        // successful load.
        files.unreadable.clear();
        files.files["a.hex"] = Lines({HexRecord(0, 0, {1}), HexEnd()});
        programmer.LoadHexFile("a.hex");
        ASSERT_EQ(view.uploadStatus.back(), "   ok");
        ASSERT_EQ(view.listing.size(), 3u);

        files.unreadable["a.hex"] = error;
        for (const bool reload : {false, true}) {
            auto& sim = Fresh();
            if (reload) programmer.ReloadHexFile();
            else programmer.LoadHexFile("a.hex");
            EXPECT_EQ(view.listing, (std::vector<std::string>{""})) << reload;
            EXPECT_EQ(view.uploadStatus, (std::vector<std::string>{"  Fehler"})) << reload;
            EXPECT_EQ(sim.erases, 0u);
            ExpectOnlyReleased();
            // The byte of the earlier load is still in the image although the chip was not erased:
            // a failed read neither clears the image nor programs it.
            EXPECT_EQ(programmer.flashImage[0], 1);
        }
    }
}

TEST_F(Programmer, NothingLoadedMeansNothingProgrammed)
{
    Fresh();
    files.files["a.hex"] = Lines({HexRecord(0, 0, {1}), HexEnd()});
    programmer.ReloadHexFile();  // before any "Load Hex"
    ExpectOnlyReleased();

    programmer.LoadHexFile("a.hex");
    ASSERT_EQ(view.uploadStatus.back(), "   ok");

    // A cancelled dialog, a file that is not there, and a "Reload" of the
    // cancelled dialog's pattern: the image of the load before stays unused.
    for (const auto& chosen : {std::optional<std::string>(), std::optional<std::string>("gone.hex")}) {
        Fresh();
        programmer.LoadHexFile(chosen);
        EXPECT_EQ(programmer.hexFile, chosen.value_or("*.hex"));
        programmer.ReloadHexFile();
        // Load and reload share one log here, hence two releases.
        ExpectOnlyReleased(2);
        // Unlike a file that exists but cannot be read, a missing one reports no "  Fehler" and
        // leaves the listing untouched.
        EXPECT_TRUE(view.uploadStatus.empty());
        EXPECT_TRUE(view.listing.empty());
        EXPECT_EQ(programmer.imageTop, 0);
        EXPECT_EQ(programmer.flashImage[0], 1);
    }
}

TEST_F(Programmer, ReloadProgramsTheRebuiltFileFromAnErasedImage)
{
    auto& sim = Fresh();
    files.files["p.hex"] = Lines({HexRecord(0x0000, 0, {1}), HexRecord(0x1400, 0, {0x55}), HexEnd()});
    programmer.LoadHexFile("p.hex");
    // 0x1400 is 5120, and 5120 / 64 is page 80; 0x1440 below is one page further.
    ASSERT_EQ(sim.pagesWritten, (std::vector<std::uint32_t>{0, 80}));

    // Rebuilt: page 80 is gone, page 81 is new.
    files.files["p.hex"] = Lines({HexRecord(0x0000, 0, {2}), HexRecord(0x1440, 0, {0x66}), HexEnd()});
    auto& again = Fresh();
    programmer.ReloadHexFile();
    // Had the old image been kept under the new records, the 0x55 at 0x1400 would have brought
    // page 80 back.
    EXPECT_EQ(again.pagesWritten, (std::vector<std::uint32_t>{0, 81}));
    EXPECT_TRUE(SameFlash(again, Programmed({{0x0000, {2}}, {0x1440, {0x66}}})));
    EXPECT_EQ(view.listing, (std::vector<std::string>{"", "0000  02", "1440  66", "0000 "}));
    EXPECT_EQ(view.uploadStatus.back(), "   ok");
}
