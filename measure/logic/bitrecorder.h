// The bit recorder without its window: a run of the digital input byte, as
// the Y-t recorder's run of the analog inputs (SampleRun), the eight step
// traces and the text copy.
#pragma once

#include "measure/devices/devices.h"
#include "measure/logic/recorders.h"
#include "platform/core/colors.h"

#include <cstdint>
#include <string>

namespace recorders {

// The digital input value as ReadInputs returned it, and milliseconds since
// the run's first sample.
struct TDDSample {
    std::int32_t Inputs = 0;
    std::int32_t T = 0;
    friend bool operator==(const TDDSample&, const TDDSample&) = default;
};

// Bit k (0 to 7) of an input value is drawn at k when clear, k + 0.5 when set.
double BitLevel(std::int32_t inputs, int k);

// The eight traces from sample p to sample s, bit 0 first: the level p held
// up to s, and an edge at the time of s where the bit changed.
void DrawTraces(const TDDSample& p, const TDDSample& s, Diagram& diagram);

class DDRecorder : public SampleRun<TDDSample> {
public:
    platform::TColor PenColor = platform::clYellow;

    // The run clock.
    std::int32_t DDElapsed(bool sinceStart) { return Elapsed(sinceStart); }
    // One sample: reads the inputs, stores them with their time, draws the
    // traces from the previous sample, and tests for the end of the run.
    TickResult Tick(velmhard::Devices& dev, Diagram& diagram);
    // After the diagram's repaint: the traces of the counted samples.
    void Redraw(Diagram& diagram) const;
    // One line per counted sample: the time in seconds "%f", TAB, the whole
    // input value in decimal, CR LF.
    std::string CopyText(char separator) const;
};

}  // namespace recorders
