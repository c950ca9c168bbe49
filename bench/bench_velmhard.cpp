// One input/output poll cycle of the measurement window (ReadInputs and the
// four analog inputs) in simulation and against a SIOS on a pseudo-terminal;
// the hardware search on a machine without any interface, and on twenty
// silent ports on the virtual clock.
#include "measure/devices/velmhard.h"
#include "support/fakeport.h"
#include "support/ptydevice.h"
#include "support/siminterfaces.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void PollCycle(benchmark::State& state)
{
    std::int32_t sum = 0;
    for (auto _ : state) {
        sum += ReadInputs();
        for (int c = 1; c <= 4; ++c) sum += ReadAnalogIn(c);
    }
    benchmark::DoNotOptimize(sum);
}

void BM_PollCycleSimulation(benchmark::State& state)
{
    velmhard::ReplaceHardware(nullptr);
    PollCycle(state);
}
BENCHMARK(BM_PollCycleSimulation);

void BM_PollCycleSiosOnPty(benchmark::State& state)
{
    auto sios = std::make_shared<testsupport::SimInterface>(testsupport::SimKind::Sios);
    sios->replyDelayNs = 0;
    testsupport::PtyDevice pty(sios);
    setenv("COM5", pty.SlavePath().c_str(), 1);
    velmhard::ReplaceHardware(nullptr);
    if (!OpenSerialPort("COM5:19200,N,8,2")) {
        state.SkipWithError("cannot open the pseudo-terminal");
        return;
    }
    velmhard::Hardware().state.hardwareType = hwSios;
    PollCycle(state);
    state.counters["floor_ms"] = 10.0;
    CloseHardware();
}
BENCHMARK(BM_PollCycleSiosOnPty)->Unit(benchmark::kMicrosecond)->UseRealTime();

// No COM name maps to an existing device, no VavuvEVA-USB node exists, and
// libusb8ioadd.so is looked for as the program does.
void BM_SearchNothingPresent(benchmark::State& state)
{
    const auto config = std::filesystem::temp_directory_path() / ("bench-comcfg-" + std::to_string(getpid()));
    std::filesystem::create_directories(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    for (int n = 1; n <= 20; ++n)
        setenv(("COM" + std::to_string(n)).c_str(), ("/nonexistent/tty" + std::to_string(n)).c_str(), 1);
    velmhard::ReplaceHardware(nullptr);
    std::int32_t found = 0;
    for (auto _ : state) found += SearchHardware();
    benchmark::DoNotOptimize(found);
    state.counters["goal_ms"] = 50.0;
    for (int n = 1; n <= 20; ++n) unsetenv(("COM" + std::to_string(n)).c_str());
    std::filesystem::remove_all(config);
}
BENCHMARK(BM_SearchNothingPresent)->Unit(benchmark::kMillisecond)->UseRealTime();

// Twenty ports that open and answer nothing: about 35 s of simulated time.
void BM_SearchTwentySilentPortsVirtual(benchmark::State& state)
{
    double simulatedS = 0;
    for (auto _ : state) {
        state.PauseTiming();
        platform::VirtualClock clock;
        testsupport::FakePortProvider ports(clock);
        for (int n = 1; n <= 20; ++n) ports.Attach("COM" + std::to_string(n));
        platform::Clock* before = platform::SetProcessClock(&clock);
        velmhard::ReplaceHardware(std::make_unique<velmhard::VelmHard>(ports, clock));
        state.ResumeTiming();
        benchmark::DoNotOptimize(SearchHardware());
        state.PauseTiming();
        simulatedS = double(clock.NowNs()) / 1e9;
        velmhard::ReplaceHardware(nullptr);
        platform::SetProcessClock(before);
        state.ResumeTiming();
    }
    state.counters["simulated_s"] = simulatedS;
    state.counters["goal_ms"] = 100.0;
}
BENCHMARK(BM_SearchTwentySilentPortsVirtual)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
