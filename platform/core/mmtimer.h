// Clocks for busy waits, stopwatches and time-outs.
//
// The measurement program counts in unsigned 32-bit milliseconds that wrap
// modulo 2^32; the kit tool needs fractions of a millisecond. Both read the
// same monotonic nanosecond clock. Tests replace it with a VirtualClock whose
// time moves only when a wait spins or a fake device lets time pass.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic nanoseconds; the origin is arbitrary.
    virtual std::uint64_t NowNs() = 0;
    // One turn of a busy-wait loop. The real clock does nothing; the virtual
    // clock moves on, so that spinning waits end.
    virtual void Spin() {}
    // Lets `ns` pass without spinning (a blocking wait on a device).
    virtual void SleepNs(std::uint64_t ns) = 0;

    // Milliseconds, wrapping modulo 2^32 like the system's millisecond timer.
    std::uint32_t NowMs() { return static_cast<std::uint32_t>(NowNs() / 1000000u); }
};

// CLOCK_MONOTONIC.
class SystemClock final : public Clock {
public:
    std::uint64_t NowNs() override;
    void SleepNs(std::uint64_t ns) override;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::uint64_t startNs = 0, std::uint64_t spinStepNs = 10000)
        : now_(startNs), spinStep_(spinStepNs) {}
    std::uint64_t NowNs() override { return now_; }
    void Spin() override { now_ += spinStep_; }
    void SleepNs(std::uint64_t ns) override { now_ += ns; }

    void AdvanceNs(std::uint64_t ns) { now_ += ns; }
    void AdvanceMs(std::uint64_t ms) { now_ += ms * 1000000u; }
    void SetNs(std::uint64_t ns) { now_ = ns; }
    // Puts the millisecond timer at `ms`, for tests of the 32-bit wrap.
    void SetMs(std::uint32_t ms) { now_ = std::uint64_t{ms} * 1000000u; }
    void SetSpinStepNs(std::uint64_t ns) { spinStep_ = ns; }

private:
    std::uint64_t now_;
    std::uint64_t spinStep_;
};

// The process-wide clock: the system clock unless a test installed another.
Clock& ProcessClock();
// Installs `clock` (not owned) as the process clock; nullptr restores the
// system clock. Returns the one that was installed before.
Clock* SetProcessClock(Clock* clock);

// The millisecond timer of the measurement program, on the process clock.
inline std::uint32_t TimeGetTime() { return ProcessClock().NowMs(); }

}  // namespace platform
