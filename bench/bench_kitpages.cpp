// The kit tool window, shown offscreen, on a fake port and the virtual clock:
// the terminal's cost per received byte in Timer1Timer with memos that are
// already long, a burst of 500 bytes in one tick with its repaint, and "Load
// Hex" of a 1 MiB file and of a 3 KiB program up to the start of
// programming (the chip's reset line going low), listing in the memo included.
#include "kittool/RSCOM.h"
#include "kittool/Torvimos85.h"
#include "support/fakefiledialog.h"
#include "support/fakeport.h"
#include "support/qtapp.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

// Notes the real time at which the chip is first put into reset.
class ResetWatch final : public testsupport::FakeDevice {
public:
    void OnByte(std::uint8_t, testsupport::DeviceLine&) override {}
    void OnLinesChanged(testsupport::DeviceLine& line) override
    {
        if (line.Dtr() && !reset) reset = Steady::now();
    }
    std::optional<Steady::time_point> reset;
};

// The window on COM2 with the virtual clock, in a folder of its own.
class Kit {
public:
    explicit Kit(std::shared_ptr<testsupport::FakeDevice> device = nullptr)
    {
        testsupport::QtApp();
        clock.SetSpinStepNs(1000000);  // the waits cost no real time
        before_ = platform::SetProcessClock(&clock);
        rscom::ReplaceCom(std::make_unique<rscom::Rscom>(ports, clock));
        line = &ports.Attach("COM2", std::move(device));
        home_ = fs::current_path();
        folder_ = fs::temp_directory_path() / ("bench-kitpages-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        fs::current_path(folder_);
        form = std::make_unique<kit::TForm1>();
        form->show();
        QCoreApplication::processEvents();
    }
    ~Kit()
    {
        form.reset();
        fs::current_path(home_);
        fs::remove_all(folder_);
        rscom::ReplaceCom(nullptr);
        platform::SetProcessClock(before_);
    }
    void ShowPage(int index)
    {
        form->findChild<QTabBar*>("TabControl1Tabs")->setCurrentIndex(index);
        form->findChild<QTimer*>("Timer1")->stop();  // the benchmark ticks
        QCoreApplication::processEvents();
    }
    std::string Path(const char* name) const { return (folder_ / name).string(); }

    testsupport::FakeFileDialogs dialogs;
    platform::VirtualClock clock;
    testsupport::FakePortProvider ports{clock};
    testsupport::FakeLine* line = nullptr;
    std::unique_ptr<kit::TForm1> form;

private:
    platform::Clock* before_ = nullptr;
    fs::path home_, folder_;
};

std::vector<std::uint8_t> Burst(std::size_t n)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < n; ++i) bytes.push_back(std::uint8_t(i % 7 == 6 ? 13 : 'A' + i % 26));
    return bytes;
}

void BM_TerminalPerByteWithFullMemos(benchmark::State& state)
{
    Kit kit;
    kit.ShowPage(4);
    // Memos that already hold some 10,000 number lines and 20,000 text lines.
    for (int i = 0; i < 250; ++i) {
        kit.line->Reply(Burst(400), 0);
        kit.form->Timer1Timer();
        kit.line->ClearLog();
    }
    const std::size_t perTick = 400;  // below the purge
    for (auto _ : state) {
        state.PauseTiming();
        kit.line->ClearLog();
        kit.line->Reply(Burst(perTick), 0);
        state.ResumeTiming();
        kit.form->Timer1Timer();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations() * perTick));
    // Seconds per received byte.
    state.counters["per_byte"] =
        benchmark::Counter(double(state.iterations() * perTick), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TerminalBurstOf500InOneTick(benchmark::State& state)
{
    Kit kit;
    kit.ShowPage(4);
    for (auto _ : state) {
        state.PauseTiming();
        kit.line->ClearLog();
        kit.line->Reply(Burst(500), 0);
        state.ResumeTiming();
        kit.form->Timer1Timer();
        QCoreApplication::processEvents();  // the memos repainted
    }
}

// 16-byte data records inside the 8 KiB flash, over and over, and the end record.
std::string HexText(std::size_t records)
{
    std::string out;
    char line[64];
    for (std::size_t r = 0; r < records; ++r) {
        const unsigned address = unsigned((r * 16) % 8192);
        unsigned sum = 16 + (address >> 8) + (address & 0xFF);
        int n = std::snprintf(line, sizeof line, ":10%04X00", address);
        for (unsigned i = 0; i < 16; ++i) {
            const unsigned b = (address + i + unsigned(r)) & 0xFF;
            sum += b;
            n += std::snprintf(line + n, sizeof line - std::size_t(n), "%02X", b);
        }
        std::snprintf(line + n, sizeof line - std::size_t(n), "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
        out += line;
    }
    return out + ":00000001FF\r\n";
}

void LoadHexUpToProgramming(benchmark::State& state, const std::string& text)
{
    auto watch = std::make_shared<ResetWatch>();
    Kit kit(watch);
    kit.ShowPage(1);
    const std::string path = kit.Path("big.hex");
    std::ofstream(path, std::ios::binary) << text;
    kit.dialogs.Of("OpenDialog1").choice = path;
    double totalMs = 0;
    for (auto _ : state) {
        watch->reset.reset();
        kit.line->ClearLog();
        const auto t0 = Steady::now();
        kit.form->findChild<QPushButton*>("Upload")->click();
        if (!watch->reset) {
            state.SkipWithError("the upload never reached the programming");
            break;
        }
        const double ms = std::chrono::duration<double, std::milli>(*watch->reset - t0).count();
        state.SetIterationTime(ms / 1000);
        totalMs += ms;
    }
    state.counters["file_bytes"] = double(text.size());
    state.counters["ms_to_programming"] = totalMs / double(state.iterations());
}

void BM_LoadHex1MiB(benchmark::State& state)
{
    // 45 bytes a record: just under 1 MiB, some 23,300 listing lines.
    LoadHexUpToProgramming(state, HexText(23300));
}

void BM_LoadHex3KiBProgram(benchmark::State& state) { LoadHexUpToProgramming(state, HexText(197)); }

}  // namespace

BENCHMARK(BM_TerminalPerByteWithFullMemos)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TerminalBurstOf500InOneTick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHex1MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_LoadHex3KiBProgram)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

BENCHMARK_MAIN();
