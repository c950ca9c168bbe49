// Fakes of everything the interpreter runs on: a program list with a
// selection, an output window, devices that log their calls and keep a
// stopwatch on the virtual clock, a scripted random generator, a beep
// counter and a fixed decimal separator.
#pragma once

#include "measure/language/velmrun.h"
#include "platform/core/mmtimer.h"

#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

namespace testsupport {

class FakeProgramList final : public velmrun::ProgramList {
public:
    FakeProgramList() = default;
    explicit FakeProgramList(std::vector<std::string> items) { Set(std::move(items)); }

    void Set(std::vector<std::string> items)
    {
        lines = std::move(items);
        selected.assign(lines.size(), false);
    }
    // Removes items as the Del key would, while a program may be running.
    void Erase(std::size_t first, std::size_t count)
    {
        lines.erase(lines.begin() + std::ptrdiff_t(first), lines.begin() + std::ptrdiff_t(first + count));
        selected.erase(selected.begin() + std::ptrdiff_t(first), selected.begin() + std::ptrdiff_t(first + count));
    }
    std::vector<std::int32_t> Selection() const
    {
        std::vector<std::int32_t> out;
        for (std::size_t i = 0; i < selected.size(); ++i)
            if (selected[i]) out.push_back(std::int32_t(i));
        return out;
    }

    std::int32_t Count() const override { return std::int32_t(lines.size()); }
    std::string Item(std::int32_t index) const override
    {
        if (index < 0 || std::size_t(index) >= lines.size()) {
            ++badIndexes;
            return {};
        }
        return lines[std::size_t(index)];
    }
    void SetSelected(std::int32_t index, bool on) override
    {
        if (index < 0 || std::size_t(index) >= selected.size()) {
            ++badIndexes;
            return;
        }
        selected[std::size_t(index)] = on;
    }

    std::vector<std::string> lines;
    std::vector<bool> selected;
    mutable int badIndexes = 0;  // asked for an item that does not exist
};

class FakeOutput final : public velmrun::OutputWindow {
public:
    void AppendLine(std::string_view text) override { lines.emplace_back(text); }
    void Clear() override
    {
        lines.clear();
        ++clears;
    }
    std::vector<std::string> lines;
    int clears = 0;
};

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

// Gives the queued values in turn (modulo the range), then 0.
class FakeRandom final : public velmrun::RandomNumbers {
public:
    void Randomize() override { ++seeds; }
    std::int32_t Random(std::int32_t range) override
    {
        std::int32_t v = 0;
        if (!values.empty()) {
            v = values.front();
            values.pop_front();
        }
        return range > 0 ? v % range : 0;
    }
    std::deque<std::int32_t> values;
    int seeds = 0;
};

class FakeBeeper final : public velmrun::Beeper {
public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};

class FakeNumberFormat final : public velmrun::NumberFormat {
public:
    char DecimalSeparator() override { return separator; }
    char separator = ',';
};

// "PROGRAMM", the given lines, "ENDE.".
inline std::vector<std::string> Program(std::initializer_list<std::string> body)
{
    std::vector<std::string> lines{"PROGRAMM"};
    lines.insert(lines.end(), body);
    lines.push_back("ENDE.");
    return lines;
}

}  // namespace testsupport
