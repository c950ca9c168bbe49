// The floating-point errors the programs expect the platform to raise. Its
// default control word traps invalid operations, division by zero and
// overflow, and leaves underflow and inexact results quiet. C++ traps
// nothing, so the operations below test for those cases and throw the class
// library's exceptions, whose texts are its German ones (Windows-1252).
//
// As on the trapping platform, a NaN operand gives NaN without an error; it
// fails only where it is rounded to an integer.
#pragma once

#include "platform/core/rounding.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace platform {

class EMathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Ung\xFCltige Gleitkommaoperation") {}
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Gleitkommadivision durch Null") {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Gleitkomma\xFC" "berlauf") {}
};

namespace fpdetail {
inline double Finished(double a, double b, double r)
{
    if (std::isnan(r) && !std::isnan(a) && !std::isnan(b)) throw EInvalidOp();
    if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) throw EOverflow();
    return r;
}
}  // namespace fpdetail

// Invalid for inf - inf; overflow for finite operands with an infinite sum.
inline double FAdd(double a, double b) { return fpdetail::Finished(a, b, a + b); }
inline double FSub(double a, double b) { return fpdetail::Finished(a, b, a - b); }
// Invalid for 0 * inf.
inline double FMul(double a, double b) { return fpdetail::Finished(a, b, a * b); }
// Invalid for 0 / 0 and inf / inf, division by zero for any other number / 0.
inline double FDiv(double a, double b)
{
    if (b == 0.0 && !std::isnan(a)) {
        if (a == 0.0) throw EInvalidOp();
        throw EZeroDivide();
    }
    return fpdetail::Finished(a, b, a / b);
}

// The nearest 64-bit integer, halves to the even neighbour; invalid for NaN
// and for values whose rounded magnitude reaches 2^63.
inline std::int64_t FRound(double x)
{
    // Every double from 2^52 on is whole, so testing x itself is enough.
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) throw EInvalidOp();
    return static_cast<std::int64_t>(RoundHalfEven(x));
}

}  // namespace platform
