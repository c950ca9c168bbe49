// The bit recorder's run, traces and text copy, without a window, on the
// virtual clock.
#include "logic/recorderfakes.h"
#include "measure/logic/bitrecorder.h"
#include "platform/core/mmtimer.h"
#include "support/fakedevices.h"

#include <gtest/gtest.h>

using recorders::DDRecorder;
using recorders::TickResult;

namespace {

class BitTest : public testing::Test {
protected:
    void SetUp() override
    {
        before_ = platform::SetProcessClock(&clock);
        rec.Allocate();
    }
    void TearDown() override { platform::SetProcessClock(before_); }
    // One tick; a failed reading is logged as the window's fall-back.
    TickResult TickAfter(std::uint64_t ms, std::int32_t inputs)
    {
        clock.AdvanceMs(ms);
        dev.inputs = inputs;
        const TickResult result = rec.Tick(dev, view);
        if (result == TickResult::ReadFailed) view.log.push_back("nohard");
        return result;
    }

    platform::VirtualClock clock{5'000'000'000};
    testsupport::FakeDevices dev{clock};
    testsupport::DiagramLog view;
    DDRecorder rec;

private:
    platform::Clock* before_ = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(BitTest, OneFlatLinePerBitAndAnEdgeOnlyWhereABitChanged)
{
    rec.Start(10000, 500);
    EXPECT_EQ(rec.Interval(), 20);
    EXPECT_EQ(TickAfter(20, 0x05), TickResult::Continue);
    EXPECT_EQ(view.Take(), Log{});  // the first sample draws nothing
    EXPECT_EQ(TickAfter(20, 0x05), TickResult::Continue);
    EXPECT_EQ(view.Take(), (Log{"color 65535", "0 0.5 0.02 0.5", "0 1 0.02 1", "0 2.5 0.02 2.5", "0 3 0.02 3",
                                "0 4 0.02 4", "0 5 0.02 5", "0 6 0.02 6", "0 7 0.02 7"}));
    rec.PenColor = platform::clRed;
    EXPECT_EQ(TickAfter(25, 0x84), TickResult::Continue);  // bit 0 falls, bit 7 rises
    EXPECT_EQ(view.Take(), (Log{"color 255", "0.02 0.5 0.045 0.5", "0.045 0 0.045 0.5", "0.02 1 0.045 1",
                                "0.02 2.5 0.045 2.5", "0.02 3 0.045 3", "0.02 4 0.045 4", "0.02 5 0.045 5",
                                "0.02 6 0.045 6", "0.02 7 0.045 7", "0.045 7.5 0.045 7"}));
    EXPECT_EQ(rec.Samples()[2], (recorders::TDDSample{0x84, 45}));
}

TEST_F(BitTest, ValueAbove255DrawsBits0To7AndCopiesTheWholeValue)
{
    rec.Start(1000, 50);
    TickAfter(20, 0);
    TickAfter(20, 1023);  // the MBAD210 gives its analog reading
    const Log lines = view.Take();
    ASSERT_EQ(lines.size(), 17u);  // the colour, eight levels, eight rising edges
    EXPECT_EQ(lines.back(), "0.02 7.5 0.02 7");
    TickAfter(1, 256);
    EXPECT_EQ(rec.CopyText(','), "0,00\t0\r\n0,02\t1023\r\n0,02\t256\r\n");
}

TEST_F(BitTest, RunEndsAtItsLimitWithTheLastSampleStoredButNotCounted)
{
    rec.Start(1000, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TickAfter(20, i), TickResult::Continue);
    EXPECT_EQ(TickAfter(20, 3), TickResult::RunEnded);  // stored at index 3, drawn
    // Three segments of a colour and eight levels, and the edges of 0-1, 1-2, 2-3.
    EXPECT_EQ(view.Take().size(), 3u * 9u + 1u + 2u + 1u);
    EXPECT_EQ(rec.Count(), 3);
    EXPECT_EQ(rec.Samples()[3], (recorders::TDDSample{3, 60}));
    EXPECT_EQ(rec.CopyText('.'), "0.00\t0\r\n0.02\t1\r\n0.04\t2\r\n");
    rec.Redraw(view);  // the repaint drops the last segment
    EXPECT_EQ(view.Take().size(), 2u * 9u + 1u + 2u);

    // The largest limit: the sample that ends the run fits.
    rec.Start(86400000, recorders::kMaxRunSamples);
    for (int i = 0; i < recorders::kMaxRunSamples; ++i) ASSERT_EQ(TickAfter(1, i & 0xFF), TickResult::Continue);
    EXPECT_EQ(TickAfter(1, 7), TickResult::RunEnded);
    EXPECT_EQ(rec.Samples()[recorders::kMaxRunSamples].Inputs, 7);
    EXPECT_EQ(rec.Count(), recorders::kMaxRunSamples);
}

TEST_F(BitTest, RunEndsAtItsDurationWhenTicksComeLate)
{
    rec.Start(1000, 50);
    EXPECT_EQ(TickAfter(20, 0), TickResult::Continue);
    EXPECT_EQ(TickAfter(999, 1), TickResult::Continue);
    EXPECT_EQ(TickAfter(1, 2), TickResult::RunEnded);  // 1000 ms after the first sample
    EXPECT_EQ(rec.Count(), 2);
}

TEST_F(BitTest, RunClockCountsOnAcrossTheWrapOfTheMillisecondTimer)
{
    rec.Start(1000, 50);
    clock.SetMs(0xFFFFFFF0u);
    TickAfter(0, 1);
    EXPECT_EQ(TickAfter(32, 2), TickResult::Continue);
    EXPECT_EQ(rec.Samples()[1].T, 32);
}

TEST_F(BitTest, FailedReadingStoresNothing)
{
    rec.Start(1000, 50);
    TickAfter(20, 9);
    EXPECT_EQ(TickAfter(20, -1), TickResult::ReadFailed);
    EXPECT_EQ(view.Take(), Log{"nohard"});
    EXPECT_EQ(rec.Count(), 1);
    EXPECT_EQ(rec.CopyText(','), "0,00\t9\r\n");
}

}  // namespace
