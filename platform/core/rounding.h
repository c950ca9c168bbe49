// Real to integer the way the measurement program does it everywhere:
// nearest, with exact halves going to the even neighbour.
#pragma once

#include <cmath>

namespace platform {

// NaN and infinities come back as they are. The programs never leave the
// default rounding mode, which rounds halves to even, and nearbyint is far
// cheaper than a floor and a test on the paths that map thousands of points.
inline double RoundHalfEven(double x) { return std::nearbyint(x); }

}  // namespace platform
