// Fakes for the recorders' logic: devices that answer from a script, and a
// view that logs what the recorder draws and changes, one text per call.
#pragma once

#include "measure/devices/devices.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

class ScriptedDevices final : public velmhard::Devices {
public:
    std::array<std::int32_t, 4> analog{0, 0, 0, 0};
    std::int32_t inputs = 0;
    std::vector<std::string> reads;

    std::int32_t GetHardwareType() override { return 0; }
    std::int32_t ReadAnalogIn(std::int32_t channel) override
    {
        reads.push_back("A" + std::to_string(channel));
        return analog[static_cast<std::size_t>(channel - 1)];
    }
    std::int32_t ReadInputs() override
    {
        reads.push_back("I");
        return inputs;
    }
    std::int32_t GetLastOutputs() override { return 0; }
    void WriteOutputs(std::int32_t) override {}
    void WriteAnalogOut(std::int32_t, std::int32_t) override {}
    void WriteControlPort(std::int32_t) override {}
    std::int32_t ReadStartButton() override { return 0; }
    std::int32_t ReadControlPort() override { return 0; }
    void StartStopwatch() override {}
    std::uint32_t StopwatchElapsed() override { return 0; }
    void CloseHardware() override {}
};

// Numbers in the log with up to four decimals and no trailing zeros.
inline std::string Num(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.4f", v);
    std::string s = b;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace testsupport
