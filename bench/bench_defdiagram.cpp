// A full repaint of a diagram whose OnPainted draws a whole Y-t recording:
// four curves of 1500 segments each, 6000 DrawLine calls, as the Y-t
// recorder redraws its samples after every repaint.
#include "measure/controls/DefDiagram.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

struct Sample {
    double t;                  // seconds
    std::array<double, 4> u;  // volts
};

// Four inputs over 10 s: slow waves with some ripple, within 0 to 5 V.
std::vector<Sample> Recording()
{
    // 1501 points bound 1500 segments; the last index, 1500, gives t = 10.0, exactly the diagram's
    // Xmax.
    std::vector<Sample> samples(1501);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) * 10.0 / 1500.0;
        samples[i].t = t;
        for (std::size_t c = 0; c < 4; ++c) {
            // Curve c swings at k = 1 to 4 rad/s with ripple 37 times faster; the amplitudes add
            // up to 2.3, so u stays between 0.2 and 4.8.
            const double k = static_cast<double>(c + 1);
            samples[i].u[c] = 2.5 + 2.0 * std::sin(t * k) + 0.3 * std::sin(t * 37.0 * k);
        }
    }
    return samples;
}

// The arguments are width, height and a flag: nonzero shows the widget first, so the two 1920 x
// 1080 runs differ only in that.
void FullRepaint(benchmark::State& state)
{
    const std::vector<Sample> samples = Recording();
    const std::array<platform::TColor, 4> pens = {platform::clYellow, platform::clLime, platform::clRed,
                                                  platform::clAqua};
    TDefDiagram diagram;
    diagram.SetBounds(0, 0, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    diagram.SetColor(platform::clNavy);
    diagram.SetColorText(platform::clSilver);
    diagram.SetXmax(10);
    diagram.SetYmax(5);
    // Events from showing are handled here, before OnPainted is set and timing starts.
    if (state.range(2)) {
        diagram.show();
        QApplication::processEvents();
    }
    // Captures by reference; samples and pens are declared before diagram and so outlive it.
    diagram.OnPainted = [&](TDefDiagram* d) {
        for (std::size_t c = 0; c < 4; ++c) {
            d->SetColorLine(pens[c]);
            for (std::size_t i = 1; i < samples.size(); ++i)
                d->DrawLine(samples[i - 1].t, samples[i - 1].u[c], samples[i].t, samples[i].u[c]);
        }
    };
    for (auto _ : state) diagram.Repaint();
    benchmark::DoNotOptimize(diagram.Canvas().Pixel(100, 100));
    state.SetLabel(state.range(2) ? "shown" : "hidden");
}
BENCHMARK(FullRepaint)
    ->Args({300, 200, 0})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform plugin on construction; a value already
    // set is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt removes the options it knows from argv, then the benchmark library does; anything left
    // ends the run with 1.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
