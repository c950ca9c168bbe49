// Real to integer the way the measurement program does it everywhere:
// nearest, with exact halves going to the even neighbour.
#pragma once

#include <cmath>

namespace platform {

inline double RoundHalfEven(double x)
{
    double r = std::floor(x);
    const double d = x - r;
    if (d > 0.5 || (d == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    return r;
}

}  // namespace platform
