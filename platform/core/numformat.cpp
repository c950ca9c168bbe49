#include "numformat.h"

#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace platform {

char SystemDecimalSeparator()
{
    // A locale of our own, so that what the process set with setlocale
    // (Qt sets it, a test may not) does not matter.
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "", locale_t(nullptr));
    if (!numeric) return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    char separator = '.';
    if (radix && radix[0] > 32 && radix[0] < 127 && radix[1] == '\0') separator = radix[0];
    freelocale(numeric);
    return separator;
}

}  // namespace platform
