// What the window, the recorders and program steps need of the measurement
// interface in use: its type code, what its readings mean, and the device
// routines. The hardware layer implements them; tests put fakes behind the
// routines. Readings are negative on failure.
#pragma once

#include <cstdint>

// The device type codes; 2 and 512 are not used.
enum THardwareType : std::int32_t {
    hwNone = 0,
    hwVavuvEva = 1,
    hwSios = 4,
    hwZelle = 8,
    hwRsBox = 16,
    hwCamface = 32,
    hwVavuvEvaUsb = 64,
    hwCControl = 128,
    hwHygroUsb = 256,
    hwMbad210 = 1024,
};

namespace velmhard {

// What the window and the recorders take from an interface's row of the
// device table, for one pair of analog inputs.
struct InputPairFacts {
    const char* scale;  // the meters' Scale
    std::int32_t max;   // the meters' Max
    double volts;       // full scale of the recorders' volt axes
};

struct DeviceFacts {
    InputPairFacts ab;  // inputs A and B
    InputPairFacts cd;  // inputs C and D
    double countsPerVolt;  // raw counts per volt

    // Input 1 or 2 takes the A/B facts, every other number the C/D facts.
    const InputPairFacts& PairOf(int input) const { return input == 1 || input == 2 ? ab : cd; }
};

// The facts of a device type; a type without a row has those of simulation.
DeviceFacts FactsOf(std::int32_t hardwareType);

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
