// The measurement interface as the interpreter and the recorders meet it:
// devices that answer at once from their fields, log their calls and keep a
// stopwatch on the virtual clock.
#pragma once

#include "measure/devices/devices.h"
#include "platform/core/mmtimer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Answers at once from its fields; `calls` holds every call but the
// stopwatch's reads, as "WriteOutputs 8", "ReadAnalogIn 1" ...
class FakeDevices final : public velmhard::Devices {
public:
    explicit FakeDevices(platform::Clock& clock) : clock_(clock) {}

    std::int32_t ReadAnalogIn(std::int32_t channel) override
    {
        Log("ReadAnalogIn " + std::to_string(channel));
        return channel >= 1 && channel <= 4 ? analog[std::size_t(channel - 1)] : 0;
    }
    std::int32_t ReadInputs() override { return Log("ReadInputs"), inputs; }
    std::int32_t GetLastOutputs() override { return Log("GetLastOutputs"), lastOutputs; }
    void WriteOutputs(std::int32_t value) override
    {
        Log("WriteOutputs " + std::to_string(value));
        lastOutputs = value;
    }
    void WriteAnalogOut(std::int32_t channel, std::int32_t value) override
    {
        Log("WriteAnalogOut " + std::to_string(channel) + " " + std::to_string(value));
    }
    void WriteControlPort(std::int32_t value) override { Log("WriteControlPort " + std::to_string(value)); }
    std::int32_t ReadStartButton() override { return Log("ReadStartButton"), startButton; }
    std::int32_t ReadControlPort() override { return Log("ReadControlPort"), controlPort; }
    void StartStopwatch() override
    {
        Log("StartStopwatch");
        stopwatchStart_ = clock_.NowMs();
    }
    std::uint32_t StopwatchElapsed() override { return clock_.NowMs() - stopwatchStart_; }
    std::int32_t GetHardwareType() override { return hardwareType; }
    void CloseHardware() override
    {
        Log("CloseHardware");
        hardwareType = 0;
    }

    // The calls that change something on the device.
    std::vector<std::string> Writes() const
    {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind("Write", 0) == 0) out.push_back(c);
        return out;
    }

    std::array<std::int32_t, 4> analog{0, 0, 0, 0};
    std::int32_t inputs = 0;
    std::int32_t startButton = 0;
    std::int32_t controlPort = 0;
    std::int32_t lastOutputs = 0;
    std::int32_t hardwareType = 0;
    std::vector<std::string> calls;
    bool logging = true;

private:
    void Log(std::string call)
    {
        if (logging) calls.push_back(std::move(call));
    }
    platform::Clock& clock_;
    std::uint32_t stopwatchStart_ = 0;
};

}  // namespace testsupport
