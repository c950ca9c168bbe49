/*
 * Bit-bangs the AVR serial programming protocol over the serial port's control lines and uses it
 * to write fuses and flash. A load runs from LoadAndProgram through the HEX parser into flashImage
 * and imageTop, then to ProgramImage, which sends it page by page. IspTransfer leaves the byte it
 * read in ispReply, and the sync checks compare that with an expected echo. EnterProgramming has
 * to succeed before any other instruction is sent, and it leaves the fourth byte of its own
 * instruction to the caller.
 */
#include "kitisp.h"

#include "RSCOM.h"

#include <sstream>

namespace kitisp {

// ---- The kit's line convention ----

namespace {

// Indexed by the value of Pin, so the order here must match that enum.
void (*const kPinLines[])(std::int32_t) = {
    PortSetRts,  // Pin::Mosi, PB0
    PortSetTxd,  // Pin::Sck, PB2
    PortSetDtr,  // Pin::Reset, RES
};

}  // namespace

// The lines are inverted: level 1 at the chip's pin means passing 0 to the port function.
void SetPin(Pin pin, int level) { kPinLines[static_cast<int>(pin)](level ? 0 : 1); }

int ReadMiso() { return PortGetCts() == 0 ? 1 : 0; }

// ---- The bit shifters ----

void KitProgrammer::IspTransfer(std::uint8_t b)
{
    // Bits go out highest first while the reply is built up the same way, doubling before each new
    // bit. A reply of 0x53 (01010011) grows as 0, 1, 2, 5, 10, 20, 41, 83.
    ispReply = 0;
    for (int bit = 7; bit >= 0; --bit) {
        SetPin(Pin::Mosi, (b >> bit) & 1);
        WaitMs(0.15);
        ispReply *= 2;
        SetPin(Pin::Sck, 1);
        WaitMs(0.15);
        // MISO is sampled while the clock is high, before the falling edge lets the chip put out
        // its next bit.
        ispReply += ReadMiso();
        SetPin(Pin::Sck, 0);
        WaitMs(0.2);
        WaitMs(0.2);
    }
    WaitMs(0.22);
}

// Clocks a byte out without reading MISO, so ispReply keeps the value of the last IspTransfer.
void KitProgrammer::IspSend(std::uint8_t b)
{
    for (int bit = 7; bit >= 0; --bit) {
        SetPin(Pin::Mosi, (b >> bit) & 1);
        WaitMs(0.15);
        SetPin(Pin::Sck, 1);
        WaitMs(0.15);
        SetPin(Pin::Sck, 0);
        WaitMs(0.15);
        WaitMs(0.1);
    }
}

// Afterwards ispReply holds only the reply to the last byte of the list.
void KitProgrammer::TransferBytes(std::initializer_list<std::uint8_t> bytes)
{
    for (auto b : bytes) IspTransfer(b);
}

void KitProgrammer::SendBytes(std::initializer_list<std::uint8_t> bytes)
{
    for (auto b : bytes) IspSend(b);
}

// ---- The instructions ----

namespace {

// 0xAC opens programming enable, chip erase and the fuse writes alike; the second byte selects
// which one is meant.
enum : std::uint8_t {
    kProgrammingEnable1 = 0xAC,
    kProgrammingEnable2 = 0x53,
    kChipErase2 = 0x80,
    kWriteFuseLow2 = 0xA0,
    kWriteFuseHigh2 = 0xA8,
    kWriteFuseExt2 = 0xA4,
    kLoadPageLow = 0x40,
    kLoadPageHigh = 0x48,
    kWritePage = 0x4C,
};

constexpr std::uint8_t Low8(std::int32_t v) { return static_cast<std::uint8_t>(v & 0xFF); }

}  // namespace

bool KitProgrammer::EnterProgramming()
{
    SetPin(Pin::Sck, 0);
    SetPin(Pin::Mosi, 0);
    SetPin(Pin::Reset, 0);
    WaitMs(10);
    SetPin(Pin::Reset, 1);  // a positive reset pulse with the clock low
    WaitMs(50);
    SetPin(Pin::Reset, 0);
    WaitMs(50);
    TransferBytes({kProgrammingEnable1, kProgrammingEnable2, 0x00});
    // A chip in step returns the second byte while the third is being clocked in.
    return ispReply == kProgrammingEnable2;
}

// The chip out of reset with PB0 and PB2 at 1: it runs its program.
void KitProgrammer::ReleaseLines()
{
    SetPin(Pin::Sck, 1);
    SetPin(Pin::Mosi, 1);
    SetPin(Pin::Reset, 1);
}

void KitProgrammer::WriteFuses()
{
    const bool inSync = EnterProgramming();
    view_.ShowFuseStatus(inSync ? kStatusOk : kStatusFehler);
    if (inSync) {
        // The fourth byte completes programming enable; without it the next instruction would
        // start one byte out of step.
        IspTransfer(0x00);
        WaitMs(10);
        TransferBytes({kProgrammingEnable1, kWriteFuseHigh2, Low8(fuseHigh)});
        // A chip out of step would take the rest as other instructions.
        if (ispReply != kWriteFuseHigh2) {
            view_.ShowFuseStatus(kStatusFehler);
        } else {
            // The fourth byte carries the fuse value and completes the write, so it is held back
            // until the echo has matched.
            IspTransfer(Low8(fuseHigh));
            WaitMs(10);
            TransferBytes({kProgrammingEnable1, kWriteFuseLow2, Low8(fuseLow), Low8(fuseLow)});
            WaitMs(10);
            TransferBytes({kProgrammingEnable1, kWriteFuseExt2, Low8(fuseExt), Low8(fuseExt)});
            WaitMs(10);
        }
    }
    // Reached with or without sync, so the chip always gets a closing reset pulse and then leaves
    // reset.
    WaitMs(10);
    SetPin(Pin::Reset, 0);
    SetPin(Pin::Sck, 1);
    SetPin(Pin::Mosi, 1);
    WaitMs(500);
    PortPurge();
    SetPin(Pin::Reset, 1);
}

void KitProgrammer::SetFuses(FusePreset preset)
{
    const FuseBytes fuses = FuseBytesOf(preset);
    fuseExt = fuses.ext;
    fuseHigh = fuses.high;
    fuseLow = fuses.low;
}

void KitProgrammer::PresetFuses(FusePreset preset)
{
    view_.ShowFuseStatus(kStatusBlank);
    view_.ProcessMessages();
    WaitMs(500);
    SetFuses(preset);
    WriteFuses();
}

// ---- Loading and the page loop ----

void KitProgrammer::LoadHexFile(const std::optional<std::string>& chosen)
{
    // A cancelled dialog leaves its pattern as the file name; nothing is
    // programmed, not even the load before.
    hexFile = chosen.value_or(kHexPattern);
    LoadAndProgram(false, chosen.has_value());
}

void KitProgrammer::ReloadHexFile() { LoadAndProgram(true, true); }

void KitProgrammer::LoadAndProgram(bool reload, bool open)
{
    bool loaded = false;
    // Nothing named, or no file of that name: nothing is loaded, and the load
    // before stays listed.
    platform::FileRead file{platform::FileError::Missing, {}};
    if (open && !hexFile.empty()) file = files_.Open(hexFile);
    if (file.error == platform::FileError::None) {
        std::istringstream in(std::move(file.bytes));
        // Filled locally and copied over only on success: a refused file leaves flashImage and
        // imageTop as they were.
        kithex::Loaded load;
        if (kithex::LoadHex(in, view_, reload, load).fault == kithex::HexFault::None) {
            flashImage = load.image;
            imageTop = load.top;
            loaded = true;
        } else {
            view_.ShowUploadStatus(kStatusFehler);
        }
    } else if (file.error != platform::FileError::Missing) {
        // No listing of the load before may stand for this file.
        view_.ShowListing({});
        view_.ShowUploadStatus(kStatusFehler);
    }
    view_.ProcessMessages();
    // ProgramImage ends with EndUpload itself, so the lines are released on both paths.
    if (loaded) ProgramImage();
    else EndUpload();
}

void KitProgrammer::ProgramImage()
{
    const bool inSync = EnterProgramming();
    view_.ShowUploadStatus(inSync ? kStatusProgramming : kStatusFehler);
    view_.ProcessMessages();
    if (inSync) {
        IspTransfer(0x00);
        WaitMs(10);
        // Programming can only turn 1 bits into 0, so the flash is first erased to 0xFF. This is
        // also what allows blank pages to be skipped below.
        TransferBytes({kProgrammingEnable1, kChipErase2, 0x00, 0x00});
        WaitMs(10);
        SleepMs(10);
        // Counts pages up to the one holding imageTop: 63 gives 1, 64 gives 2, 8191 gives 128. An
        // image without data has imageTop 0 and still counts one page, which is then skipped as
        // blank.
        const std::size_t pages = imageTop / kithex::kPageBytes + 1;
        SleepMs(100);
        view_.SetProgressMax(int(pages));
        for (std::size_t page = 0; page < pages; ++page) {
            const auto* first = flashImage.data() + page * kithex::kPageBytes;
            bool blank = true;
            for (std::size_t i = 0; i < kithex::kPageBytes; ++i) blank = blank && first[i] == 0xFF;
            if (blank) continue;  // a gap in the program costs nothing
            ProgramPage(page);
            view_.SetProgress(int(page + 1));
            view_.ProcessMessages();
            PortPurge();
        }
        ReleaseLines();
        WaitMs(10);
        WaitMs(200);
        SleepMs(500);
        view_.ShowUploadStatus(kStatusOk);
    }
    EndUpload();
}

// Whatever happened before, the chip is left out of reset and running.
void KitProgrammer::EndUpload()
{
    ReleaseLines();
    WaitMs(200);
    SleepMs(500);
    SetPin(Pin::Reset, 1);
    view_.SetProgress(0);
}

// Fills the chip's page buffer word by word, low byte before high, then writes the buffer to flash
// in one instruction.
void KitProgrammer::ProgramPage(std::size_t page)
{
    const std::size_t base = page * kithex::kPageBytes;
    for (std::uint8_t word = 0; word < kithex::kPageBytes / 2; ++word) {
        SendBytes({kLoadPageLow, 0x00, word, flashImage[base + 2u * word]});
        SendBytes({kLoadPageHigh, 0x00, word, flashImage[base + 2u * word + 1]});
    }
    WaitMs(5);
    // The flash is addressed in 16-bit words: page 127 starts at byte 8128, word 4064, sent as
    // 0x0F and 0xE0.
    const std::size_t wordAddress = page * kithex::kPageBytes / 2;
    SendBytes({kWritePage, std::uint8_t(wordAddress >> 8), std::uint8_t(wordAddress & 0xFF), 0x00});
    // The write is timed inside the chip; these fixed waits let it finish before the next page is
    // loaded.
    WaitMs(20);
    SleepMs(30);
}

// ---- Files ----

namespace {

class Disk final : public FileOpener {
public:
    platform::FileRead Open(const std::string& path) override
    {
        return platform::ReadRegularFile(path, kithex::kMaxHexFileBytes);
    }
};

}  // namespace

FileOpener& DiskFiles()
{
    // Created on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold it.
    static Disk disk;
    return disk;
}

}  // namespace kitisp
