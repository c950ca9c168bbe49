// What the three recorders share, without Qt: the run table behind the
// range choices of the Y-t and the bit recorder, the number form of the
// recorders' text copies, what a tick comes to, the diagram they draw on,
// and the run of the Y-t and the bit recorder with its store of samples.
#pragma once

#include "platform/core/colors.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace recorders {

// One range of a run: the range combo's item text (with its leading blanks),
// the run's duration in ms, its sample limit, and the time axis's grid step
// in seconds (0: a line every tenth of the range). The timer interval,
// Time / Samples, is exact for every row; the time axis is Time / 1000 whole
// seconds long.
struct RunRow {
    const char* Text;
    std::int32_t Time;
    std::int32_t Samples;
    std::int32_t Xdiv;
};

inline constexpr std::array<RunRow, 23> kRunTable = {{
    {"   1 Sekunde", 1000, 50, 0},
    {"   2 Sekunden", 2000, 100, 0},
    {"   5 Sekunden", 5000, 250, 0},
    {" 10 Sekunden", 10000, 500, 0},
    {" 20 Sekunden", 20000, 1000, 0},
    {" 30 Sekunden", 30000, 1000, 2},
    {" 50 Sekunden", 50000, 1000, 5},
    {" 60 Sekunden", 60000, 1000, 5},
    {"   2 Minuten", 120000, 1000, 10},
    {"   5 Minuten", 300000, 1000, 30},
    {" 10 Minuten", 600000, 1000, 50},
    {" 20 Minuten", 1200000, 1500, 100},
    {" 30 Minuten", 1800000, 1500, 200},
    {" 50 Minuten", 3000000, 1500, 500},
    {" 60 Minuten", 3600000, 1500, 600},
    {"   2 Stunden", 7200000, 1500, 0},
    {"   3 Stunden", 10800000, 1500, 0},
    {"   4 Stunden", 14400000, 1500, 0},
    {"   6 Stunden", 21600000, 1500, 0},
    {"   8 Stunden", 28800000, 1500, 0},
    {" 10 Stunden", 36000000, 1500, 0},
    {" 12 Stunden", 43200000, 1500, 0},
    {" 24 Stunden", 86400000, 1500, 0},
}};

// The largest sample limit of the table.
inline constexpr std::int32_t kMaxRunSamples = 1500;

// The row of a range index; std::out_of_range outside 0 to 22 (a combo with
// no item chosen).
const RunRow& RunAt(int index);
std::int32_t TimeTable(int index);
std::int32_t SampleTable(int index);
std::int32_t XdivTable(int index);
// TimeTable / SampleTable, in ms.
std::int32_t IntervalTable(int index);

// "%f" of the text copies: fixed point with two decimals, rounded half away
// from zero on the value's decimal expansion, `separator` as the decimal
// separator, a leading "-" for negative values, no thousands separator.
std::string FormatF(double value, char separator);

// A run clock on the 32-bit millisecond timer: with `sinceStart` false it
// starts at the timer's reading and gives 0, else it gives the milliseconds
// since that start, across the timer's wrap.
std::int32_t RunClockElapsed(std::uint32_t& startTick, bool sinceStart);

// What one timer tick of a recorder came to.
enum class TickResult {
    ReadFailed,  // a reading was negative: nothing stored; the window falls back to simulation
    Continue,
    RunEnded,  // the limit or the duration is reached; the window stops or restarts
};

// Where a recorder draws: its diagram, in axis units (seconds, volts, raw
// readings on a definition axis, bit levels). DrawLine and DrawPoint may
// throw the diagram's errors, which end the tick or the redraw there.
class Diagram {
public:
    virtual ~Diagram() = default;
    // The colour of the next lines.
    virtual void SetColorLine(platform::TColor color) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
    // The point marker, with the pen mode in force.
    virtual void DrawPoint(double x, double y) = 0;
    // The pen mode: XOR for a marker drawn and erased again, copy else.
    virtual void SetXorPen(bool on) = 0;
};

// Room for the largest limit and the sample that ends a run at it.
inline constexpr std::size_t kRunBufferSamples = kMaxRunSamples + 1;

// A run of the Y-t or the bit recorder over its store of samples (each with
// its time in ms, T): started with a duration and a sample limit, one sample
// a tick, timed from the run's first sample; it ends when the limit or the
// duration is reached, whichever comes first. The sample that ends it is
// stored and drawn but not counted, so that redraws and copies cover
// samples 0 to Count() - 1.
template <typename Sample>
class SampleRun {
public:
    // The store of start-up, zero-filled, and its release at shut-down.
    void Allocate() { samples_.assign(kRunBufferSamples, Sample{}); }
    void Free()
    {
        samples_.clear();
        samples_.shrink_to_fit();
    }

    // A run of range `rangeIndex` of the run table begins from an empty
    // record; std::out_of_range for an index outside it, nothing changed then.
    void Start(int rangeIndex)
    {
        const RunRow& row = RunAt(rangeIndex);
        Start(row.Time, row.Samples);
    }
    // The same for `durationMs` and a limit of 1 to kMaxRunSamples.
    void Start(std::int32_t durationMs, std::int32_t maxSamples)
    {
        count_ = 0;
        maxSamples_ = maxSamples;
        duration_ = durationMs;
        interval_ = durationMs / maxSamples;
    }

    // The store, kRunBufferSamples while allocated.
    const std::vector<Sample>& Samples() const { return samples_; }
    // The index of the next sample; during a run also the samples kept.
    std::int32_t Count() const { return count_; }
    std::int32_t MaxSamples() const { return maxSamples_; }
    std::int32_t Duration() const { return duration_; }
    // The timer interval in ms: Duration / MaxSamples.
    std::int32_t Interval() const { return interval_; }
    // The millisecond timer at the run's first sample.
    std::uint32_t StartTick() const { return startTick_; }

protected:
    // The run clock: with false it takes the millisecond timer as the run's
    // start and returns 0; with true the ms since then, in 32-bit arithmetic
    // across the timer's wrap.
    std::int32_t Elapsed(bool sinceStart) { return RunClockElapsed(startTick_, sinceStart); }

    // One tick's sample, read by the recorder: stored at the count with its
    // time, `draw`(previous, this one) from the second sample on, then the
    // end test.
    template <typename Draw>
    TickResult Take(Sample sample, Draw draw)
    {
        // The run's time starts at its first sample, one interval after the start.
        if (count_ == 0) Elapsed(false);
        sample.T = Elapsed(true);
        // Never past the store: a count beyond it (a store freed or not yet
        // made) ends the run without a write.
        if (count_ < 0 || std::size_t(count_) >= samples_.size()) return TickResult::RunEnded;
        samples_[std::size_t(count_)] = sample;
        if (count_ > 0) draw(samples_[std::size_t(count_ - 1)], samples_[std::size_t(count_)]);
        if (count_ < maxSamples_ && Elapsed(true) < duration_) {
            ++count_;
            return TickResult::Continue;
        }
        return TickResult::RunEnded;
    }

    // Samples 0 to Count() - 1, as far as the store reaches.
    std::span<const Sample> Kept() const
    {
        const std::size_t n = count_ > 0 ? std::size_t(count_) : 0;
        return std::span<const Sample>(samples_).first(n < samples_.size() ? n : samples_.size());
    }

private:
    std::vector<Sample> samples_;
    std::int32_t count_ = 0;
    std::int32_t maxSamples_ = 0;
    std::int32_t duration_ = 0;
    std::int32_t interval_ = 0;
    std::uint32_t startTick_ = 0;
};

}  // namespace recorders
