// The X-Y and the bit recorder in the window, in simulation: full repaints
// of their diagrams with a full record, one X-Y tick while recording, and
// the whole program's CPU time on the input/output page with the X-Y timer
// at 10 ms, beside the bare Qt program of four meters (run as a child
// process in the same time, when it was built).
#include "measure/controls/DefDiagram.h"
#include "measure/devices/velmhard.h"
#include "measure/velmora.h"
#include "measure/velmora_bit.h"
#include "measure/velmora_xy.h"
#include "measure/velmora_yt.h"
#include "platform/qt/trackbar.h"
#include "support/qtapp.h"

#include <QComboBox>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <memory>

extern char** environ;

namespace {

// A window on simulated readings that follow the virtual clock.
struct SimWindow {
    platform::VirtualClock clock;
    platform::Clock* before;
    std::unique_ptr<TForm1> form;

    SimWindow()
    {
        testsupport::QtApp();
        before = platform::SetProcessClock(&clock);
        velmhard::ReplaceHardware(nullptr);
        form = std::make_unique<TForm1>();
        form->Timer1->stop();
        form->XYPage->xytimer->stop();
    }
    ~SimWindow()
    {
        form.reset();
        platform::SetProcessClock(before);
        velmhard::ReplaceHardware(nullptr);
    }
    // Records up to `points` X-Y points from the simulated inputs A and B.
    void RecordXY(int points)
    {
        TXYPage& xy = *form->XYPage;
        xy.xydiagram->resize(430, 330);
        xy.xydiagram->Repaint();
        xy.xystart->setValue(0);
        for (int guard = 0; xy.Recorder.Count() < points && guard < 100000; ++guard) {
            clock.AdvanceMs(7);
            xy.xytimerTimer();
        }
    }
};

void BM_XYRepaintFullRecord(benchmark::State& state)
{
    SimWindow w;
    w.RecordXY(recorders::XYMaxPoints - 1);
    TDefDiagram& d = *w.form->xydiagram;
    for (auto _ : state) d.Repaint();
    state.counters["points"] = w.form->XYPage->Recorder.Count();
}
BENCHMARK(BM_XYRepaintFullRecord)->Unit(benchmark::kMillisecond);

void BM_DDRepaintFullRecord(benchmark::State& state)
{
    SimWindow w;
    TBitPage& dd = *w.form->BitPage;
    dd.dddiagram->resize(430, 360);
    dd.timedd->setCurrentIndex(11);  // 20 minutes, 1500 samples every 800 ms
    dd.timeddChange();
    dd.ddstart->setValue(0);
    for (int i = 0; i < 1500; ++i) {
        w.clock.AdvanceMs(800);
        dd.ddtimerTimer();
    }
    dd.ddtimer->stop();
    for (auto _ : state) dd.dddiagram->Repaint();
    state.counters["samples"] = dd.Recorder.Count();
}
BENCHMARK(BM_DDRepaintFullRecord)->Unit(benchmark::kMillisecond);

// Every tick records a point (the inputs move on), so the record stays
// below its limit for the fixed number of iterations.
void BM_XYTickRecordingFullRecord(benchmark::State& state)
{
    SimWindow w;
    w.RecordXY(8000);
    TXYPage& xy = *w.form->XYPage;
    const std::int32_t before = xy.Recorder.Count();
    for (auto _ : state) {
        // Far enough for the slow simulated inputs to move at every tick.
        w.clock.AdvanceMs(400);
        xy.xytimerTimer();
    }
    state.counters["recorded"] = xy.Recorder.Count() - before;
    state.counters["points"] = xy.Recorder.Count();
}
BENCHMARK(BM_XYTickRecordingFullRecord)->Unit(benchmark::kMicrosecond)->Iterations(180);

double CpuSeconds(const rusage& u)
{
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_ProgramBesideBareQtMeters(benchmark::State& state)
{
    QApplication& app = testsupport::QtApp();
    velmhard::ReplaceHardware(nullptr);
    for (auto _ : state) {
        TForm1 form;
        form.XYPage->xytime->setCurrentIndex(0);  // "Sehr Schnell"
        form.XYPage->xytimeChange();
        form.show();

        pid_t peer = -1;
#ifdef VK_QT_IDLE_PEER
        char path[] = VK_QT_IDLE_PEER;
        char* argv[] = {path, nullptr};
        if (posix_spawn(&peer, path, nullptr, nullptr, argv, environ) != 0) peer = -1;
#endif
        rusage self0{};
        getrusage(RUSAGE_SELF, &self0);
        QTimer::singleShot(10000, &app, [&app] { app.quit(); });
        app.exec();
        rusage self1{};
        getrusage(RUSAGE_SELF, &self1);
        const double own = CpuSeconds(self1) - CpuSeconds(self0);
        state.counters["program_cpu_s"] = own;
        if (peer > 0) {
            int status = 0;
            rusage child{};
            wait4(peer, &status, 0, &child);
            const double bare = CpuSeconds(child);
            state.counters["bare_qt_cpu_s"] = bare;
            state.counters["ratio"] = bare > 0 ? own / bare : 0;
        } else {
            state.SkipWithError("the bare Qt program was not built");
        }
    }
}
BENCHMARK(BM_ProgramBesideBareQtMeters)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
