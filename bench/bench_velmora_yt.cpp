// The Y-t recorder in the shown window: a full repaint of its diagram with a
// full record, one sample tick with a full record, and how many of its 500
// samples a 10 s run at 20 ms records on the real clock.
#include "measure/controls/DefDiagram.h"
#include "measure/devices/velmhard.h"
#include "measure/formparts.h"
#include "measure/velmora.h"
#include "measure/velmora_yt.h"
#include "platform/core/mmtimer.h"
#include "platform/qt/trackbar.h"
#include "support/fakedevices.h"
#include "support/qtapp.h"

#include <QComboBox>
#include <QEventLoop>
#include <QTabWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A window on the recorder's page with "ABCD-Eingang" and a record of 1500
// samples over " 20 Minuten", four curves apart from each other, recorded
// on the virtual clock, one sample every 800 ms; the run has ended.
struct FullRecord {
    FullRecord()
    {
        form.show();
        form.Timer1->stop();
        form.SetActivePage(form.TabSheet3);
        yt = form.YtPage.get();
        yt->Timeyt->setCurrentIndex(11);
        yt->TimeytChange();
        yt->ytchannel->setCurrentIndex(6);
        yt->ytchannelChange();
        platform::VirtualClock clock;
        platform::Clock* const before = platform::SetProcessClock(&clock);
        testsupport::FakeDevices dev(clock);
        dev.logging = false;
        RecorderDiagram diagram(*yt->YTDiagram);
        auto& r = yt->Recorder;
        r.Start(11);
        for (int i = 0; i <= 1500; ++i) {
            const double w = std::sin(i * 0.02);
            dev.analog = {int(30 + 25 * w), int(90 + 25 * w), int(150 + 25 * w), int(210 + 25 * w)};
            clock.AdvanceMs(800);
            r.Tick(dev, 6, false, recorders::YTPlotContext{}, diagram);
        }
        platform::SetProcessClock(before);
        QCoreApplication::processEvents();
        yt->YTDiagram->Repaint();
    }
    TForm1 form;
    TYtPage* yt = nullptr;
};

void BM_YTDiagramFullRepaint(benchmark::State& state)
{
    testsupport::QtApp();
    velmhard::ReplaceHardware(nullptr);
    FullRecord w;
    for (auto _ : state) w.yt->YTDiagram->Repaint();
    state.counters["segments"] = 4 * 1499;
}
BENCHMARK(BM_YTDiagramFullRepaint)->Unit(benchmark::kMillisecond);

void BM_YTTimerTickFullRecord(benchmark::State& state)
{
    testsupport::QtApp();
    velmhard::ReplaceHardware(nullptr);
    FullRecord w;
    // Each tick stores and draws the sample past the full record, the one
    // that ends a run: four segments, from a run clock started just now.
    w.yt->Recorder.YTElapsed(false);
    for (auto _ : state) w.yt->yttimerTimer();
}
BENCHMARK(BM_YTTimerTickFullRecord)->Unit(benchmark::kMicrosecond);

void BM_YTTickAccuracy10sAt20ms(benchmark::State& state)
{
    testsupport::QtApp();
    velmhard::ReplaceHardware(nullptr);
    for (auto _ : state) {
        TForm1 form;
        form.show();
        form.SetActivePage(form.TabSheet3);
        TYtPage* yt = form.YtPage.get();
        yt->ytchannel->setCurrentIndex(6);
        yt->ytstart->SetPosition(0);  // " 10 Sekunden": 500 samples at 20 ms
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!yt->yttimer->isActive()) loop.quit();
        });
        poll.start(100);
        loop.exec();
        state.counters["samples"] = yt->Recorder.YTCount();
        state.counters["last_T_ms"] = yt->Recorder.YTSamples()[std::size_t(yt->Recorder.YTCount())].T;
    }
}
BENCHMARK(BM_YTTickAccuracy10sAt20ms)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
