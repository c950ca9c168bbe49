// The bit recorder without its window: the samples of a run, the run's clock
// and end test, the eight step traces and the text copy.
//
// A run follows the Y-t recorder's: started with a duration and a sample
// limit, one sample per tick, ended by the limit or the duration, whichever
// comes first; the sample that ends it is stored and drawn but not counted.
#pragma once

#include "measure/devices/devices.h"
#include "measure/logic/recorders.h"
#include "platform/core/colors.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ddrec {

// The digital input value as ReadInputs returned it, and milliseconds since
// the run's first sample.
struct TDDSample {
    std::int32_t Inputs = 0;
    std::int32_t T = 0;
    friend bool operator==(const TDDSample&, const TDDSample&) = default;
};

// The largest sample limit of a run, and one more: the tick that ends a run
// at its limit stores at the limit.
inline constexpr std::int32_t kMaxRunSamples = recorders::kMaxRunSamples;
inline constexpr std::size_t kBufferSamples = kMaxRunSamples + 1;

// Bit k (0 to 7) of an input value is drawn at k when clear, k + 0.5 when set.
double BitLevel(std::int32_t inputs, int k);

// What the recorder draws on and changes in the window.
class DDView {
public:
    virtual ~DDView() = default;
    // The fall-back to simulation after a failed reading.
    virtual void NoHardware() = 0;
    virtual void SetLineColor(platform::TColor color) = 0;
    // In axis units (seconds, levels); may throw the diagram's errors.
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
};

// The eight traces from sample p to sample s, bit 0 first: the level p held
// up to s, and an edge at the time of s where the bit changed.
void DrawTraces(const TDDSample& p, const TDDSample& s, DDView& view);

enum class TickResult {
    Failed,  // the reading failed; nothing stored
    Sampled,
    Ended,  // the run reached its limit or its duration
};

class DDRecorder {
public:
    DDRecorder() : samples_(kBufferSamples) {}

    std::int32_t Count() const { return count_; }
    std::int32_t MaxSamples() const { return maxSamples_; }
    std::int32_t Duration() const { return duration_; }
    std::int32_t Interval() const { return interval_; }
    const TDDSample& Sample(std::int32_t i) const { return samples_[static_cast<std::size_t>(i)]; }

    platform::TColor PenColor = platform::clYellow;

    // A new run from an empty record; `maxSamples` from 1 to kMaxRunSamples.
    void Start(std::int32_t durationMs, std::int32_t maxSamples);
    // The run's clock on the millisecond timer: false starts it and gives 0,
    // true gives the milliseconds since (32-bit arithmetic).
    std::int32_t DDElapsed(bool sinceStart);
    // One sample: reads the inputs, stores them with their time, draws the
    // traces from the previous sample, and tests for the end of the run.
    TickResult Tick(velmhard::Devices& dev, DDView& view);
    // After the diagram's repaint: the traces of the counted samples.
    void Redraw(DDView& view) const;
    // One line per counted sample: the time in seconds "%f", TAB, the whole
    // input value in decimal, CR LF.
    std::string TextCopy(char separator) const;

private:
    std::vector<TDDSample> samples_;
    std::int32_t count_ = 0;
    std::int32_t maxSamples_ = 0;
    std::int32_t duration_ = 0;
    std::int32_t interval_ = 0;
    std::uint32_t startTick_ = 0;
};

}  // namespace ddrec
