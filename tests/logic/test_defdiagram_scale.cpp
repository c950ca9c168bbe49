/*
 * Checks the arithmetic under a diagram's axes: trapped floating-point operations, label texts,
 * decimals, logarithms, the place of a value on an axis, and the grid. Most tests walk a table of
 * inputs and expected results, and print the failing row. Where a result cannot exist, the call
 * must throw one of three platform errors, which a helper turns into an enum value so that success
 * and failure fit the same table. The axis state is shared by the whole process, so the test that
 * writes it also resets it.
 */
#include "measure/logic/DefDiagramScale.h"
#include "platform/core/fpmath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <typeinfo>

using namespace defdiagram;
using platform::EInvalidOp;
using platform::EOverflow;
using platform::EZeroDivide;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// No means the call returned normally, so a table can also list operations that must stay quiet.
enum class Fails { No, Invalid, ZeroDivide, Overflow };

// Which of the platform's errors the call raises.
Fails Outcome(const std::function<void()>& call)
{
    // An exception of another type is not caught here; it leaves the helper and fails the test.
    try {
        call();
    } catch (const EInvalidOp&) {
        return Fails::Invalid;
    } catch (const EZeroDivide&) {
        return Fails::ZeroDivide;
    } catch (const EOverflow&) {
        return Fails::Overflow;
    }
    return Fails::No;
}

// All zeros, for calls on linear and logarithmic axes, whose results do not depend on the table.
const NeedleTable kNoTable{};

// Entry i holds 4 * i, so each index gives its own fraction in thousandths: index 255 holds 1020
// and yields 1.02.
NeedleTable FourPerStep()
{
    NeedleTable t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<std::int32_t>(4 * i);
    return t;
}

}  // namespace

TEST(FloatingPoint, OperationsRaiseWhatThePlatformTraps)
{
    struct Case {
        const char* what;
        std::function<void()> call;
        Fails expected;
    };
    // Errors arise where an operation on ordinary or infinite operands has no finite result, while
    // an existing NaN or infinity may pass through arithmetic quietly. Rounding is stricter, since
    // its result must fit a signed 64-bit integer: -2^63 fits, 2^63 does not, and NaN and infinity
    // have no integer at all.
    const Case cases[] = {
        {"1 / 0", [] { platform::FDiv(1, 0); }, Fails::ZeroDivide},
        {"-1 / 0", [] { platform::FDiv(-1, 0); }, Fails::ZeroDivide},
        {"0 / 0", [] { platform::FDiv(0, 0); }, Fails::Invalid},
        {"inf / inf", [] { platform::FDiv(kInf, kInf); }, Fails::Invalid},
        {"inf - inf", [] { platform::FSub(kInf, kInf); }, Fails::Invalid},
        {"0 * inf", [] { platform::FMul(0, kInf); }, Fails::Invalid},
        {"1e308 * 10", [] { platform::FMul(1e308, 10); }, Fails::Overflow},
        {"1e308 + 1e308", [] { platform::FAdd(1e308, 1e308); }, Fails::Overflow},
        {"1e-300 / 1e300 underflows quietly", [] { platform::FDiv(1e-300, 1e300); }, Fails::No},
        {"inf + 1 stays inf", [] { platform::FAdd(kInf, 1); }, Fails::No},
        {"NaN / 0 is a quiet NaN", [] { platform::FDiv(kNaN, 0); }, Fails::No},
        {"round NaN", [] { platform::FRound(kNaN); }, Fails::Invalid},
        {"round inf", [] { platform::FRound(-kInf); }, Fails::Invalid},
        {"round 2^63", [] { platform::FRound(9223372036854775808.0); }, Fails::Invalid},
        {"round 1e19", [] { platform::FRound(1e19); }, Fails::Invalid},
        {"round -2^63", [] { platform::FRound(-9223372036854775808.0); }, Fails::No},
    };
    for (const auto& c : cases) EXPECT_EQ(Outcome(c.call), c.expected) << c.what;

    EXPECT_STREQ(EInvalidOp().what(), "Ung\xFCltige Gleitkommaoperation");
    EXPECT_STREQ(EZeroDivide().what(), "Gleitkommadivision durch Null");
    // The literal is split because a hex escape takes every hex digit that follows; unsplit, the
    // "be" of "berlauf" would become part of the character code.
    EXPECT_STREQ(EOverflow().what(), "Gleitkomma\xFC" "berlauf");
    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Label rounds differently:
    // it turns 2.5 into 3.
    EXPECT_EQ(platform::FRound(2.5), 2);
    EXPECT_EQ(platform::FRound(3.5), 4);
    EXPECT_EQ(platform::FRound(-2.5), -2);
}

TEST(Label, FixedPointRoundsHalvesAwayFromZero)
{
    struct Case {
        double v;
        int width, decimals;
        const char* text;
    };
    // The width is a minimum: short texts are padded on the left and long ones are kept whole, as
    // 1000 in width 3. Rounding works on the exact value of the double, so 0.125, which is exact
    // in binary, is a true half and becomes 0.13.
    const Case cases[] = {
        {2.5, 4, 1, " 2.5"},
        {10, 3, 0, " 10"},
        {1000, 3, 0, "1000"},
        {0.01, 3, 2, "0.01"},
        {0, 3, 0, "  0"},
        {0, 4, 1, " 0.0"},
        {2.5, 3, 0, "  3"},  // printf makes these halves even: 2, 0, 4, 0.12
        {0.5, 3, 0, "  1"},
        {4.5, 3, 0, "  5"},
        {0.125, 4, 2, "0.13"},
        {-2.5, 3, 0, " -3"},
        {-0.125, 4, 2, "-0.13"},
        {9.95, 4, 1, " 9.9"},  // the double lies below 9.95
        {0.3, 4, 1, " 0.3"},
        {0.1 + 0.2, 4, 1, " 0.3"},
        {-1.5, 4, 1, "-1.5"},
        {99.96, 4, 1, "100.0"},
        {0.00001, 4, 1, " 0.0"},
        {0.06, 4, 1, " 0.1"},
        {-0.01, 4, 1, "-0.0"},  // negative, though it rounds to 0
        {123456.789, 3, 2, "123456.79"},
        {1e16, 3, 0, "10000000000000000"},
        {5, 4, 2, "5.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Label(c.v, c.width, c.decimals), c.text) << c.v << " " << c.width << " " << c.decimals;
}

TEST(Label, NegativeDecimalsGiveTheExponentForm)
{
    struct Case {
        double v;
        int width;
        const char* text;
    };
    // The width has no effect in these rows: 0.01 gives the same ten characters for 3 and 4, with
    // a leading blank where a minus would stand. The mantissa is rounded to one decimal and may
    // carry into the exponent: 0.0996 is 9.96E-2 and becomes 1.0E-0001.
    const Case cases[] = {
        {0.01, 3, " 1.0E-0002"},  {0.01, 4, " 1.0E-0002"}, {0.015, 3, " 1.5E-0002"}, {-0.002, 4, "-2.0E-0003"},
        {0.0996, 3, " 1.0E-0001"}, {0, 3, " 0.0E+0000"},   {12345, 3, " 1.2E+0004"}, {1.5e-300, 3, " 1.5E-0300"},
    };
    for (const auto& c : cases) EXPECT_EQ(Label(c.v, c.width, -1), c.text) << c.v;
    EXPECT_EQ(Outcome([] { Label(kInf, 3, 0); }), Fails::Invalid);
}

TEST(Decimals, FollowTheMinimumAndTheStep)
{
    struct Case {
        double min, step;
        int decimals;
    };
    // A whole step needs no decimals. With a fractional step the count follows the size of the
    // minimum: 1 at 0, 2 at 5 and at -10, 3 at 100. The row 0.01 gives -1, which Label takes as
    // the request for the exponent form.
    const Case linear[] = {
        {0, 0.5, 1}, {0, 1, 0}, {0, 10, 0}, {5, 0.5, 2}, {0.01, 0.01, -1}, {-10, 1, 0}, {-10, 0.5, 2}, {0.5, 0.1, 1},
        {100, 2.5, 3},
    };
    for (const auto& c : linear) EXPECT_EQ(LinearDecimals(c.min, c.step), c.decimals) << c.min << " " << c.step;

    // On a logarithmic axis the minimum alone decides: 0.01 and 0.02 give 2, 0.001 gives 3, and
    // minimums from 0.5 up give 0 here.
    const std::pair<double, int> logarithmic[] = {{0.01, 2}, {1, 0}, {5, 0}, {0.5, 0}, {0.001, 3}, {0.02, 2}};
    for (const auto& [min, decimals] : logarithmic) EXPECT_EQ(LogDecimals(min), decimals) << min;

    // A whole step beyond 64 bits cannot be rounded.
    EXPECT_EQ(Outcome([] { LinearDecimals(0, 1e19); }), Fails::Invalid);
}

TEST(Logarithms, ExactPowersOfTenComeOutExact)
{
    // The comparison is exact on purpose; a tolerance would hide an error in the last bit. The
    // loop stops at 22 because 1e22 is the largest power of ten a double holds exactly.
    for (int e = -20; e <= 22; ++e) {
        const double p = std::stod("1e" + std::to_string(e));
        EXPECT_EQ(Log10(p), e) << e;
        EXPECT_EQ(PowerOf(10, e), p) << e;
    }
    EXPECT_EQ(PowerOf(0, 5), 1);
    EXPECT_EQ(PowerOf(-10, 2), 100);
    // Zero and negative arguments raise different errors, a pole at 0 and an undefined result
    // below it. The axis tests further down meet the same two.
    EXPECT_EQ(Outcome([] { Log10(0); }), Fails::ZeroDivide);
    EXPECT_EQ(Outcome([] { Log10(-1); }), Fails::Invalid);
    EXPECT_EQ(Outcome([] { PowerOf(10, 400); }), Fails::Overflow);
}

TEST(AxisFraction, MapsLinearLogarithmicAndDefinitionAxes)
{
    EXPECT_DOUBLE_EQ(AxisFraction(AxisKind::Linear, 5, 0, 10, kNoTable), 0.5);
    // Values outside the range are not clamped: -5 on 0 to 10 lies half an axis before the start,
    // and 1000 on a logarithmic 1 to 100 gives 3 / 2 = 1.5.
    EXPECT_DOUBLE_EQ(AxisFraction(AxisKind::Linear, -5, 0, 10, kNoTable), -0.5);
    EXPECT_DOUBLE_EQ(AxisFraction(AxisKind::Log, 10, 1, 100, kNoTable), 0.5);
    EXPECT_DOUBLE_EQ(AxisFraction(AxisKind::Log, 1000, 1, 100, kNoTable), 1.5);

    // The index is the rounded value's low 8 bits.
    const NeedleTable table = FourPerStep();
    struct Case {
        double v;
        double fraction;
    };
    // Rounding comes first, halves to even, then the low 8 bits are taken. 2.5 becomes index 2,
    // entry 8, fraction 0.008; 513 becomes index 1 and 0.004; -1 becomes 255 and 1.02. The range
    // arguments are 0 because this axis kind does not need them.
    const Case def[] = {{0, 0}, {256, 0}, {-1, 1.02}, {255, 1.02}, {2.5, 0.008}, {3.5, 0.016}, {3.4, 0.012}, {513, 0.004}};
    for (const auto& c : def) EXPECT_DOUBLE_EQ(AxisFraction(AxisKind::Def, c.v, 0, 0, table), c.fraction) << c.v;
}

TEST(AxisFraction, ValuesWithoutAPixelRaise)
{
    struct Case {
        const char* what;
        AxisKind kind;
        double v, min, max;
        Fails expected;
    };
    // With ranges still 0 a linear axis divides by 0, so the value decides between 0 / 0 and 1 /
    // 0. The size limit applies to the value before it is scaled: 1e19 on 0 to 10 would be a
    // fraction of 1e18, which fits in 64 bits, yet it raises, while 9e18 lies below 2^63 and
    // passes.
    const Case cases[] = {
        {"0 on ranges still 0", AxisKind::Linear, 0, 0, 0, Fails::Invalid},
        {"1 on ranges still 0", AxisKind::Linear, 1, 0, 0, Fails::ZeroDivide},
        {"log of 0", AxisKind::Log, 0, 1, 100, Fails::ZeroDivide},
        {"log below 0", AxisKind::Log, -1, 1, 100, Fails::Invalid},
        {"log with ranges still 0", AxisKind::Log, 5, 0, 0, Fails::ZeroDivide},
        {"NaN on a linear axis", AxisKind::Linear, kNaN, 0, 10, Fails::Invalid},
        {"1e19 on a linear axis", AxisKind::Linear, 1e19, 0, 10, Fails::Invalid},
        {"-1e19 on a definition axis", AxisKind::Def, -1e19, 0, 0, Fails::Invalid},
        {"infinity on a log axis", AxisKind::Log, kInf, 1, 10, Fails::Invalid},
        {"below 2^63 on a linear axis", AxisKind::Linear, 9e18, 0, 10, Fails::No},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcome([&] { AxisFraction(c.kind, c.v, c.min, c.max, kNoTable); }), c.expected) << c.what;
}

TEST(RangeChecks, MaxAboveMinAndPositiveMinimumsWithALogAxis)
{
    struct Case {
        TDiaType type;
        double xmin, xmax, ymin, ymax;
        bool accepted;
    };
    // The maximum must be strictly greater than the minimum, so 10 to 10 is refused. One
    // logarithmic axis makes a positive minimum necessary on both: x from 0 to 10 is refused
    // beside a logarithmic y from 1 to 100.
    const Case cases[] = {
        {ltXLINYLIN, 0, 10, 0, 5, true},      {ltXLINYLIN, 10, 10, 0, 5, false},  {ltXLINYLIN, 0, 10, 5, 0, false},
        {ltXLINYLIN, -10, -5, -1, 0, true},   {ltXLINYLOG, 0, 10, 1, 100, false}, {ltXLINYLOG, 1, 10, 1, 100, true},
        {ltXLOGYLIN, 1, 100, 0, 5, false},    {ltXLOGYDEF, 1, 100, 0, 1000, false}, {ltXDEFYLOG, 0, 1000, 1, 10, false},
        {ltXDEFYDEF, 0, 1000, 0, 1000, true}, {ltXLINYDEF, 0, 10, 0, 1000, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RangesAccepted(c.type, c.xmin, c.xmax, c.ymin, c.ymax), c.accepted)
            << int(c.type) << ": " << c.xmin << ".." << c.xmax << ", " << c.ymin << ".." << c.ymax;

    // A step of 0 or below is replaced by a tenth of the range, so 0 to 5 gives 0.5. A positive
    // step is kept as it is.
    EXPECT_EQ(GridStep(0, 0, 5), 0.5);
    EXPECT_EQ(GridStep(-1, 0, 10), 1);
    EXPECT_EQ(GridStep(2, 0, 10), 2);
    // The range itself, 2e308, is beyond a double, so the error comes before any division by ten.
    EXPECT_EQ(Outcome([] { GridStep(0, -1e308, 1e308); }), Fails::Overflow);
}

TEST(GridLoop, EndsForEveryStep)
{
    // Counts the lines GridLoop would draw. The bounds below lie a little past the last line, so
    // rounding in the repeated sum cannot change the count.
    auto count = [](double first, double step, double bound) {
        int n = 0;
        GridLoop(first, step, [&](double x) { return x <= bound; }, [&](double) { ++n; });
        return n;
    };
    EXPECT_EQ(count(0, 1, 10.1), 11);
    EXPECT_EQ(count(0, 0.1, 1.01), 11);
    // Below the spacing of doubles at x the sum stays x.
    EXPECT_EQ(count(1e16, 0.5, 2e16), 1);
    // A step that would take 1e302 lines.
    EXPECT_EQ(count(0, 1e-300, 100), kMaxGridLines);
    // Running into infinity is the platform's overflow.
    EXPECT_EQ(Outcome([&] { count(1e308, 1e308, kInf); }), Fails::Overflow);
}

TEST(SharedAxes, OneStateForAllAndAResetToZero)
{
    SharedAxes().AxisXmax = 10;
    SharedAxes().PlotWidth = 210;
    ResetSharedAxes();
    EXPECT_EQ(SharedAxes().AxisXmax, 0);
    EXPECT_EQ(SharedAxes().PlotWidth, 0);
    // Both calls must return the same object; a copy would lose the writes made through the
    // reference.
    EXPECT_EQ(&SharedAxes(), &SharedAxes());
}
