// Fakes of everything the interpreter runs on: a program list with a
// selection, an output window, the devices (support/fakedevices.h), a
// scripted random generator, a beep counter and a fixed decimal separator.
#pragma once

#include "measure/language/velmrun.h"
#include "support/fakedevices.h"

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
