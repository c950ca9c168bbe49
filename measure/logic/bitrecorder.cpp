/*
 * Turns digital input readings into eight stacked step traces; live ticks and repaints both pass
 * neighbouring samples to DrawTraces, so both give the same shapes.
 */
#include "bitrecorder.h"

namespace recorders {

// For inputs 5, bit 2 gives 2.5 and bit 1 gives 1.0; a set bit stays half a unit below the next
// trace.
double BitLevel(std::int32_t inputs, int k) { return k + 0.5 * ((inputs >> k) & 1); }

void DrawTraces(const TDDSample& p, const TDDSample& s, Diagram& diagram)
{
    const double t0 = p.T / 1000.0;
    const double t1 = s.T / 1000.0;
    for (int k = 0; k < 8; ++k) {
        const double o = BitLevel(p.Inputs, k);
        const double n = BitLevel(s.Inputs, k);
        diagram.DrawLine(t0, o, t1, o);
        // Exact comparison works because halves and small integers have no rounding error in a
        // double.
        if (o != n) diagram.DrawLine(t1, n, t1, o);
    }
}

TickResult DDRecorder::Tick(velmhard::Devices& dev, Diagram& diagram)
{
    const std::int32_t v = dev.ReadInputs();
    // A negative reading returns before Take, so it is neither stored nor drawn.
    if (v < 0) return TickResult::ReadFailed;
    return Take({v, 0}, [&](const TDDSample& p, const TDDSample& s) {
        diagram.SetColorLine(PenColor);
        DrawTraces(p, s, diagram);
    });
}

void DDRecorder::Redraw(Diagram& diagram) const
{
    const std::span<const TDDSample> kept = Kept();
    // Starts at 1 because a trace needs a predecessor; with fewer than two samples nothing is
    // drawn.
    for (std::size_t i = 1; i < kept.size(); ++i) {
        diagram.SetColorLine(PenColor);
        DrawTraces(kept[i - 1], kept[i], diagram);
    }
}

std::string DDRecorder::CopyText(char separator) const
{
    std::string text;
    for (const TDDSample& s : Kept()) {
        text += FormatF(s.T / 1000.0, separator);
        text += '\t';
        text += std::to_string(s.Inputs);
        text += "\r\n";
    }
    return text;
}

}  // namespace recorders
