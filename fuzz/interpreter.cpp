// The interpreter stepping through a program of arbitrary lines on fake
// devices and the virtual clock. The first bytes set the devices' readings
// and how the run goes: how far the clock moves per step, whether lines are
// marked, and one deletion of lines during the run as the Del key makes it.
// The rest are the program's lines, one per "\n".
#include "targets.h"

#include "support/velmrunfakes.h"

#include <string_view>

namespace fuzztargets {

namespace {
constexpr int kMaxSteps = 500;
constexpr std::size_t kConfigBytes = 10;
}  // namespace

int InterpreterLines(const std::uint8_t* data, std::size_t size)
{
    if (size < kConfigBytes) return 0;
    platform::VirtualClock clock;
    clock.SetMs(0xFFFFF000u);  // the 32-bit timer wraps during the run
    testsupport::FakeDevices devices(clock);
    devices.logging = false;
    for (std::size_t i = 0; i < 4; ++i) devices.analog[i] = data[i];
    devices.inputs = data[4];
    devices.startButton = data[5] & 1;
    devices.controlPort = (data[5] >> 1) & 1;
    const std::uint64_t msPerStep = data[6];
    const bool markLines = (data[7] & 1) != 0;
    const bool deleteDuringRun = (data[7] & 2) != 0;
    const int deleteAtStep = data[8];
    const std::size_t deleteFirst = data[9] & 0x0F;
    const std::size_t deleteCount = data[9] >> 4;

    platform::KeyRecord keys;
    testsupport::FakeBeeper beeper;
    testsupport::FakeRandom random;
    for (std::size_t i = 0; i < kConfigBytes; ++i) random.values.push_back(data[i]);
    testsupport::FakeNumberFormat numbers;
    velmrun::VelmRun run({devices, clock, keys, beeper, random, numbers});
    run.SetMarkLines(markLines);

    std::vector<std::string> lines;
    std::string_view text(reinterpret_cast<const char*>(data + kConfigBytes), size - kConfigBytes);
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    testsupport::FakeProgramList list(std::move(lines));
    testsupport::FakeOutput output;

    run.SetProgramCounter(0);
    for (int step = 0; step < kMaxSteps; ++step) {
        if (deleteDuringRun && step == deleteAtStep && deleteFirst < list.lines.size()) {
            const std::size_t count = std::min(deleteCount, list.lines.size() - deleteFirst);
            list.Erase(deleteFirst, count);
        }
        const bool more = run.ExecuteLine(output, list);
        Require(list.badIndexes == 0);
        Require(run.state.numberRegister >= 0 && run.state.numberRegister <= 255);
        // The outputs are one byte, whatever the line asked for.
        Require(devices.lastOutputs >= 0 && devices.lastOutputs <= 255);
        Require(run.state.ifTop >= 0 && run.state.ifTop <= velmrun::kStackEntries);
        Require(run.state.loopTop >= -1 && run.state.loopTop < velmrun::kStackEntries);
        clock.AdvanceMs(msPerStep);
        if (!more) break;
    }
    return 0;
}

}  // namespace fuzztargets

VK_FUZZ_ENTRY(InterpreterLines)
