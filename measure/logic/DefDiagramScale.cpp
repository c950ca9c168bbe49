/*
 * Turns values into positions along a diagram's axes and into tick label texts. The diagram type
 * selects an axis kind for X and for Y from one table, and AxisFraction computes the position by
 * that kind. Label texts are rounded on a string of decimal digits instead of on the double, with
 * DecimalOf supplying the digits and Increment the carry. The axis ranges and the plot area sit in
 * a single object that all diagrams share, so one diagram's values stay there until they are
 * overwritten or reset.
 */
#include "DefDiagramScale.h"

#include <charconv>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using platform::EInvalidOp;
using platform::EOverflow;
using platform::EZeroDivide;
using platform::FDiv;
using platform::FMul;
using platform::FRound;
using platform::FSub;

namespace defdiagram {

namespace {

// The X and Y axis kinds of each diagram type.
struct Kinds {
    AxisKind x, y;
};
constexpr AxisKind kLin = AxisKind::Linear, kLog = AxisKind::Log, kDef = AxisKind::Def;
// Indexed by the numeric value of TDiaType, so the order must follow the enumerators: type 5,
// ltXLOGYDEF, finds {kLog, kDef}.
constexpr Kinds kKinds[] = {
    {kLin, kLin}, {kLin, kLog}, {kLog, kLin}, {kLog, kLog}, {kLin, kDef},
    {kLog, kDef}, {kDef, kLin}, {kDef, kLog}, {kDef, kDef},
};

AxisState& State()
{
    static AxisState state;
    return state;
}

// The 18 significant digits of |v| and the decimal exponent of the first:
// |v| = 0.d1d2...d18 * 10^(exponent + 1). All zeros with exponent 0 for 0.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// Prints 17 decimals in scientific form and takes the text apart: 1234.5 gives digits "12345"
// followed by 13 zeros, and exponent 3. Needs a finite v, because the text of an infinity or NaN
// has no exponent part to find.
Decimal DecimalOf(double v)
{
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::scientific, 17);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    Decimal d;
    d.digits.reserve(18);
    d.digits += text[0];
    const std::size_t e = text.find('e');
    d.digits.append(text.substr(2, e - 2));
    const char* exponent = text.data() + e + 1;
    // from_chars accepts a minus sign but no plus sign.
    if (*exponent == '+') ++exponent;
    std::from_chars(exponent, text.data() + text.size(), d.exponent);
    return d;
}

// Adds one to a string of decimal digits, growing it on a carry out.
void Increment(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

std::string FixedLabel(double v, int decimals)
{
    const Decimal d = DecimalOf(v);
    const int n = static_cast<int>(d.digits.size());
    // The digits down to the last decimal shown: |v| * 10^decimals, rounded.
    const long keep = long{d.exponent} + decimals + 1;
    std::string scaled;
    if (keep <= 0) {
        // With keep at 0 the first digit lies just right of the last place shown and alone decides
        // the rounding: 0.05 with one decimal gives "1", later "0.1". Below 0 the value is under a
        // tenth of that place and becomes 0.
        scaled = keep == 0 && d.digits[0] >= '5' ? "1" : "0";
    } else if (keep >= n) {
        scaled = d.digits + std::string(static_cast<std::size_t>(keep - n), '0');
    } else {
        scaled = d.digits.substr(0, static_cast<std::size_t>(keep));
        if (d.digits[static_cast<std::size_t>(keep)] >= '5') Increment(scaled);
    }
    const auto decs = static_cast<std::size_t>(decimals);
    // Guarantees one digit before the point: "1" with two decimals becomes "001" and then "0.01".
    if (scaled.size() < decs + 1) scaled.insert(0, decs + 1 - scaled.size(), '0');
    std::string text = v < 0 ? "-" : "";
    text.append(scaled, 0, scaled.size() - decs);
    if (decimals > 0) {
        text += '.';
        text.append(scaled, scaled.size() - decs, decs);
    }
    return text;
}

std::string ExponentLabel(double v)
{
    Decimal d = DecimalOf(v);
    std::string mantissa = d.digits.substr(0, 2);
    if (d.digits[2] >= '5') Increment(mantissa);
    // A carry out of 99 leaves "100": 9.96 is cut back to "10" with the exponent raised by one,
    // giving " 1.0E+0001".
    if (mantissa.size() > 2) {
        mantissa.resize(2);
        ++d.exponent;
    }
    if (v == 0) d.exponent = 0;
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "%c%04d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return std::string(v < 0 ? "-" : " ") + mantissa[0] + '.' + mantissa[1] + 'E' + exponent;
}

}  // namespace

AxisKind XKind(TDiaType type) { return type < std::size(kKinds) ? kKinds[type].x : AxisKind::Linear; }

AxisKind YKind(TDiaType type) { return type < std::size(kKinds) ? kKinds[type].y : AxisKind::Linear; }

AxisState& SharedAxes() { return State(); }

// Assigns in place, so references obtained earlier from SharedAxes stay valid and see the zeros.
void ResetSharedAxes() { State() = AxisState{}; }

// A NaN passes both checks and comes back as NaN.
double Log10(double x)
{
    if (x == 0) throw EZeroDivide();
    if (x < 0) throw EInvalidOp();
    return static_cast<double>(std::log(static_cast<long double>(x)) / std::log(10.0L));
}

double PowerOf(double base, double exponent)
{
    if (base == 0) return 1;
    const auto r =
        static_cast<double>(std::exp(static_cast<long double>(exponent) * std::log(std::fabs(static_cast<long double>(base)))));
    // An infinite exponent may give an infinite result; only a finite one counts as overflow.
    if (std::isinf(r) && std::isfinite(exponent)) throw EOverflow();
    return r;
}

double AxisFraction(AxisKind kind, double v, double min, double max, const NeedleTable& needlePos)
{
    // Stays ahead of the switch although only the definition axis uses the index: the rounding
    // also rejects NaN and oversized values for the other two kinds.
    const std::int64_t index = FRound(v);
    switch (kind) {
    case AxisKind::Log: {
        // In this order: which error comes first decides its message.
        const double part = Log10(FDiv(v, min));
        return FDiv(part, Log10(FDiv(max, min)));
    }
    case AxisKind::Def:
        // The mask wraps instead of clamping: 256 reads entry 0 and -1 reads entry 255.
        return needlePos[static_cast<std::size_t>(index & 255)] / 1000.0;
    case AxisKind::Linear:
        break;
    }
    const double part = FSub(v, min);
    return FDiv(part, FSub(max, min));
}

std::int32_t PinnedPixel(std::int64_t pixel)
{
    // 2^30 uses half of the 32-bit range, so an offset below 2^30 can still be added without
    // overflow.
    constexpr std::int64_t kLimit = std::int64_t{1} << 30;
    return static_cast<std::int32_t>(pixel < -kLimit ? -kLimit : pixel > kLimit ? kLimit : pixel);
}

double GridStep(double div, double min, double max) { return div > 0 ? div : FDiv(FSub(max, min), 10); }

bool RangesAccepted(TDiaType type, double xmin, double xmax, double ymin, double ymax)
{
    if (xmax <= xmin || ymax <= ymin) return false;
    const bool logarithmic = XKind(type) == AxisKind::Log || YKind(type) == AxisKind::Log;
    // One logarithmic axis constrains both minimums: ltXLINYLOG with xmin 0 is refused although
    // its X axis is linear.
    return !logarithmic || (xmin > 0 && ymin > 0);
}

int LinearDecimals(double min, double step)
{
    int d = 1;
    if (std::fabs(min) > 0) d = static_cast<int>(FRound(Log10(std::fabs(min)))) + 1;
    // Comes last so that a whole step overrides the estimate from min: min 50 gives 3 with step
    // 2.5 but 0 with step 5. Min 0.02 with step 0.005 gives -1, the exponent form.
    if (static_cast<double>(FRound(step)) == step) d = 0;
    return d;
}

int LogDecimals(double min)
{
    const double e = Log10(min);
    // Min 0.001 has logarithm -3 and gets 3 decimals, enough to show its first digit.
    return e < 0 ? static_cast<int>(FRound(-e)) : 0;
}

std::string Label(double v, int width, int decimals)
{
    if (!std::isfinite(v)) throw EInvalidOp();
    std::string text = decimals >= 0 ? FixedLabel(v, decimals) : ExponentLabel(v);
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

}  // namespace defdiagram
