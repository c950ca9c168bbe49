// The measurement window in simulation: one Timer1 tick with the repaints it
// causes, and the running program's share of one core on the input/output page.
#include "measure/velmora.h"
#include "measure/devices/velmhard.h"
#include "support/qtapp.h"

#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_Timer1TickSimulation(benchmark::State& state)
{
    testsupport::QtApp();
    platform::VirtualClock clock;
    platform::Clock* before = platform::SetProcessClock(&clock);
    velmhard::ReplaceHardware(nullptr);
    {
        TForm1 form;
        form.show();
        form.Timer1->stop();
        for (auto _ : state) {
            // 100 ms of simulated time: every meter, most LEDs and the counter change.
            clock.AdvanceMs(100);
            form.Timer1Timer();
        }
    }
    platform::SetProcessClock(before);
    velmhard::ReplaceHardware(nullptr);
}
BENCHMARK(BM_Timer1TickSimulation)->Unit(benchmark::kMicrosecond);

void BM_RunningOnInputOutputPage(benchmark::State& state)
{
    QApplication& app = testsupport::QtApp();
    velmhard::ReplaceHardware(nullptr);
    for (auto _ : state) {
        TForm1 form;
        form.show();
        const double cpu0 = CpuSeconds();
        QTimer::singleShot(10000, &app, [&app] { app.quit(); });
        app.exec();
        state.counters["cpu_percent"] = (CpuSeconds() - cpu0) / 10.0 * 100.0;
    }
}
BENCHMARK(BM_RunningOnInputOutputPage)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
