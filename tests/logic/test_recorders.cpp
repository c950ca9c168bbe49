// The recorders' run table and the number form of their text copies.
#include "measure/logic/recorders.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace recorders;

TEST(RunTable, RowsAsTheRangeChoiceOffersThem)
{
    struct Row {
        int index;
        const char* text;
        int interval, samples, axisSeconds, xdiv;
    };
    // Interval times samples gives the duration in ms: row 11 has 800 * 1500 = 1200000, which is
    // the 1200 s of its axis. These are picked rows; the loop over kRunTable checks the general
    // rules for the others too.
    const Row rows[] = {
        {0, "   1 Sekunde", 20, 50, 1, 0},          {3, " 10 Sekunden", 20, 500, 10, 0},
        {4, " 20 Sekunden", 20, 1000, 20, 0},       {5, " 30 Sekunden", 30, 1000, 30, 2},
        {7, " 60 Sekunden", 60, 1000, 60, 5},       {9, "   5 Minuten", 300, 1000, 300, 30},
        {11, " 20 Minuten", 800, 1500, 1200, 100},  {14, " 60 Minuten", 2400, 1500, 3600, 600},
        {15, "   2 Stunden", 4800, 1500, 7200, 0},  {22, " 24 Stunden", 57600, 1500, 86400, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_STREQ(RunAt(r.index).Text, r.text);
        EXPECT_EQ(IntervalTable(r.index), r.interval);
        EXPECT_EQ(SampleTable(r.index), r.samples);
        EXPECT_EQ(TimeTable(r.index) / 1000, r.axisSeconds);
        EXPECT_EQ(XdivTable(r.index), r.xdiv);
    }
    // The interval divides every duration; no run is shorter than 20 ms a tick
    // and none holds more samples than the buffer's limit.
    for (int i = 0; i < int(kRunTable.size()); ++i) {
        // Row 5 has 30000 % 1000 = 0 and so a whole tick of 30 ms. With a remainder, interval
        // times samples would miss the duration.
        EXPECT_EQ(TimeTable(i) % SampleTable(i), 0) << i;
        EXPECT_GE(IntervalTable(i), 20) << i;
        EXPECT_LE(SampleTable(i), kMaxRunSamples) << i;
    }
    // Valid indices run from 0 to 22; one step past either end must throw.
    EXPECT_THROW(RunAt(-1), std::out_of_range);
    EXPECT_THROW(RunAt(23), std::out_of_range);
}

TEST(CopyNumbers, FixedPointWithTwoDecimalsAndTheGivenSeparator)
{
    struct Case {
        double v;
        char sep;
        const char* text;
    };
    // Rounding goes to the nearest hundredth, for negative values too: 5/3 gives 1,67 and -12.345
    // gives -12,35. Zeros are filled up to two decimals, and thousands are not grouped.
    const Case cases[] = {
        {1.5, ',', "1,50"},      {2.0, ',', "2,00"},     {0.0, ',', "0,00"},      {1.0, '.', "1.00"},
        {102.0 / 51.0, ',', "2,00"}, {5.0 / 3.0, ',', "1,67"}, {-12.345, ',', "-12,35"}, {0.005, ',', "0,01"},
        {1234567.0, ',', "1234567,00"}, {254.0 / 51.0, ',', "4,98"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatF(c.v, c.sep), c.text) << c.v;
}
