// The diagrams' arithmetic, without Qt: axis kinds, the mapping state that
// all diagrams share, value-to-fraction transforms, the range checks, the
// grid loop, the tick label texts and their decimals.
//
// Floating-point failures throw platform::EMathError (fpmath.h): a value
// without a pixel, a range of zero, a logarithm of zero or less.
#pragma once

#include "platform/core/fpmath.h"

#include <array>
#include <cstdint>
#include <string>

enum TDiaType : std::uint8_t {
    ltXLINYLIN = 0,
    ltXLINYLOG = 1,
    ltXLOGYLIN = 2,
    ltXLOGYLOG = 3,
    ltXLINYDEF = 4,
    ltXLOGYDEF = 5,
    ltXDEFYLIN = 6,
    ltXDEFYLOG = 7,
    ltXDEFYDEF = 8,
};

enum TDiaMode : std::uint8_t { mdNormal = 0, md05 = 1 };

namespace defdiagram {

enum class AxisKind { Linear, Log, Def };
// The kinds of the X and the Y axis; a type beyond the table counts as linear.
AxisKind XKind(TDiaType type);
AxisKind YKind(TDiaType type);

// The mapping state of all diagrams: the axis ranges of the last diagram
// whose axes passed the range checks, and the plot area of the diagram
// painted last. The plot's right column is PlotLeft + PlotWidth, its bottom
// row PlotTop + PlotHeight.
struct AxisState {
    double AxisXmin = 0, AxisYmin = 0, AxisXmax = 0, AxisYmax = 0;
    double AxisXdiv = 0, AxisYdiv = 0;
    std::int32_t PlotLeft = 0, PlotTop = 0, PlotWidth = 0, PlotHeight = 0;
};
// The process-wide state, zero at start.
AxisState& SharedAxes();
// Back to zero, so that a test starts as the program does.
void ResetSharedAxes();

// Decimal logarithm and 10^e computed in extended precision, so that exact
// powers of ten come out exact. Log10: division by zero for 0, invalid below.
// PowerOf: 1 for base 0; overflow beyond the range of a double.
double Log10(double x);
double PowerOf(double base, double exponent);

using NeedleTable = std::array<std::int32_t, 256>;
// Where v lies along an axis, 0 at its start and 1 at its end (not clamped).
// v is first rounded to 64 bits, whatever the kind (invalid for NaN and
// beyond); a definition axis takes NeedlePos[rounded v and 255] / 1000.
double AxisFraction(AxisKind kind, double v, double min, double max, const NeedleTable& needlePos);
// A pixel from a 64-bit value, pinned to a range in which the canvas's
// arithmetic cannot overflow; such pixels lie far outside every picture.
std::int32_t PinnedPixel(std::int64_t pixel);

// The grid step: div when above 0, else a tenth of the range.
double GridStep(double div, double min, double max);
// Whether DrawAxes draws with these ranges: each max above its min, and with
// a logarithmic axis both minimums above 0.
bool RangesAccepted(TDiaType type, double xmin, double xmax, double ymin, double ymax);

// More lines than any picture can show; a grid loop stops there.
inline constexpr int kMaxGridLines = 10000;
// Calls draw(x) for x = first, first + step, ... while within(x) holds.
// Stops also after kMaxGridLines lines and when the addition no longer moves
// x (a step below the spacing of doubles there), so no step hangs the loop.
template <typename Within, typename Draw>
void GridLoop(double first, double step, Within within, Draw draw);

// The decimals of the tick labels. Linear: 1, or rounded Log10(|min|) + 1
// when min is not 0; 0 for a whole step. Logarithmic: rounded -Log10(min)
// below 1, else 0. Negative means the exponent form.
int LinearDecimals(double min, double step);
int LogDecimals(double min);
// The label of v in at least `width` characters: fixed point with
// `decimals` decimals after a "." (rounded half away from zero on v's
// 18-digit decimal expansion), or for decimals < 0 the exponent form
// " 1.0E-0002". Padded on the left with blanks, never cut. Invalid for a
// value that is not finite.
std::string Label(double v, int width, int decimals);

}  // namespace defdiagram

template <typename Within, typename Draw>
void defdiagram::GridLoop(double first, double step, Within within, Draw draw)
{
    double x = first;
    for (int lines = 0; lines < kMaxGridLines && within(x); ++lines) {
        draw(x);
        const double next = platform::FAdd(x, step);
        if (!(next > x)) break;
        x = next;
    }
}
