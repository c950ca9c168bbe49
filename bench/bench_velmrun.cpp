// Steps of the interpreter over loops of short command lines, on devices
// that answer at once, with the marking on as at start.
#include "measure/language/velmrun.h"
#include "support/velmrunfakes.h"

#include <benchmark/benchmark.h>

namespace {

// An output window that keeps nothing, so that a long run does not grow it.
class Discard final : public velmrun::OutputWindow {
public:
    void AppendLine(std::string_view text) override { benchmark::DoNotOptimize(text.data()); }
    void Clear() override {}
};

void RunLines(benchmark::State& state, std::initializer_list<std::string> body)
{
    platform::VirtualClock clock;
    testsupport::FakeDevices devices(clock);
    devices.logging = false;
    platform::KeyRecord keys;
    testsupport::FakeBeeper beeper;
    velmrun::ClockRandom random(clock);
    testsupport::FakeNumberFormat numbers;
    velmrun::VelmRun unit({devices, clock, keys, beeper, random, numbers});
    testsupport::FakeProgramList list(testsupport::Program(body));
    Discard output;
    unit.SetStepDelay(0);
    unit.SetProgramCounter(0);
    for (auto _ : state) {
        if (!unit.ExecuteLine(output, list)) unit.SetProgramCounter(0);
        clock.AdvanceNs(1000);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["goal_lines_per_s"] = 1e6;
}

void BM_CommandLoop(benchmark::State& state)
{
    RunLines(state, {
        " Wiederhole",
        " \tZahl + 1",
        " \tAusg\xE4nge = Zahl",
        " \tAusgang 3 = T",
        " \tA-Ausgang = 128",
        " \tSchreibe Zahl",
        " Bis Zahl = 300",
    });
}
BENCHMARK(BM_CommandLoop);

void BM_BranchLoop(benchmark::State& state)
{
    RunLines(state, {
        " Wiederhole",
        " \tZahl + 1",
        " \tWenn Zahl > 128 Dann",
        " \t\tAusgang 0 = I",
        " \tSonst",
        " \t\tAusgang 0 = O",
        " \tEndeWenn",
        " \tWenn Eing\xE4nge = XXXI Dann",
        " \t\tZahl - 1",
        " \tEndeWenn",
        " Bis Tastendruck",
    });
}
BENCHMARK(BM_BranchLoop);

}  // namespace

BENCHMARK_MAIN();
