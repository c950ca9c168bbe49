// The two paths of the controls that run often or hold up the window: a
// needle meter's repaint (every changed reading, up to every 10 ms on four
// meters) and the load of a full sensor definition file.
#include "measure/controls/DefAmm.h"
#include "measure/logic/defunit.h"
#include "support/deffiles.h"
#include "support/fakefiledialog.h"
#include "support/qtapp.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

void BM_DefAnalPaint(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testsupport::QtApp();
    TDefAnal meter;
    meter.resize(197, 129);
    meter.SetBBColor(platform::clAppWorkSpace);
    std::int32_t value = 0;
    for (auto _ : state) {
        meter.SetValue(value);  // a changed value: one whole paint
        value = (value + 1) % 256;
    }
    benchmark::DoNotOptimize(meter.Canvas().Pixel(98, 50));
}
BENCHMARK(BM_DefAnalPaint)->Unit(benchmark::kMicrosecond);

void BM_LoadSensorDef(benchmark::State& state)
{
    const auto path = std::filesystem::temp_directory_path() / ("bench-def-" + std::to_string(getpid()) + ".def");
    testsupport::DefFile file;
    std::ofstream(path, std::ios::binary) << file.Text();
    testsupport::FakeFileDialog dialog;
    dialog.choice = path.string();
    defunit::LineMemo memo;
    for (auto _ : state) {
        defunit::TSensorDef def{};
        benchmark::DoNotOptimize(defunit::LoadSensorDef(def, dialog, memo));
        benchmark::DoNotOptimize(def.NeedlePos[255]);
    }
    state.counters["lines"] = static_cast<double>(memo.Lines().size());
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadSensorDef)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
