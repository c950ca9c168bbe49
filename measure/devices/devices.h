// What the window, the recorders and program steps need of the measurement
// interface in use. The hardware layer implements it; tests put fakes behind
// it. Readings are negative on failure.
#pragma once

#include <cstdint>

namespace velmhard {

class Devices {
public:
    virtual ~Devices() = default;
    virtual std::int32_t GetHardwareType() = 0;
    virtual std::int32_t ReadAnalogIn(std::int32_t channel) = 0;
    virtual std::int32_t ReadInputs() = 0;
    // The byte last given to WriteOutputs.
    virtual std::int32_t GetLastOutputs() = 0;
    virtual void WriteOutputs(std::int32_t value) = 0;
    virtual void WriteAnalogOut(std::int32_t channel, std::int32_t value) = 0;
    virtual void WriteControlPort(std::int32_t value) = 0;
    // 0 = off (also when the reading failed), greater than 0 = on.
    virtual std::int32_t ReadStartButton() = 0;
    virtual std::int32_t ReadControlPort() = 0;
    virtual void StartStopwatch() = 0;
    virtual std::uint32_t StopwatchElapsed() = 0;
    // Closes the device and returns to simulation.
    virtual void CloseHardware() = 0;
};

}  // namespace velmhard
