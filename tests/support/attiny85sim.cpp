/*
 * Turns pin changes into clocked bits, bits into four-byte instructions, and instructions into
 * changes to the memories that tests inspect. OnLinesChanged compares the new levels with the
 * stored ones and passes SCK edges on while RESET is low: rising edges collect input and may
 * execute an instruction, falling edges advance the output. Each line change ends by updating CTS,
 * so the answer is there before the port call returns.
 */
#include "attiny85sim.h"

#include <algorithm>

namespace testsupport {

namespace {

// The data sheet's minimum waits before the next instruction.
constexpr std::uint64_t kEraseNs = 9000000;
constexpr std::uint64_t kWriteNs = 4500000;

}  // namespace

Attiny85Sim::Attiny85Sim(platform::Clock& clock, Mode m) : mode(m), clock_(clock)
{
    flash.fill(0x00);  // an old program, so that a missing erase shows
    pageBuffer.fill(0xFF);
}

// MOSI comes before SCK, so an edge arriving in the same call samples the new level. RESET is
// compared while sck_ still holds the earlier level, which decides serialMode_.
void Attiny85Sim::OnLinesChanged(DeviceLine& line)
{
    const std::uint64_t now = clock_.NowNs();
    const int reset = line.Dtr() ? 0 : 1;
    const int sck = line.Break() ? 0 : 1;
    const int mosi = line.Rts() ? 0 : 1;
    if (mosi != mosi_) {
        mosi_ = mosi;
        mosiNs_ = now;
    }
    if (reset != reset_) {
        reset_ = reset;
        // Raising RESET ends programming, so a new session must send Programming Enable again.
        programmingEnabled = programmingEnabled && reset_ == 0;
        // The serial interface wakes only when SCK is low as RESET falls.
        serialMode_ = reset_ == 0 && sck_ == 0 && mode != Mode::NoChip;
        pulsesSinceReset_ = 0;
        inBits_ = frameBytes_ = 0;
        outByte_ = 0;
        outBit_ = 7;
        loadOut_ = pulseDropped_ = false;
    }
    if (sck != sck_) {
        sck_ = sck;
        if (sck_ == 1) {
            mosiAtRisingEdges.push_back(mosi_);
            if (reset_ == 0) RisingEdge(mosi_);
            riseNs_ = now;
        } else {
            if (reset_ == 0) FallingEdge();
            fallNs_ = now;
        }
    }
    ShowMiso(line);
}

void Attiny85Sim::RisingEdge(int mosi)
{
    const std::uint64_t now = clock_.NowNs();
    ++pulsesSinceReset_;
    minMosiSetupNs = std::min(minMosiSetupNs, now - mosiNs_);
    if (pulsesSinceReset_ > 1) minSckLowNs = std::min(minSckLowNs, now - fallNs_);
    if (!serialMode_) return;
    // With dropPulse 3 the third bit is lost and the fourth takes its place, leaving later bytes
    // one bit off until RESET changes.
    if (mode == Mode::DropPulse && pulsesSinceReset_ == dropPulse) {
        pulseDropped_ = true;
        return;
    }
    // Checked only at the first bit of an instruction, which is counted here but still carried
    // out.
    if (inBits_ == 0 && frameBytes_ == 0 && now < readyNs_) ++busyViolations;
    // Most significant bit first; eight shifts push out the old byte, so inShift_ needs no
    // clearing.
    inShift_ = static_cast<std::uint8_t>(inShift_ << 1 | mosi);
    if (++inBits_ < 8) return;
    inBits_ = 0;
    frame_[std::size_t(frameBytes_++)] = inShift_;
    echo_ = inShift_;
    loadOut_ = true;
    if (frameBytes_ < 4) return;
    frameBytes_ = 0;
    instructions.push_back(frame_);
    Execute(frame_);
}

void Attiny85Sim::FallingEdge()
{
    if (pulsesSinceReset_ == 0) return;  // no rise since RESET fell
    ++clockPulses;
    minSckHighNs = std::min(minSckHighNs, clock_.NowNs() - riseNs_);
    if (pulseDropped_) {
        pulseDropped_ = false;
        return;
    }
    if (!serialMode_) return;
    // The fall after a byte's eighth rise shows bit 7 of the echo, and the next seven falls step
    // down to bit 0.
    if (loadOut_) {
        outByte_ = echo_;
        outBit_ = 7;
        loadOut_ = false;
    } else if (outBit_ > 0) {
        --outBit_;
    }
}

void Attiny85Sim::ShowMiso(DeviceLine& line)
{
    if (mode == Mode::NoChip) {
        line.SetCts(stuckCts);
        return;
    }
    // Running, the chip's own program leaves PB1 high.
    const int miso = serialMode_ ? (outByte_ >> outBit_) & 1 : 1;
    line.SetCts(miso == 0);
}

void Attiny85Sim::WriteFuse(char name, std::uint8_t& fuse, std::uint8_t value)
{
    fuse = value;
    fuseWrites.push_back({name, value});
    readyNs_ = clock_.NowNs() + kWriteNs;
}

void Attiny85Sim::Execute(const Instruction& in)
{
    const std::uint64_t now = clock_.NowNs();
    if (!programmingEnabled) {
        programmingEnabled = in[0] == 0xAC && in[1] == 0x53;
        return;
    }
    if (in[0] == 0xAC) {
        switch (in[1]) {
        case 0x80:
            flash.fill(0xFF);
            ++erases;
            readyNs_ = now + kEraseNs;
            break;
        case 0xA0: WriteFuse('L', fuseLow, in[3]); break;
        case 0xA8: WriteFuse('H', fuseHigh, in[3]); break;
        case 0xA4: WriteFuse('E', fuseExt, in[3]); break;
        default: break;
        }
        return;
    }
    // Five bits select one of 32 words: word 3 is buffer byte 6 for the low half and 7 for the
    // high half.
    const std::size_t word = in[2] & 0x1F;
    switch (in[0]) {
    case 0x40: pageBuffer[2 * word] = in[3]; break;
    case 0x48: pageBuffer[2 * word + 1] = in[3]; break;
    case 0x4C: {
        // Dropping the five word bits leaves the page: bytes 0x01 and 0x40 give 0x0140, so page
        // 10, flash bytes 640 to 703. The mask keeps the page below 128 and the index inside the
        // flash.
        const std::uint32_t page = ((std::uint32_t(in[1]) << 8 | in[2]) >> 5) & 0x7F;
        // Programming only clears bits: an unerased page keeps its zeros.
        for (std::size_t i = 0; i < kPageBytes; ++i) flash[page * kPageBytes + i] &= pageBuffer[i];
        pageBuffer.fill(0xFF);
        pagesWritten.push_back(page);
        readyNs_ = now + kWriteNs;
        break;
    }
    default: break;
    }
}

}  // namespace testsupport
