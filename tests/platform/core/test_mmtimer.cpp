/*
 * Checks the virtual clock, the swap of the process clock and the real system clock.
 */
#include "platform/core/mmtimer.h"

#include <gtest/gtest.h>

using platform::VirtualClock;

TEST(VirtualClock, MillisecondTimerWrapsModulo2To32)
{
    VirtualClock clock;
    // Two below the wrap: 5 ms later the timer reads 3, and the unsigned difference is still 5.
    clock.SetMs(0xFFFFFFFEu);
    const std::uint32_t t0 = clock.NowMs();
    clock.AdvanceMs(5);
    EXPECT_EQ(clock.NowMs(), 3u);
    EXPECT_EQ(std::uint32_t(clock.NowMs() - t0), 5u);
}

TEST(VirtualClock, SpinAndSleepMoveTime)
{
    // Starts at 0 ns, and each Spin adds 250.
    VirtualClock clock(0, 250);
    clock.Spin();
    clock.Spin();
    EXPECT_EQ(clock.NowNs(), 500u);
    clock.SleepNs(1000);
    EXPECT_EQ(clock.NowNs(), 1500u);
}

TEST(ProcessClock, InstalledClockIsUsedAndRestored)
{
    VirtualClock clock;
    clock.SetMs(1234);
    platform::Clock* before = platform::SetProcessClock(&clock);
    EXPECT_EQ(platform::TimeGetTime(), 1234u);
    // Put back before the local clock dies, or the process would keep a dangling pointer.
    platform::SetProcessClock(before);
    EXPECT_NE(&platform::ProcessClock(), &clock);
}

TEST(SystemClock, IsMonotonic)
{
    platform::SystemClock clock;
    const auto a = clock.NowNs();
    clock.SleepNs(1000000);
    EXPECT_GE(clock.NowNs() - a, 1000000u);
}
