/*
 * Samples four analog inputs per tick, draws the chosen ones against time and can drive an output
 * ramp alongside. Live segments, redraws and copies all ask ShowsGroup which channels an item
 * covers, so they agree. Tick supplies the readings and a drawing callback, while the base's Take
 * stores, times and tests for the end. Start has to come before the first Tick, because it sets
 * the limit and the duration that Take tests.
 */
#include "ytrecorder.h"

#include "platform/core/rounding.h"


namespace recorders {

namespace {

// Bit g set: the item shows group g.
constexpr std::array<unsigned, 7> kItemGroups = {0b0001, 0b0010, 0b0011, 0b0100, 0b1000, 0b1100, 0b1111};
// Inverse of the one-bit masks above: group 2 maps to item 3, whose mask is 0b0100.
constexpr std::array<int, 4> kSingleItems = {0, 1, 3, 4};

bool ValidItem(int item) { return item >= 0 && item < int(kItemGroups.size()); }

}  // namespace

// Item 5 has mask 0b1100, so groups 2 and 3 give true. An index out of range shows nothing and
// never reaches the table.
bool ShowsGroup(int item, int group)
{
    return ValidItem(item) && group >= 0 && group < 4 && (kItemGroups[std::size_t(item)] >> group & 1u) != 0;
}

int SingleItem(int group) { return kSingleItems.at(std::size_t(group)); }

std::int32_t GroupReading(const TYTSample& sample, int group)
{
    switch (group) {
    case 0: return sample.A;
    case 1: return sample.B;
    case 2: return sample.C;
    default: return sample.D;
    }
}

// Raw values fit only a definition axis, which exists for a channel shown alone; channels shown
// together share one axis in volts.
double PlotValue(const TYTSample& sample, int group, int item, const YTPlotContext& context)
{
    const std::int32_t raw = GroupReading(sample, group);
    if (item == SingleItem(group) && context.defs[std::size_t(group)]) return double(raw);
    return double(raw) / context.countsPerVolt;
}

YTYAxis YAxisFor(int item, const YTPlotContext& context, std::int32_t hardwareType)
{
    YTYAxis axis;
    for (int g = 0; g < 4; ++g)
        if (item == SingleItem(g) && context.defs[std::size_t(g)]) {
            axis.def = context.defs[std::size_t(g)];
            axis.ymax = 1000;
            return axis;
        }
    const velmhard::DeviceFacts facts = velmhard::FactsOf(hardwareType);
    const bool onlyAB = ValidItem(item) && !ShowsGroup(item, 2) && !ShowsGroup(item, 3);
    axis.ymax = onlyAB ? facts.ab.volts : facts.cd.volts;
    return axis;
}

// 500 ms of 1000 give 127.5, rounded to the even 128; 1020 ms give 260, held at 255. A duration of
// 0 returns before the division.
std::int32_t RampByte(std::int32_t elapsed, std::int32_t duration)
{
    if (duration <= 0) return 0;
    const double r = platform::RoundHalfEven(double(elapsed) * 255.0 / double(duration));
    // A late last tick lies past the run's end; WriteOutputs would send only
    // the low byte of more than 255 and drop the outputs back near 0.
    if (r < 0) return 0;
    if (r > 255) return 255;
    return std::int32_t(r);
}

TickResult YTRecorder::Tick(velmhard::Devices& devices, int item, bool dauer, const YTPlotContext& context,
                            Diagram& diagram)
{
    // All four inputs are read whatever the item shows, so a later redraw or copy can use another
    // item. A negative reading returns before Take, leaving the count and the run clock untouched.
    std::array<std::int32_t, 4> reading{};
    for (int c = 0; c < 4; ++c) {
        reading[std::size_t(c)] = devices.ReadAnalogIn(c + 1);
        if (reading[std::size_t(c)] < 0) return TickResult::ReadFailed;
    }
    return Take({reading[0], reading[1], reading[2], reading[3]}, [&](const TYTSample& p, const TYTSample& s) {
        for (int g = 0; g < 4; ++g) {
            if (!ShowsGroup(item, g)) continue;
            diagram.SetColorLine(YTPenColor[std::size_t(g)]);
            diagram.DrawLine(double(p.T) / 1000, PlotValue(p, g, item, context), double(s.T) / 1000,
                          PlotValue(s, g, item, context));
            // Being in the draw callback, the ramp is first written at the second sample. It reads
            // the clock afresh instead of using s.T.
            if (g == 0 && dauer) devices.WriteOutputs(RampByte(YTElapsed(true), Duration()));
        }
    });
}

void YTRecorder::Redraw(int item, const YTPlotContext& context, Diagram& diagram) const
{
    const std::span<const TYTSample> kept = Kept();
    for (int g = 0; g < 4; ++g) {
        if (!ShowsGroup(item, g)) continue;
        diagram.SetColorLine(YTPenColor[std::size_t(g)]);
        for (std::size_t i = 1; i < kept.size(); ++i) {
            const TYTSample& a = kept[i - 1];
            const TYTSample& b = kept[i];
            diagram.DrawLine(double(a.T) / 1000, PlotValue(a, g, item, context), double(b.T) / 1000,
                          PlotValue(b, g, item, context));
        }
    }
}

// Item 5 gives three columns: time, C and D. A T of 1234 ms is written as 1.23 with '.' as
// separator.
std::string YTRecorder::CopyText(int item, const YTPlotContext& context, char separator) const
{
    std::string text;
    for (const TYTSample& s : Kept()) {
        text += FormatF(double(s.T) / 1000, separator);
        for (int g = 0; g < 4; ++g) {
            if (!ShowsGroup(item, g)) continue;
            const defunit::TSensorDef* def = context.defs[std::size_t(g)];
            const double value = item == SingleItem(g) && def ? def->PhysAt(GroupReading(s, g))
                                                              : double(GroupReading(s, g)) / context.countsPerVolt;
            text += '\t';
            text += FormatF(value, separator);
        }
        text += "\r\n";
    }
    return text;
}

}  // namespace recorders
