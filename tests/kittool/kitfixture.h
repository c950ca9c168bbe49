// A fresh kit serial layer on fake ports and the virtual clock, a simulated
// ATtiny85 to put on a port, and what the programmer shows, recorded.
#pragma once

#include "kittool/RSCOM.h"
#include "kittool/kitisp.h"
#include "support/attiny85sim.h"
#include "support/fakeport.h"
#include "support/filesizelimit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kittest {

// One Intel HEX line with its checksum.
inline std::string HexRecord(std::uint16_t address, std::uint8_t type, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> bytes{std::uint8_t(data.size()), std::uint8_t(address >> 8), std::uint8_t(address & 0xFF),
                                    type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    std::uint8_t sum = 0;
    for (auto b : bytes) sum = std::uint8_t(sum + b);
    bytes.push_back(std::uint8_t(0x100 - sum));
    std::string line = ":";
    char pair[3];
    for (auto b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        line += pair;
    }
    return line;
}

inline std::string HexEnd() { return ":00000001FF"; }

// `line` with the character at `at` replaced by `c`: a damaged record.
inline std::string Damaged(std::string line, std::size_t at, char c)
{
    line[at] = c;
    return line;
}

// `count` bytes first, first + 1, ...
inline std::vector<std::uint8_t> Bytes(std::size_t count, std::uint8_t first = 0)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(std::uint8_t(first + i));
    return out;
}

inline std::string Lines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// The lines of a text whose lines are separated by '\n'.
inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\n') out.emplace_back();
        else out.back() += c;
    }
    return out;
}

class RecordingView : public kitisp::KitView {
public:
    void ShowListing(const std::string& text) override { listing = SplitLines(text); }
    void ShowFuseStatus(const std::string& text) override { fuseStatus.push_back(text); }
    void ShowUploadStatus(const std::string& text) override { uploadStatus.push_back(text); }
    void SetProgressMax(int max) override { progressMax = max; }
    void SetProgress(int position) override { progress.push_back(position); }
    void ProcessMessages() override { ++messagesProcessed; }

    std::vector<std::string> listing;
    std::vector<std::string> fuseStatus;
    std::vector<std::string> uploadStatus;
    int progressMax = -1;
    std::vector<int> progress;
    int messagesProcessed = 0;
};

class MemoryFiles : public kitisp::FileOpener {
public:
    platform::FileRead Open(const std::string& path) override
    {
        if (const auto refused = unreadable.find(path); refused != unreadable.end()) return {refused->second, {}};
        const auto it = files.find(path);
        if (it == files.end()) return {platform::FileError::Missing, {}};
        return {platform::FileError::None, it->second};
    }
    std::map<std::string, std::string> files;
    std::map<std::string, platform::FileError> unreadable;  // there, but not to be read
};

class KitFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // Fine spinning steps, so that a wait overshoots its floor by at most 1 us.
        clock.SetSpinStepNs(1000);
        previousClock_ = platform::SetProcessClock(&clock);
        rscom::ReplaceCom(std::make_unique<rscom::Rscom>(ports, clock));
        ClockInit();
    }
    void TearDown() override
    {
        rscom::ReplaceCom(nullptr);
        platform::SetProcessClock(previousClock_);
    }

    // Puts a chip on `com`, opens the port as the window does and clears the log.
    testsupport::Attiny85Sim& Connect(testsupport::Attiny85Sim::Mode mode = testsupport::Attiny85Sim::Mode::Chip,
                                      const std::string& com = "COM3")
    {
        chip = std::make_shared<testsupport::Attiny85Sim>(clock, mode);
        line = &ports.Attach(com, chip);
        EXPECT_EQ(PortOpen(com + ":9600,N,8,1"), 1);
        line->ClearLog();
        return *chip;
    }

    platform::VirtualClock clock;
    testsupport::FakePortProvider ports{clock};
    std::shared_ptr<testsupport::Attiny85Sim> chip;
    testsupport::FakeLine* line = nullptr;

private:
    platform::Clock* previousClock_ = nullptr;
};

}  // namespace kittest
