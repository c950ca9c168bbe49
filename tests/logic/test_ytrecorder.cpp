// The Y-t recorder's run on the virtual clock with fake readings: the run
// table's ticks and counts, the end of a run by limit or duration, the run
// clock across the timer's wrap, a failed reading, the ramp, the plot values
// and Y axes, and the exact text copies.
#include "measure/logic/ytrecorder.h"
#include "support/fakedevices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace recorders;
using testsupport::FakeDevices;

namespace {

struct Segment {
    platform::TColor color;
    double x1, y1, x2, y2;
    friend bool operator==(const Segment&, const Segment&) = default;
};

class SegmentLog final : public Diagram {
public:
    void SetColorLine(platform::TColor color) override { color_ = color; }
    void DrawLine(double x1, double y1, double x2, double y2) override { segments.push_back({color_, x1, y1, x2, y2}); }
    void DrawPoint(double, double) override { ADD_FAILURE() << "the Y-t recorder draws no points"; }
    void SetXorPen(bool) override { ADD_FAILURE() << "the Y-t recorder draws with the copy pen"; }
    std::vector<Segment> segments;

private:
    platform::TColor color_ = 0;
};

class YtRun : public testing::Test {
protected:
    void SetUp() override
    {
        previous_ = platform::SetProcessClock(&clock);
        recorder.Allocate();
    }
    void TearDown() override { platform::SetProcessClock(previous_); }

    // Ticks every `interval` ms until the run ends; returns the number of ticks.
    int RunToEnd(int item, bool dauer, std::uint64_t interval)
    {
        int ticks = 0;
        for (;;) {
            clock.AdvanceMs(interval);
            ++ticks;
            if (recorder.Tick(dev, item, dauer, context, plot) == TickResult::RunEnded) return ticks;
        }
    }
    std::vector<int> RampWrites() const
    {
        std::vector<int> bytes;
        for (const auto& w : dev.Writes())
            if (w.rfind("WriteOutputs ", 0) == 0) bytes.push_back(std::stoi(w.substr(13)));
        return bytes;
    }

    platform::VirtualClock clock{1000000000};
    FakeDevices dev{clock};
    YTRecorder recorder;
    YTPlotContext context;
    SegmentLog plot;

private:
    platform::Clock* previous_ = nullptr;
};

}  // namespace

TEST_F(YtRun, EndsAtItsLimitOrItsDurationWhicheverComesFirst)
{
    struct Case {
        int range;
        std::uint64_t tickMs;  // how often the timer really fires
        int ticks, count;
        std::int32_t lastT;  // T of the sample that ended the run
    };
    const Case cases[] = {
        {0, 20, 51, 50, 1000},        // on time: the limit and the duration together
        {0, 25, 41, 40, 1000},        // late ticks: the duration first, fewer samples
        {3, 20, 501, 500, 10000},
        {5, 30, 1001, 1000, 30000},
        {3, 21, 478, 477, 10017},     // 477 samples by 9996 ms, the ending one 17 ms past the duration
        {11, 800, 1501, 1500, 1200000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        SCOPED_TRACE(c.tickMs);
        recorder.Start(c.range);
        EXPECT_EQ(recorder.YTInterval(), IntervalTable(c.range));
        const int ticks = RunToEnd(0, false, c.tickMs);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(recorder.YTCount(), c.count);
        EXPECT_EQ(recorder.YTSamples()[std::size_t(recorder.YTCount())].T, c.lastT);
    }
}

TEST_F(YtRun, TheSampleEndingARunAtTheLargestLimitStaysInsideTheStore)
{
    ASSERT_EQ(recorder.YTSamples().size(), 1501u);
    recorder.Start(22);  // 24 hours, 1500 samples
    dev.analog = {7, 8, 9, 10};
    RunToEnd(6, false, 57600);
    EXPECT_EQ(recorder.YTCount(), 1500);
    EXPECT_EQ(recorder.YTSamples()[1500], (TYTSample{7, 8, 9, 10, 86400000}));
    // The ending segment was drawn live; a redraw and the copy leave it out.
    EXPECT_EQ(plot.segments.size(), 4u * 1500);
    SegmentLog redraw;
    recorder.Redraw(6, context, redraw);
    EXPECT_EQ(redraw.segments.size(), 4u * 1499);
}

TEST_F(YtRun, FirstSampleDrawsNothingThenOneSegmentPerShownGroup)
{
    recorder.Start(0);
    dev.analog = {102, 51, 0, 255};
    clock.AdvanceMs(20);
    recorder.Tick(dev, 6, false, context, plot);
    EXPECT_TRUE(plot.segments.empty());
    dev.analog = {51, 102, 153, 204};
    clock.AdvanceMs(20);
    recorder.Tick(dev, 6, false, context, plot);
    const std::vector<Segment> expected = {
        {platform::clYellow, 0, 2.0, 0.02, 1.0},
        {platform::clLime, 0, 1.0, 0.02, 2.0},
        {platform::clRed, 0, 0.0, 0.02, 3.0},
        {platform::clWhite, 0, 5.0, 0.02, 4.0},
    };
    EXPECT_EQ(plot.segments, expected);

    // "C/D-Eingang" draws only C and D.
    plot.segments.clear();
    clock.AdvanceMs(20);
    recorder.Tick(dev, 5, false, context, plot);
    ASSERT_EQ(plot.segments.size(), 2u);
    EXPECT_EQ(plot.segments[0].color, platform::clRed);
    EXPECT_EQ(plot.segments[1].color, platform::clWhite);
}

TEST_F(YtRun, RunClockGoesOnAcrossTheWrapOfTheMillisecondTimer)
{
    clock.SetMs(0xFFFFFFFFu - 29);  // the timer wraps between the second and third sample
    recorder.Start(0);
    for (int i = 0; i < 4; ++i) {
        clock.AdvanceMs(20);
        recorder.Tick(dev, 0, false, context, plot);
    }
    EXPECT_EQ(recorder.YTStartTick(), 0xFFFFFFFFu - 9);
    EXPECT_EQ(recorder.YTCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(recorder.YTSamples()[std::size_t(i)].T, 20 * i) << i;
}

TEST_F(YtRun, AFailedReadingStoresNothingAndStopsTheReadsOfThatTick)
{
    recorder.Start(0);
    dev.analog = {10, 20, 30, 40};
    clock.AdvanceMs(20);
    recorder.Tick(dev, 0, true, context, plot);
    clock.AdvanceMs(20);
    recorder.Tick(dev, 0, true, context, plot);
    ASSERT_EQ(recorder.YTCount(), 2);

    dev.analog[2] = -1;
    dev.calls.clear();
    plot.segments.clear();
    clock.AdvanceMs(20);
    EXPECT_EQ(recorder.Tick(dev, 0, true, context, plot), TickResult::ReadFailed);
    EXPECT_EQ(dev.calls, (std::vector<std::string>{"ReadAnalogIn 1", "ReadAnalogIn 2", "ReadAnalogIn 3"}));
    EXPECT_EQ(recorder.YTCount(), 2);
    EXPECT_EQ(recorder.YTSamples()[2], TYTSample{});
    EXPECT_TRUE(plot.segments.empty());

    // The next tick goes on from the samples kept.
    dev.analog[2] = 30;
    clock.AdvanceMs(20);
    EXPECT_EQ(recorder.Tick(dev, 0, true, context, plot), TickResult::Continue);
    EXPECT_EQ(recorder.YTCount(), 3);
    EXPECT_EQ(recorder.YTSamples()[2].T, 60);
    ASSERT_EQ(plot.segments.size(), 1u);
    EXPECT_EQ(plot.segments[0].x1, 0.02);
    EXPECT_EQ(plot.segments[0].x2, 0.06);
}

TEST_F(YtRun, RampWritesZeroTo255OverTheRunAndNeverPast255)
{
    recorder.Start(0);
    RunToEnd(0, true, 20);
    std::vector<int> bytes = RampWrites();
    // From the second sample on: 20 ms is 5.1, 300 ms is 76.5 (halves to even), 1000 ms is 255.
    ASSERT_EQ(bytes.size(), 50u);
    EXPECT_EQ(bytes.front(), 5);
    EXPECT_EQ(bytes[14], 76);
    EXPECT_EQ(bytes[15], 82);  // 320 ms: 81.6
    EXPECT_EQ(bytes.back(), 255);

    // A late last tick (1030 ms: 262.65) keeps the outputs at 255.
    dev.calls.clear();
    recorder.Start(0);
    for (int i = 0; i < 50; ++i) {
        clock.AdvanceMs(20);
        recorder.Tick(dev, 2, true, context, plot);
    }
    clock.AdvanceMs(50);
    EXPECT_EQ(recorder.Tick(dev, 2, true, context, plot), TickResult::RunEnded);
    bytes = RampWrites();
    ASSERT_EQ(bytes.size(), 50u);
    EXPECT_EQ(bytes.back(), 255);
    for (int b : bytes) EXPECT_LE(b, 255);

    EXPECT_EQ(RampByte(-5, 1000), 0);
    EXPECT_EQ(RampByte(100, 0), 0);
}

TEST_F(YtRun, NoRampWithoutInputAOrWithoutDauer)
{
    for (int item : {1, 3, 4, 5}) {
        recorder.Start(0);
        RunToEnd(item, true, 20);
    }
    recorder.Start(0);
    RunToEnd(6, false, 20);
    EXPECT_TRUE(dev.Writes().empty());
}

TEST_F(YtRun, StartClearsTheRecordAndTakesTheRow)
{
    recorder.Start(0);
    RunToEnd(0, false, 20);
    recorder.Start(8);
    EXPECT_EQ(recorder.YTCount(), 0);
    EXPECT_EQ(recorder.YTMaxSamples(), 1000);
    EXPECT_EQ(recorder.YTDuration(), 120000);
    EXPECT_EQ(recorder.YTInterval(), 120);
    EXPECT_THROW(recorder.Start(-1), std::out_of_range);
    EXPECT_EQ(recorder.YTDuration(), 120000);
}

TEST(YtAxes, ChannelChoiceGivesDefinitionOrVoltAxisByDevice)
{
    defunit::TSensorDef def;
    YTPlotContext plain;
    YTPlotContext withB;
    withB.defs[1] = &def;
    struct Case {
        int item;
        const YTPlotContext* context;
        std::int32_t hw;
        bool definition;
        double ymax;
    };
    const Case cases[] = {
        {0, &plain, hwNone, false, 5},    {6, &plain, hwNone, false, 5},    {1, &withB, hwNone, true, 1000},
        {2, &withB, hwNone, false, 5},    {1, &withB, hwZelle, true, 1000}, {0, &withB, hwZelle, false, 2.5},
        {5, &plain, hwZelle, false, 2.5}, {0, &plain, hwMbad210, false, 10}, {2, &plain, hwMbad210, false, 10},
        {1, &plain, hwMbad210, false, 10}, {3, &plain, hwMbad210, false, 5}, {6, &plain, hwMbad210, false, 5},
    };
    for (const auto& c : cases) {
        const YTYAxis axis = YAxisFor(c.item, *c.context, c.hw);
        EXPECT_EQ(axis.def != nullptr, c.definition) << c.item << " " << c.hw;
        EXPECT_EQ(axis.ymax, c.ymax) << c.item << " " << c.hw;
    }
    // On the definition axis the raw reading is plotted, elsewhere volts.
    const TYTSample s{102, 153, 0, 0, 0};
    EXPECT_EQ(PlotValue(s, 1, 1, withB), 153.0);
    EXPECT_EQ(PlotValue(s, 1, 2, withB), 3.0);
    EXPECT_EQ(PlotValue(s, 0, 0, withB), 2.0);
}

TEST_F(YtRun, TextCopiesOfTheKeptSamples)
{
    EXPECT_EQ(recorder.CopyText(2, context, ','), "");

    // A run of three samples whose third reads `thirdB` on input B.
    auto record = [this](std::int32_t thirdB) {
        recorder.Start(0);
        const std::array<std::int32_t, 4> readings[] = {{102, 51, 0, 0}, {51, 255, 0, 0}, {0, thirdB, 0, 0}};
        for (const auto& r : readings) {
            dev.analog = r;
            clock.AdvanceMs(20);
            recorder.Tick(dev, 2, false, context, plot);
        }
    };
    record(26);
    EXPECT_EQ(recorder.CopyText(2, context, ','), "0,00\t2,00\t1,00\r\n"
                                                  "0,02\t1,00\t5,00\r\n"
                                                  "0,04\t0,00\t0,51\r\n");
    EXPECT_EQ(recorder.CopyText(1, context, '.'), "0.00\t1.00\r\n0.02\t5.00\r\n0.04\t0.51\r\n");

    // A definition on B: its physical value for "B-Eingang", volts still for
    // "A/B-Eingang"; a reading above 255 takes the table's last entry.
    defunit::TSensorDef def;
    for (int i = 0; i < 256; ++i) def.PhysValue[std::size_t(i)] = -20.0 + 0.5 * i;
    YTPlotContext withB = context;
    withB.defs[1] = &def;
    record(1023);
    EXPECT_EQ(recorder.CopyText(1, withB, ','), "0,00\t5,50\r\n0,02\t107,50\r\n0,04\t107,50\r\n");
    EXPECT_EQ(recorder.CopyText(2, withB, ','), "0,00\t2,00\t1,00\r\n0,02\t1,00\t5,00\r\n0,04\t0,00\t20,06\r\n");
}
