/*
 * One table of ties, near-ties and large values drives both rounding helpers, so the two are held
 * to the same ties-to-even results.
 */
#include "platform/core/fpmath.h"
#include "platform/core/rounding.h"

#include <gtest/gtest.h>

TEST(Rounding, HalvesGoToTheEvenNeighbourInBothHelpers)
{
    // 0.49999999999999994 is the largest double below 0.5; adding 0.5 to it gives exactly 1, so a
    // helper built on floor(x + 0.5) would return 1 instead of 0.
    const struct {
        double x, rounded;
    } cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},     {3.5, 4},        {-0.5, 0},
        {-1.5, -2}, {-2.5, -2}, {2.4999, 2},  {2.5001, 3},     {-2.5001, -3},
        {0.49999999999999994, 0},             {4503599627370497.0, 4503599627370497.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::RoundHalfEven(c.x), c.rounded) << c.x;
        EXPECT_EQ(platform::FRound(c.x), static_cast<std::int64_t>(c.rounded)) << c.x;
    }
}
