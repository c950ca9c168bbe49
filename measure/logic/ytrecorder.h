// The Y-t recorder without its window: the sample store and its counters,
// the run clock on the 32-bit millisecond timer, one sample tick with its
// segments and the "&Dauer" ramp, the redraw of the kept samples, the plot
// values, the Y axis of a channel choice and the text copy.
//
// The window holds one YTRecorder, passes the channel choice, "&Dauer", the
// meters' definitions and CountsPerVolt at each call, and hands it its
// diagram control as a Diagram.
#pragma once

#include "measure/devices/devices.h"
#include "measure/logic/defunit.h"
#include "measure/logic/recorders.h"
#include "platform/core/colors.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace recorders {

// One sample: the raw readings of inputs 1 to 4 and the ms since the run's
// first sample.
struct TYTSample {
    std::int32_t A = 0, B = 0, C = 0, D = 0;
    std::int32_t T = 0;
    friend bool operator==(const TYTSample&, const TYTSample&) = default;
};

// The items of the channel choice, indexes 0 to 6.
inline constexpr std::array<const char*, 7> kYTChannelItems = {
    "A-Eingang", "B-Eingang", "A/B-Eingang", "C-Eingang", "D-Eingang", "C/D-Eingang", "ABCD-Eingang",
};
// Whether channel item `item` shows group 0 to 3 (inputs A to D).
bool ShowsGroup(int item, int group);
// The item that shows group 0 to 3 alone: 0, 1, 3, 4.
int SingleItem(int group);
// The raw reading of group 0 to 3 in a sample.
std::int32_t GroupReading(const TYTSample& sample, int group);

// What the plot values and copies depend on besides the samples.
struct YTPlotContext {
    double countsPerVolt = velmhard::FactsOf(hwNone).countsPerVolt;
    // The definitions of the meters A to D while their IsDef is set, else
    // nullptr.
    std::array<const defunit::TSensorDef*, 4> defs{};
};
// The raw reading when `item` is the group's single item and its meter has
// a definition, else the reading in volts.
double PlotValue(const TYTSample& sample, int group, int item, const YTPlotContext& context);

// The Y axis of a channel choice: a definition axis (Ymax 1000, the
// definition's scale) for a single channel whose meter has a definition,
// else volts up to the device's range: that of inputs A and B for
// "A-Eingang", "B-Eingang", "A/B-Eingang", that of C and D otherwise.
struct YTYAxis {
    const defunit::TSensorDef* def = nullptr;  // set for a definition axis
    double ymax = 5;
};
YTYAxis YAxisFor(int item, const YTPlotContext& context, std::int32_t hardwareType);

// The output byte of the ramp at `elapsed` ms of a run of `duration` ms:
// 0 to 255 over the run, rounded with halves to even, held at 255 after its
// end (a late last tick) and at 0 before its start.
std::int32_t RampByte(std::int32_t elapsed, std::int32_t duration);

// The run's store and counters keep the names of the window's state:
// YTSamples, YTCount, YTMaxSamples, YTDuration, YTInterval, YTStartTick.
class YTRecorder : private SampleRun<TYTSample> {
public:
    using SampleRun::Allocate;
    using SampleRun::Free;
    using SampleRun::Start;

    // The run clock.
    std::int32_t YTElapsed(bool flag) { return Elapsed(flag); }

    // One sample tick with channel item `item`: reads inputs 1 to 4 (each
    // after the one before succeeded), stores the sample, draws the segments
    // from the previous sample for the groups the item shows, writes the
    // ramp while `dauer` is set and the item shows input A, and tests for the
    // end of the run. The sample that ends a run is stored and drawn but not
    // counted.
    TickResult Tick(velmhard::Devices& devices, int item, bool dauer, const YTPlotContext& context, Diagram& diagram);

    // Draws samples 0 to YTCount - 1 for the groups item `item` shows.
    void Redraw(int item, const YTPlotContext& context, Diagram& diagram) const;

    // "Kopieren als Text": one line per kept sample, the time in seconds and
    // the values of the channel choice, "%f" each, separated by TABs, every
    // line ending with CR LF. A single channel with a definition gives the
    // definition's physical value (the reading's nearest table entry).
    std::string CopyText(int item, const YTPlotContext& context, char separator) const;

    const std::vector<TYTSample>& YTSamples() const { return Samples(); }  // kRunBufferSamples while allocated
    std::int32_t YTCount() const { return Count(); }
    std::int32_t YTMaxSamples() const { return MaxSamples(); }
    std::int32_t YTDuration() const { return Duration(); }
    std::int32_t YTInterval() const { return Interval(); }
    std::uint32_t YTStartTick() const { return StartTick(); }

    std::array<platform::TColor, 4> YTPenColor = {platform::clYellow, platform::clLime, platform::clRed,
                                                  platform::clWhite};
};

}  // namespace recorders
