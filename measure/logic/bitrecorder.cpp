/*
 * Samples eight digital inputs over time and draws them as step traces. Start sets the limits,
 * then each Tick reads, timestamps and stores a sample, draws the piece since the previous one and
 * decides whether the run goes on. Redraw and TextCopy work from the stored samples up to the
 * count. Without Start the limits are zero and the first successful tick ends the run.
 */
#include "bitrecorder.h"

#include "measure/logic/recorders.h"

namespace ddrec {

// Inputs 5 puts bits 0, 1 and 2 at 0.5, 1 and 2.5; half a unit of height keeps neighbouring traces
// apart.
double BitLevel(std::int32_t inputs, int k) { return k + 0.5 * ((inputs >> k) & 1); }

void DrawTraces(const TDDSample& p, const TDDSample& s, DDView& view)
{
    const double t0 = p.T / 1000.0;
    const double t1 = s.T / 1000.0;
    for (int k = 0; k < 8; ++k) {
        const double o = BitLevel(p.Inputs, k);
        const double n = BitLevel(s.Inputs, k);
        view.DrawLine(t0, o, t1, o);
        if (o != n) view.DrawLine(t1, n, t1, o);
    }
}

void DDRecorder::Start(std::int32_t durationMs, std::int32_t maxSamples)
{
    count_ = 0;
    maxSamples_ = maxSamples;
    duration_ = durationMs;
    // Whole division, so maxSamples must not be 0, and the interval is 0 when there are more
    // samples than milliseconds.
    interval_ = durationMs / maxSamples;
}

std::int32_t DDRecorder::DDElapsed(bool sinceStart)
{
    return recorders::RunClockElapsed(startTick_, sinceStart);
}

TickResult DDRecorder::Tick(velmhard::Devices& dev, DDView& view)
{
    const std::int32_t v = dev.ReadInputs();
    if (v < 0) {
        view.NoHardware();
        return TickResult::Failed;
    }
    // The clock starts with the first successful reading, so time spent between Start and that
    // tick does not count towards the duration.
    if (count_ == 0) DDElapsed(false);
    const std::int32_t t = DDElapsed(true);
    samples_[static_cast<std::size_t>(count_)] = {v, t};
    if (count_ > 0) {
        view.SetLineColor(PenColor);
        DrawTraces(samples_[static_cast<std::size_t>(count_ - 1)], samples_[static_cast<std::size_t>(count_)], view);
    }
    // With maxSamples 3, the fourth tick stores at index 3 and ends the run with the count still
    // 3.
    if (count_ < maxSamples_ && DDElapsed(true) < duration_) {
        ++count_;
        return TickResult::Sampled;
    }
    return TickResult::Ended;
}

void DDRecorder::Redraw(DDView& view) const
{
    for (std::int32_t i = 1; i < count_; ++i) {
        view.SetLineColor(PenColor);
        DrawTraces(samples_[static_cast<std::size_t>(i - 1)], samples_[static_cast<std::size_t>(i)], view);
    }
}

std::string DDRecorder::TextCopy(char separator) const
{
    std::string text;
    for (std::int32_t i = 0; i < count_; ++i) {
        const TDDSample& s = samples_[static_cast<std::size_t>(i)];
        text += recorders::FormatF(s.T / 1000.0, separator);
        text += '\t';
        text += std::to_string(s.Inputs);
        text += "\r\n";
    }
    return text;
}

}  // namespace ddrec
