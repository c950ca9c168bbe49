// One input/output poll cycle of the measurement window: ReadInputs and the
// four analog inputs, in simulation and against a SIOS on a pseudo-terminal.
#include "measure/devices/velmhard.h"
#include "support/ptydevice.h"
#include "support/siminterfaces.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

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
BENCHMARK(BM_PollCycleSiosOnPty)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
