// "Load Hex" of a two-page program on the real clock against the simulated
// ATtiny85. The bit waits, page waits and sleeps alone add up to the floor;
// what is above it is the cost of the line changes and of the spinning.
#include "kittool/RSCOM.h"
#include "kittool/kitisp.h"
#include "support/attiny85sim.h"
#include "support/fakeport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>

namespace {

// Entry 110 + 3 x 5.82; enable byte 5.82 + 10; erase 4 x 5.82 + 10 + 10;
// 100; per page 256 x 4.4 + 5 + 4 x 4.4 + 20 + 30; release 10 + 200 + 500;
// end 200 + 500.
constexpr double kFloorMs = 110 + 3 * 5.82 + 5.82 + 10 + 4 * 5.82 + 20 + 100 + 2 * (256 * 4.4 + 5 + 4 * 4.4 + 50) + 710 + 700;

class NoView final : public kitisp::KitView {
public:
    void ShowListing(const std::string&) override {}
    void ShowFuseStatus(const std::string&) override {}
    void ShowUploadStatus(const std::string& text) override { status = text; }
    void SetProgressMax(int) override {}
    void SetProgress(int) override {}
    void ProcessMessages() override {}
    std::string status;
};

class OneFile final : public kitisp::FileOpener {
public:
    platform::FileRead Open(const std::string&) override { return {platform::FileError::None, text}; }
    std::string text;
};

// Two pages of 64 bytes each, in 16-byte records.
std::string TwoPages()
{
    std::string out;
    char line[64];
    for (unsigned address = 0; address < 128; address += 16) {
        unsigned sum = 16 + (address >> 8) + (address & 0xFF);
        int n = std::snprintf(line, sizeof line, ":10%04X00", address);
        for (unsigned i = 0; i < 16; ++i) {
            const unsigned b = (address + i) & 0xFF;
            sum += b;
            n += std::snprintf(line + n, sizeof line - std::size_t(n), "%02X", b);
        }
        std::snprintf(line + n, sizeof line - std::size_t(n), "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
        out += line;
    }
    return out + ":00000001FF\r\n";
}

void BM_TwoPageUpload(benchmark::State& state)
{
    platform::SystemClock real;
    platform::VirtualClock stamps;  // only the fake line's log uses it
    testsupport::FakePortProvider ports(stamps);
    auto chip = std::make_shared<testsupport::Attiny85Sim>(real);
    ports.Attach("COM3", chip);
    rscom::ReplaceCom(std::make_unique<rscom::Rscom>(ports, real));
    ClockInit();
    if (PortOpen("COM3:9600,N,8,1") != 1) {
        state.SkipWithError("cannot open the fake port");
        return;
    }
    NoView view;
    OneFile files;
    files.text = TwoPages();
    kitisp::KitProgrammer programmer(view, real, files);

    double totalMs = 0;
    for (auto _ : state) {
        ports.Line("COM3")->ClearLog();
        chip->pagesWritten.clear();
        const auto t0 = std::chrono::steady_clock::now();
        programmer.LoadHexFile("two.hex");
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (view.status != "   ok" || chip->pagesWritten.size() != 2) {
            state.SkipWithError("the upload did not reach the chip");
            break;
        }
    }
    const double perUpload = totalMs / double(state.iterations());
    state.counters["floor_ms"] = kFloorMs;
    state.counters["above_floor_pct"] = 100.0 * (perUpload - kFloorMs) / kFloorMs;
    state.counters["busy_violations"] = double(chip->busyViolations);
    PortClose();
    rscom::ReplaceCom(nullptr);
}
BENCHMARK(BM_TwoPageUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
