// A diagram for the recorders' logic that logs what it is given, one text per
// call, with the numbers in a short form.
#pragma once

#include "measure/logic/recorders.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Numbers in the log with up to four decimals and no trailing zeros.
inline std::string Num(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.4f", v);
    std::string s = b;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// "color N", a line as `linePrefix` and its four numbers, "point X Y",
// "xor" and "copy".
class DiagramLog : public recorders::Diagram {
public:
    explicit DiagramLog(std::string linePrefix = "") : linePrefix_(std::move(linePrefix)) {}

    void SetColorLine(platform::TColor color) override { log.push_back("color " + std::to_string(color)); }
    void DrawLine(double x1, double y1, double x2, double y2) override
    {
        log.push_back(linePrefix_ + Num(x1) + " " + Num(y1) + " " + Num(x2) + " " + Num(y2));
    }
    void DrawPoint(double x, double y) override { log.push_back("point " + Num(x) + " " + Num(y)); }
    void SetXorPen(bool on) override { log.push_back(on ? "xor" : "copy"); }

    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log;

private:
    std::string linePrefix_;
};

}  // namespace testsupport
