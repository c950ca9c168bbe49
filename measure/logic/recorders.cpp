/*
 * Looks up rows of the run table, formats numbers and measures elapsed milliseconds. The column
 * functions all go through RunAt, so its one range check covers them.
 */
#include "recorders.h"

#include "measure/logic/DefDiagramScale.h"
#include "platform/core/mmtimer.h"

#include <stdexcept>

namespace recorders {

const RunRow& RunAt(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= kRunTable.size())
        throw std::out_of_range("Listenindex überschreitet das Maximum (" + std::to_string(index) + ")");
    return kRunTable[static_cast<std::size_t>(index)];
}

std::int32_t TimeTable(int index) { return RunAt(index).Time; }
std::int32_t SampleTable(int index) { return RunAt(index).Samples; }
std::int32_t XdivTable(int index) { return RunAt(index).Xdiv; }
// Row 5, for example, gives 30000 / 1000 = 30 ms.
std::int32_t IntervalTable(int index) { return RunAt(index).Time / RunAt(index).Samples; }

std::string FormatF(double value, char separator)
{
    // The labels' fixed-point form rounds as the copies do; only the
    // separator differs.
    std::string text = defdiagram::Label(value, 0, 2);
    if (const auto dot = text.find('.'); dot != std::string::npos) text[dot] = separator;
    return text;
}

std::int32_t RunClockElapsed(std::uint32_t& startTick, bool sinceStart)
{
    const std::uint32_t now = platform::TimeGetTime();
    if (!sinceStart) {
        startTick = now;
        return 0;
    }
    // Unsigned subtraction works modulo 2^32: a start at 0xFFFFFFF0 and a reading of 0x10 give 32
    // ms. The signed result holds for about 24.8 days, far beyond the longest run.
    return static_cast<std::int32_t>(now - startTick);
}

}  // namespace recorders
