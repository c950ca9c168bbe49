// The system's number format, as the user's locale gives it.
#pragma once

#include <string>

namespace platform {

// The decimal separator of the user's numeric locale (LC_ALL, LC_NUMERIC,
// LANG); a point when that locale is not installed or its separator is not
// a single ASCII character.
char SystemDecimalSeparator();

// A number as the programs' "%f" writes it: fixed point with two decimals
// after `separator`, a leading minus, no grouping; whatever the C locale.
std::string FormatF(double v, char separator);

}  // namespace platform
