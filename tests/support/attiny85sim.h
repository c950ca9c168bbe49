// A simulated ATtiny85 on the kit, behind a fake port: the port's RTS, DTR
// and break state drive the chip's pins by the kit's line convention (a
// cleared line is logic 1: RTS -> PB0/MOSI, break -> PB2/SCK, DTR -> RESET),
// and PB1/MISO comes back on CTS (CTS on is logic 0).
//
// With RESET low and SCK low when it fell, the chip shifts MOSI in on every
// rising SCK edge and puts the last byte it received out on MISO from the
// falling edges on (the echo: byte 2 of an instruction comes back during byte
// 3). Every 32 bits are an instruction; after Programming Enable the chip
// carries out Chip Erase, the fuse writes, the page buffer loads and the page
// writes. It also watches the timing: the shortest clock phases and the
// instructions sent while it was still busy.
#pragma once

#include "support/fakeport.h"

#include <array>
#include <cstdint>
#include <vector>

namespace testsupport {

class Attiny85Sim final : public FakeDevice {
public:
    enum class Mode {
        Chip,       // a chip that answers
        NoChip,     // nothing on the pins: CTS stays as `stuckCts` says
        DropPulse,  // the chip misses the clock pulse number `dropPulse`
    };
    static constexpr std::size_t kFlashBytes = 8192;
    static constexpr std::size_t kPageBytes = 64;

    explicit Attiny85Sim(platform::Clock& clock, Mode mode = Mode::Chip);

    void OnByte(std::uint8_t, DeviceLine&) override {}
    void OnLinesChanged(DeviceLine& line) override;

    Mode mode;
    bool stuckCts = true;
    // Counted from 1 over the clock pulses since RESET last fell.
    std::uint32_t dropPulse = 0;

    // The chip's memories.
    std::array<std::uint8_t, kFlashBytes> flash;
    std::array<std::uint8_t, kPageBytes> pageBuffer;
    std::uint8_t fuseLow = 0x62, fuseHigh = 0xDF, fuseExt = 0xFF;

    // What it saw.
    struct FuseWrite {
        char fuse;  // 'H', 'L' or 'E'
        std::uint8_t value;
        friend bool operator==(const FuseWrite&, const FuseWrite&) = default;
    };
    using Instruction = std::array<std::uint8_t, 4>;
    std::vector<Instruction> instructions;  // every complete one, carried out or not
    std::vector<FuseWrite> fuseWrites;
    std::vector<std::uint32_t> pagesWritten;
    std::vector<int> mosiAtRisingEdges;  // in every mode, also in reset or running
    std::uint32_t clockPulses = 0;       // complete high phases of SCK with RESET low
    std::uint32_t erases = 0;
    std::uint32_t busyViolations = 0;   // instructions begun before the last one was done
    bool programmingEnabled = false;
    std::uint64_t minSckHighNs = UINT64_MAX;
    std::uint64_t minSckLowNs = UINT64_MAX;
    std::uint64_t minMosiSetupNs = UINT64_MAX;  // MOSI steady before a rising edge

    bool Running() const { return reset_ == 1; }

private:
    void RisingEdge(int mosi);
    void FallingEdge();
    void Execute(const Instruction& in);
    void WriteFuse(char name, std::uint8_t& fuse, std::uint8_t value);
    void ShowMiso(DeviceLine& line);

    platform::Clock& clock_;
    int reset_ = 1, sck_ = 1, mosi_ = 1;
    bool serialMode_ = false;
    bool pulseDropped_ = false;
    std::uint32_t pulsesSinceReset_ = 0;
    std::uint8_t inShift_ = 0;
    int inBits_ = 0;
    Instruction frame_{};
    int frameBytes_ = 0;
    std::uint8_t echo_ = 0;
    std::uint8_t outByte_ = 0;
    int outBit_ = 7;
    bool loadOut_ = false;
    std::uint64_t riseNs_ = 0, fallNs_ = 0, mosiNs_ = 0, readyNs_ = 0;
};

}  // namespace testsupport
