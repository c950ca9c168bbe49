// The in-system programmer of the kit: the ATtiny85's serial programming
// instructions shifted bit by bit through the COM port's modem lines, the
// fuse presets, and the upload of an Intel HEX file page by page.
//
// Four layers, each calling only the one below: the serial layer's line
// routines (RSCOM); the kit's line convention (which cleared line is which pin
// level); the two bit shifters; the instructions and the page loop.
#pragma once

#include "kithex.h"
#include "platform/core/mmtimer.h"
#include "platform/core/safefile.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace kitisp {

// The kit's pins that the programmer drives. A cleared line is logic 1 at the
// pin: RTS drives PB0 (MOSI), the TXD break state PB2 (SCK), DTR the reset
// pin; PB1 (MISO) comes back on CTS, off for 1.
enum class Pin { Mosi, Sck, Reset };
void SetPin(Pin pin, int level);
int ReadMiso();
// The same pins by their names on the kit's pin row, as the "Ports" page
// switches and shows them.
inline constexpr Pin kPb0 = Pin::Mosi;
inline constexpr Pin kPb2 = Pin::Sck;
inline int ReadPb1() { return ReadMiso(); }

// What the window shows of the programmer's work.
class KitView : public kithex::ListingSink {
public:
    virtual void ShowFuseStatus(const std::string& text) = 0;    // the "Fuses" page's status box
    virtual void ShowUploadStatus(const std::string& text) = 0;  // the "Upload" page's status box
    virtual void SetProgressMax(int max) = 0;
    virtual void SetProgress(int position) = 0;
    // Lets the window repaint and serve its other messages.
    virtual void ProcessMessages() = 0;
};

class FileOpener {
public:
    virtual ~FileOpener() = default;
    // The file's whole text, or why there is none.
    virtual platform::FileRead Open(const std::string& path) = 0;
};
// Regular files of at most kithex::kMaxHexFileBytes; anything else, a FIFO or
// a device, is refused before it is read.
FileOpener& DiskFiles();

inline constexpr const char* kStatusOk = "   ok";
inline constexpr const char* kStatusFehler = "  Fehler";
inline constexpr const char* kStatusProgramming = "    ........";
inline constexpr const char* kStatusBlank = " ";
inline constexpr const char* kHexPattern = "*.hex";

enum class FusePreset {
    Mhz8Bootloader,   // "Fuses 8 MHz, MCS Bootloader"
    Mhz1Default,      // "Fuses 1 MHz, Default Settings"; also the fuses at start-up
};

struct FuseBytes {
    std::uint8_t ext, high, low;
};
// One row per preset, in the order of FusePreset.
inline constexpr FuseBytes kFusePresets[] = {
    {0xFE, 0xD6, 0xE2},  // 8 MHz undivided, EEPROM kept through an erase, brown-out at 1.8 V
    {0xFE, 0xDF, 0x62},  // the chip's defaults: 8 MHz divided by 8
};
constexpr FuseBytes FuseBytesOf(FusePreset preset) { return kFusePresets[static_cast<int>(preset)]; }

class KitProgrammer {
public:
    // `clock` serves the sleeps, in which the processor is given up; the
    // bit waits spin on the serial layer's clock.
    KitProgrammer(KitView& view, platform::Clock& clock, FileOpener& files)
        : view_(view), clock_(clock), files_(files)
    {
    }

    // The bit shifters. IspTransfer keeps the byte shifted in, most
    // significant bit first, in ispReply.
    void IspTransfer(std::uint8_t b);
    void IspSend(std::uint8_t b);

    // Resets the chip into programming mode and sends the first three bytes
    // of Programming Enable. True when the chip echoed 0x53 (in sync).
    bool EnterProgramming();
    // Writes the high, low and extended fuse; stops after a wrong echo of the
    // high-fuse write. Lets the chip run again at the end, whatever happened.
    void WriteFuses();
    // Sets the three fuse bytes that WriteFuses writes.
    void SetFuses(FusePreset preset);
    // A preset button: clears the status box, waits, sets the fuse bytes and
    // writes them.
    void PresetFuses(FusePreset preset);

    // "Load Hex" after the dialog: the chosen file, or nothing when the dialog
    // was cancelled. Programs the chip only when the file loaded whole; the
    // lines are released at the end in any case, so the chip runs. A refused
    // file's listing ends with the reason; a file that is there but cannot be
    // read empties the listing. Both show kStatusFehler.
    void LoadHexFile(const std::optional<std::string>& chosen);
    // "Reload": the file of the last "Load Hex" again.
    void ReloadHexFile();

    // The unit's state.
    std::int32_t ispReply = 0;
    std::int32_t fuseLow = FuseBytesOf(FusePreset::Mhz1Default).low;
    std::int32_t fuseHigh = FuseBytesOf(FusePreset::Mhz1Default).high;
    std::int32_t fuseExt = FuseBytesOf(FusePreset::Mhz1Default).ext;
    kithex::FlashImage flashImage{};  // the program to write
    std::uint16_t imageTop = 0;       // highest address of the last load
    std::string hexFile;              // empty until "Load Hex" names one

private:
    void TransferBytes(std::initializer_list<std::uint8_t> bytes);
    void SendBytes(std::initializer_list<std::uint8_t> bytes);
    void ReleaseLines();
    void LoadAndProgram(bool reload, bool open);
    void ProgramImage();
    void EndUpload();
    void ProgramPage(std::size_t page);
    void SleepMs(std::uint64_t ms) { clock_.SleepNs(ms * 1000000u); }

    KitView& view_;
    platform::Clock& clock_;
    FileOpener& files_;
};

}  // namespace kitisp
