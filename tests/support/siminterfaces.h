// The seven serial measurement interfaces, simulated: each answers its own
// command bytes, and only at its own baud rate (bytes at any other rate are
// noise it ignores). Usable on a fake port and on a pseudo-terminal.
#pragma once

#include "fakeport.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace testsupport {

enum class SimKind { Sios, CControl, VavuvEva, Zelle, RsBox, Camface, Mbad210 };

class SimInterface final : public FakeDevice {
public:
    explicit SimInterface(SimKind kind);

    void OnByte(std::uint8_t byte, DeviceLine& line) override;

    // What the interface measures (set by the test) ...
    std::array<int, 4> analog{0, 0, 0, 0};  // MBAD210: 0 to 1023
    int inputs = 0;                          // the cell: its four inputs
    int zelleStartReply = 1;                 // the cell's answer to 13 (1 = not pressed)
    int zelleControlReply = 0;               // the cell's answer to 15
    int identReply = -1;                     // answer to the identification command; -1: the kind's own
    std::vector<std::uint32_t> bauds;        // rates it listens at; empty: the kind's own
    std::uint64_t replyDelayNs = 200000;     // 0.2 ms
    bool silent = false;                     // answers nothing

    // ... and what it was told.
    int outputs = -1;
    std::array<int, 2> analogOut{-1, -1};
    int controlPort = -1;
    std::vector<std::uint8_t> received;  // every byte taken at the right rate

    std::mutex mutex;  // held while a byte is handled (the pty driver runs on a thread)

private:
    void Answer(DeviceLine& line, std::vector<std::uint8_t> bytes);
    bool Listens(std::uint32_t baud) const;

    SimKind kind_;
    int pendingCommand_ = -1;  // a command waiting for its value byte
    int rsboxStep_ = 0;        // replies given since the RSBOX's B0h
};

}  // namespace testsupport
