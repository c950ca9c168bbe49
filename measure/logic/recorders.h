// What the three recorders share, without Qt: the run table behind the
// range choices of the Y-t and the bit recorder, and the number form of the
// recorders' text copies.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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

}  // namespace recorders
