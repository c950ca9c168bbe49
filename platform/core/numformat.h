// The system's number format, as the user's locale gives it.
#pragma once

namespace platform {

// The decimal separator of the user's numeric locale (LC_ALL, LC_NUMERIC,
// LANG); a point when that locale is not installed or its separator is not
// a single ASCII character.
char SystemDecimalSeparator();

}  // namespace platform
