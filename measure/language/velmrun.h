// The interpreter of the program language. There is no parse tree: every step
// reads the line at the program counter from the program list again,
// upper-cases it and runs every command whose keyword the line contains, in a
// fixed order.
//
// The program list, the output window, the devices, the keys, the beep, the
// random numbers and the decimal separator are reached through the small
// interfaces below: the window puts its list box and memo behind them, tests
// run programs line by line on fakes and the virtual clock. Program text is
// Windows-1252 bytes throughout.
#pragma once

#include "measure/devices/devices.h"
#include "platform/core/keystate.h"
#include "platform/core/mmtimer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velmrun {

// The program: one Windows-1252 line per item; several items may be selected.
class ProgramList {
public:
    virtual ~ProgramList() = default;
    virtual std::int32_t Count() const = 0;
    // Only asked for 0 <= index < Count().
    virtual std::string Item(std::int32_t index) const = 0;
    // Changes the selection of this one item; the others keep theirs.
    virtual void SetSelected(std::int32_t index, bool selected) = 0;
};

// Where "Schreibe" writes and what "Neues Blatt" empties.
class OutputWindow {
public:
    virtual ~OutputWindow() = default;
    // Appends one line of Windows-1252 text.
    virtual void AppendLine(std::string_view text) = 0;
    virtual void Clear() = 0;
};

// "SignalTon": the platform's default notification sound.
class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void Beep() = 0;
};

// The interpreter's one pseudo-random generator.
class RandomNumbers {
public:
    virtual ~RandomNumbers() = default;
    // Seeds the generator from the current time.
    virtual void Randomize() = 0;
    // 0 <= result < range, for range > 0.
    virtual std::int32_t Random(std::int32_t range) = 0;
};

// The decimal separator that numbers shown to the user carry.
class NumberFormat {
public:
    virtual ~NumberFormat() = default;
    virtual char DecimalSeparator() = 0;
};

// What an interpreter runs on; the objects must outlive it.
struct Services {
    // Readings go into the program unchecked.
    velmhard::Devices& devices;
    platform::Clock& clock;  // the millisecond timer of the run clock
    platform::KeyState& keys;
    Beeper& beeper;
    RandomNumbers& random;
    NumberFormat& numbers;
};

// The production services: the process-wide hardware layer, the process
// clock, the main thread's key record, the terminal bell, a generator seeded
// from the process clock and the user's locale.
class TerminalBell final : public Beeper {
public:
    void Beep() override;
};

class ClockRandom final : public RandomNumbers {
public:
    explicit ClockRandom(platform::Clock& clock) : clock_(clock) {}
    void Randomize() override;
    std::int32_t Random(std::int32_t range) override;

private:
    platform::Clock& clock_;
    std::uint64_t state_ = 0;
};

class SystemNumberFormat final : public NumberFormat {
public:
    char DecimalSeparator() override;

private:
    char separator_ = 0;  // read from the locale on first use
};

Services SystemServices();

inline constexpr std::int32_t kStackEntries = 101;
inline constexpr std::array<std::uint8_t, 8> BitMask{1, 2, 4, 8, 16, 32, 64, 128};

// The interpreter's state. Nothing but the unit and its tests touch it.
struct RunState {
    std::int32_t programCounter = 0;
    std::int32_t lastMarkedLine = 0;
    bool markLines = true;
    std::int32_t stepDelayMs = 500;
    std::int32_t numberRegister = 0;  // 0 to 255
    std::int32_t pendingWaitMs = 0;   // a running "Warte"; 0 = none
    bool clockRunning = false;
    double runClockStart = 0;  // milliseconds on the timer; never reset
    double stoppedTime = 0;    // seconds
    std::int32_t loopTop = 0;  // innermost active loop; -1 = none
    std::int32_t ifTop = 0;    // open branches, entries 0 to ifTop - 1
    std::array<std::int32_t, kStackEntries> loopReturnLine{};
    std::array<std::int32_t, kStackEntries> loopPasses{};
    std::array<std::int32_t, kStackEntries> ifResult{};
    std::array<std::int32_t, kStackEntries> ifDepth{};
};

class VelmRun {
public:
    explicit VelmRun(const Services& services) : services_(services) {}

    void SetStepDelay(std::int32_t ms) { state.stepDelayMs = ms; }
    std::int32_t StepDelayMs() const { return state.stepDelayMs; }
    void SetMarkLines(bool on) { state.markLines = on; }
    void SetProgramCounter(std::int32_t index) { state.programCounter = state.lastMarkedLine = index; }
    void StartRunClock();
    double RunClockElapsedMs();
    // The upper-cased line of the list that the current step runs on; empty
    // outside a step or for an index that is no line.
    std::string GetProgramLine(std::int32_t index) const;
    // One step; false when the program has ended, also when the program
    // counter or the last marked line no longer indexes a line.
    bool ExecuteLine(OutputWindow& memo, ProgramList& list);

    // Commands, each given the stripped upper-case line, fields at fixed
    // positions. A missing field does nothing.
    void DoOutputBit(std::string_view s);
    void DoOutputs(std::string_view s);
    void DoAnalogOutA(std::string_view s);
    void DoAnalogOutB(std::string_view s);
    void DoControlPort(std::string_view s);
    void DoNumber(std::string_view s);
    void DoWait(std::string_view s);
    void DoWrite(std::string_view s);
    // A keyword or integer operand; -1 when it is neither.
    std::int32_t EvaluateOperand(std::string_view text);
    // The innermost loop's pass; 0 outside every loop.
    std::int32_t PassesOfLine() const;

    // Conditions: false for a text without keyword, relation or value.
    bool EvaluateCondition(std::string_view c);
    bool TestValue(std::string_view c, std::int32_t value);
    bool TestInputBit(std::string_view c, std::int32_t value) const;
    bool TestSwitch(std::string_view c, std::int32_t value) const;
    bool TestTime(std::string_view c, double stopped);
    bool TestPasses(std::string_view c) const;
    // A key went down since it was last reported; clears that one key.
    bool KeyPressed();

    // Blocks; the routines that return give the line to run next. The
    // stacks keep their innermost entries when full.
    void PushLoop(std::int32_t line);
    void PopLoop();
    void BeginLoop(std::int32_t pc);
    std::int32_t EndLoop(std::string_view c);
    std::int32_t BeginIf(std::string_view text);
    std::int32_t ElseBranch(std::int32_t pc);
    std::int32_t EndIf(std::int32_t pc);

    RunState state;

private:
    void DoAnalogOut(std::int32_t channel, std::string_view s);
    std::int32_t OperandValue(std::int32_t base, std::string_view operand);
    std::int32_t LineCount() const;
    std::int32_t ScanToBlockLine(std::int32_t from, std::int32_t depth, bool orElse) const;

    Services services_;
    OutputWindow* outputWindow_ = nullptr;
    ProgramList* programLines_ = nullptr;
};

// The process-wide unit, on the production services.
VelmRun& Interpreter();
// Puts `unit` in place of the process-wide one and returns the one it
// replaces; nullptr goes back to a fresh unit on the production services.
std::unique_ptr<VelmRun> ReplaceInterpreter(std::unique_ptr<VelmRun> unit);

// Text helpers of the language, no state.
// Maps a to z only; every other byte (the umlauts included) stays.
std::string UpperCase(std::string_view text);
// `base` with the pattern's last character on bit 0, the one before on bit
// 1 ...: I sets, O clears, T toggles, anything else leaves; result 0 to 255.
std::int32_t ApplyBitPattern(std::int32_t base, std::string_view pattern);
// ApplyBitPattern when the text has only O, I, T and X (or nothing); else -1.
std::int32_t TryBitPattern(std::int32_t base, std::string_view text);
// The first four words, separated by runs of blanks; missing words empty.
std::array<std::string_view, 4> SplitWords(std::string_view text);
// Blanks, a sign, then decimal digits, or hex digits after "$", "X" or "0X";
// nothing after them; nothing outside the 32-bit range.
std::optional<std::int32_t> ReadInteger(std::string_view text);
// Blanks, a sign, digits with a point and fraction, an exponent; nothing
// after them. Too large gives an infinity, too small 0.
std::optional<double> ReadDecimal(std::string_view text);
// The general form with up to 15 significant digits: "0", "1,5", "1E20".
std::string FormatGeneral(double value, char separator);

}  // namespace velmrun

// The interpreter's routines on the process-wide unit.
void SetStepDelay(std::int32_t ms);
std::int32_t StepDelayMs();
void SetMarkLines(bool on);
void SetProgramCounter(std::int32_t index);
void StartRunClock();
double RunClockElapsedMs();
// Drops the leading characters below code 33 but the last of them.
std::string StripIndent(std::string_view line);
std::string GetProgramLine(std::int32_t index);
// The number of tabs anywhere in the line.
std::int32_t LineDepth(std::string_view line);
bool ExecuteLine(velmrun::OutputWindow& memo, velmrun::ProgramList& list);
