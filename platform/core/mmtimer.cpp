/*
 * Reads and sleeps on the system clock, which also stands in when no other process clock is
 * installed.
 */
#include "mmtimer.h"

#include <cerrno>
#include <ctime>

namespace platform {

std::uint64_t SystemClock::NowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1000000000u + std::uint64_t(ts.tv_nsec);
}

void SystemClock::SleepNs(std::uint64_t ns)
{
    timespec ts{static_cast<time_t>(ns / 1000000000u), static_cast<long>(ns % 1000000000u)};
    // A signal ends the sleep early and leaves the remainder in ts, so each retry sleeps only
    // that.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

namespace {
SystemClock systemClock;
Clock* current = &systemClock;
}  // namespace

Clock& ProcessClock() { return *current; }

Clock* SetProcessClock(Clock* clock)
{
    Clock* before = current;
    current = clock ? clock : &systemClock;
    return before;
}

}  // namespace platform
