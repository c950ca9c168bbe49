#include "velmrun.h"

#include "measure/devices/velmhard.h"
#include "platform/core/numformat.h"
#include "platform/core/rounding.h"
#include "platform/core/textparse.h"
#include "platform/core/unit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace velmrun {

namespace {

// The keywords with an umlaut: the line is upper-cased a to z only, so their
// "ä" stays the lower-case byte E4h.
constexpr std::string_view kAusgaenge = "AUSG\xE4NGE";

bool Has(std::string_view text, std::string_view keyword) { return text.find(keyword) != std::string_view::npos; }

// Up to n characters from the 1-based position pos; empty past the end.
std::string_view Mid(std::string_view s, std::size_t pos, std::size_t n)
{
    if (pos < 1 || pos > s.size()) return {};
    return s.substr(pos - 1, n);
}

// The 1-based position of the first c, 0 when there is none.
std::size_t Pos(std::string_view s, char c)
{
    const auto i = s.find(c);
    return i == std::string_view::npos ? 0 : i + 1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view StripIndentView(std::string_view line)
{
    std::size_t n = 0;
    while (n < line.size() && static_cast<unsigned char>(line[n]) < 33) ++n;
    return n == 0 ? line : line.substr(n - 1);
}

// The byte arithmetic of "Zahl" and the analog outputs, wide enough that no
// operand overflows; the low byte of the result is what 32-bit arithmetic
// would leave. An operator it does not know keeps the value; a division by
// zero gives nothing, and the register and the outputs stay as they are.
std::optional<std::int32_t> ByteArithmetic(std::int32_t b, char op, std::int32_t x)
{
    const std::int64_t wb = b, wx = x;
    std::int64_t r = 0;
    switch (op) {
    case '=': r = wx; break;
    case '+': r = wb + wx; break;
    case '-': r = wb - wx; break;
    case '*': r = wb * wx; break;
    case '/':
        if (x == 0) return std::nullopt;
        r = wb / wx;
        break;
    default: return b;
    }
    return static_cast<std::int32_t>(static_cast<std::uint64_t>(r) & 0xFFu);
}

std::int32_t ClampedMs(double ms)
{
    const double r = platform::RoundHalfEven(ms);
    if (r >= double(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    if (r <= double(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

bool Compare(char relation, double a, double b)
{
    switch (relation) {
    case '<': return a < b;
    case '=': return a == b;
    case '>': return a > b;
    default: return false;
    }
}

char First(std::string_view s) { return s.empty() ? '\0' : s.front(); }

bool IsLow(char c) { return c == '0' || c == 'O'; }
bool IsHigh(char c) { return c == '1' || c == 'I'; }

// A value a program names by keyword: in operands, conditions and the text
// of "Schreibe". Each keyword is written here once; the tables after it say
// in which order each use tries them.
struct Operand {
    std::string_view keyword;
    std::int32_t (*value)(VelmRun& run, const Services& services);
};

constexpr Operand kNumber{"ZAHL", [](VelmRun& run, const Services&) { return run.state.numberRegister; }};
constexpr Operand kAnalogA{"A-EINGANG", [](VelmRun&, const Services& sv) { return sv.devices.ReadAnalogIn(1); }};
constexpr Operand kAnalogB{"B-EINGANG", [](VelmRun&, const Services& sv) { return sv.devices.ReadAnalogIn(2); }};
constexpr Operand kAnalogC{"C-EINGANG", [](VelmRun&, const Services& sv) { return sv.devices.ReadAnalogIn(3); }};
constexpr Operand kAnalogD{"D-EINGANG", [](VelmRun&, const Services& sv) { return sv.devices.ReadAnalogIn(4); }};
constexpr Operand kInputs{"EING\xE4NGE", [](VelmRun&, const Services& sv) { return sv.devices.ReadInputs(); }};
constexpr Operand kRandom{"ZUFALLSWERT", [](VelmRun&, const Services& sv) { return sv.random.Random(256); }};
constexpr Operand kPasses{"DURCHL\xE4UFE", [](VelmRun& run, const Services&) { return run.PassesOfLine(); }};
// The run clock has no value as an operand: "Schreibe" shows its seconds,
// conditions compare them.
constexpr Operand kTime{"ZEIT", nullptr};

// An operand reads every keyword it contains, in this order; the last one
// found gives the value.
constexpr std::array<const Operand*, 7> kValueOperands{&kNumber,  &kAnalogA, &kAnalogB, &kAnalogC,
                                                       &kAnalogD, &kRandom,  &kInputs};
// A condition compares the first channel it names, in this order.
constexpr std::array<const Operand*, 4> kChannelOperands{&kAnalogA, &kAnalogB, &kAnalogC, &kAnalogD};
// At each place of the text of "Schreibe" the keywords are tried in this
// order; each one found moves the place on before the next is tried.
constexpr std::array<const Operand*, 9> kWriteOperands{&kNumber, &kAnalogA, &kAnalogB, &kAnalogC, &kAnalogD,
                                                       &kInputs, &kRandom,  &kTime,    &kPasses};

// The key codes a key press does not count: the left and right mouse
// buttons, Shift, Caps Lock, Num Lock and Scroll Lock.
constexpr std::array<std::size_t, 6> kKeysNotPresses{1, 2, 16, 20, 144, 145};

}  // namespace

// ---- Production services ------------------------------------------------


void TerminalBell::Beep()
{
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

void ClockRandom::Randomize() { state_ = clock_.NowNs(); }

std::int32_t ClockRandom::Random(std::int32_t range)
{
    if (range <= 0) return 0;
    // splitmix64: cheap to seed, which happens on every operand.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    z ^= z >> 31;
    return static_cast<std::int32_t>(((z >> 32) * std::uint64_t(range)) >> 32);
}

char SystemNumberFormat::DecimalSeparator()
{
    if (!separator_) separator_ = platform::SystemDecimalSeparator();
    return separator_;
}

Services SystemServices()
{
    static TerminalBell bell;
    static ClockRandom random(platform::ProcessClock());
    static SystemNumberFormat numbers;
    return {velmhard::Hardware(), platform::ProcessClock(), platform::ProcessKeys(), bell, random, numbers};
}

// ---- Text helpers ------------------------------------------------------

std::string UpperCase(std::string_view text)
{
    std::string up(text);
    for (char& c : up)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return up;
}

std::int32_t ApplyBitPattern(std::int32_t base, std::string_view pattern)
{
    auto r = static_cast<std::uint32_t>(base);
    // Characters left of the eighth from the right act on bits the result drops.
    const std::size_t n = std::min<std::size_t>(pattern.size(), 8);
    for (std::size_t bit = 0; bit < n; ++bit) {
        const std::uint32_t mask = 1u << bit;
        switch (pattern[pattern.size() - 1 - bit]) {
        case 'I': r |= mask; break;
        case 'O': r &= ~mask; break;
        case 'T': r ^= mask; break;
        default: break;
        }
    }
    return static_cast<std::int32_t>(r & 0xFFu);
}

std::int32_t TryBitPattern(std::int32_t base, std::string_view text)
{
    if (text.find_first_not_of("OITX") != std::string_view::npos) return -1;
    return ApplyBitPattern(base, text);
}

std::array<std::string_view, 4> SplitWords(std::string_view text)
{
    std::array<std::string_view, 4> words{};
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    for (auto& word : words) {
        if (i >= text.size()) break;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        word = text.substr(start, i - start);
        while (i < text.size() && text[i] == ' ') ++i;
    }
    return words;
}

std::optional<std::int32_t> ReadInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int radix = 10;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'X' || text[i + 1] == 'x')) {
        radix = 16;
        i += 2;
    } else if (i < text.size() && (text[i] == '$' || text[i] == 'X' || text[i] == 'x')) {
        radix = 16;
        i += 1;
    }
    if (i >= text.size()) return std::nullopt;
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (IsDigit(c)) digit = c - '0';
        else if (radix == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (radix == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (digit < 0) return std::nullopt;
        value = value * radix + digit;
        if (value > limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<double> ReadDecimal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const auto value = platform::ScanDecimal(text, i, '.');
    if (!value || i != text.size()) return std::nullopt;
    return value;
}

std::string FormatGeneral(double value, char separator)
{
    if (value == 0) return "0";
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // Fifteen significant digits and the exponent they belong to.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    std::string_view text(buf);
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const auto e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (IsDigit(c)) digits += c;
    const int exponent = std::atoi(buf + (negative ? 1 : 0) + e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    const int ndigits = int(digits.size());
    if (std::fabs(value) >= 0.00001 && exponent < 15) {
        if (exponent < 0) {
            out += '0';
            out += separator;
            out.append(std::size_t(-exponent - 1), '0');
            out += digits;
        } else if (ndigits <= exponent + 1) {
            out += digits;
            out.append(std::size_t(exponent + 1 - ndigits), '0');
        } else {
            out += digits.substr(0, std::size_t(exponent + 1));
            out += separator;
            out += digits.substr(std::size_t(exponent + 1));
        }
    } else {
        out += digits.front();
        if (ndigits > 1) {
            out += separator;
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return out;
}

// ---- Interpreter core --------------------------------------------------

void VelmRun::StartRunClock()
{
    state.runClockStart = double(services_.clock.NowMs());
    state.clockRunning = true;
}

double VelmRun::RunClockElapsedMs() { return double(services_.clock.NowMs()) - state.runClockStart; }

std::int32_t VelmRun::LineCount() const { return programLines_ ? programLines_->Count() : 0; }

std::string VelmRun::GetProgramLine(std::int32_t index) const
{
    if (index < 0 || index >= LineCount()) return {};
    return UpperCase(programLines_->Item(index));
}

bool VelmRun::ExecuteLine(OutputWindow& memo, ProgramList& list)
{
    // The window's list and memo are used during the step only, so that no
    // reference to them outlives it.
    struct Bind {
        VelmRun& run;
        Bind(VelmRun& r, OutputWindow& m, ProgramList& l) : run(r)
        {
            run.outputWindow_ = &m;
            run.programLines_ = &l;
        }
        ~Bind()
        {
            run.outputWindow_ = nullptr;
            run.programLines_ = nullptr;
        }
    } bind(*this, memo, list);
    bool result = true;
    RunState& st = state;

    if (st.pendingWaitMs != 0) {
        if (st.pendingWaitMs < 0 || services_.devices.StopwatchElapsed() >= std::uint32_t(st.pendingWaitMs))
            st.pendingWaitMs = 0;
        return true;
    }

    if (st.programCounter == 0) {
        st.numberRegister = 0;
        st.stoppedTime = 0;
        st.clockRunning = false;
        st.loopTop = -1;
        st.ifTop = 0;
        // Forgets the keys pressed before the run, one per call.
        for (int i = 0; i < 100; ++i) KeyPressed();
    }

    // Lines deleted during the run can leave the counter or the marked line
    // behind the end: the run ends as at the end of the program.
    const std::int32_t count = list.Count();
    if (st.programCounter < 0 || st.programCounter >= count || st.lastMarkedLine < 0 || st.lastMarkedLine >= count)
        return false;

    const std::string line = GetProgramLine(st.programCounter);
    if (st.markLines) {
        list.SetSelected(st.programCounter, true);
        if (st.lastMarkedLine != st.programCounter) list.SetSelected(st.lastMarkedLine, false);
    }
    st.lastMarkedLine = st.programCounter;

    // What a command sees of its step.
    struct Step {
        std::string_view s;          // the stripped line
        std::string_view condition;  // from its sixth character on
        OutputWindow& memo;
        bool& goesOn;
    };
    struct Command {
        std::string_view keyword;
        std::array<std::string_view, 2> unless;  // it does not run on lines with these
        void (*run)(VelmRun& run, const Step& step);
    };
    // Every command whose keyword the line contains runs, in this order; one
    // that moves the program counter moves it for those after it.
    static constexpr Command kCommands[] = {
        {"AUSGANG", {"A-AUSGANG", "B-AUSGANG"}, [](VelmRun& r, const Step& t) { r.DoOutputBit(t.s); }},
        {kAusgaenge, {}, [](VelmRun& r, const Step& t) { r.DoOutputs(t.s); }},
        {"A-AUSGANG", {}, [](VelmRun& r, const Step& t) { r.DoAnalogOutA(t.s); }},
        {"B-AUSGANG", {}, [](VelmRun& r, const Step& t) { r.DoAnalogOutB(t.s); }},
        {"STEUERPORT", {}, [](VelmRun& r, const Step& t) { r.DoControlPort(t.s); }},
        {"ZAHL", {"BIS"}, [](VelmRun& r, const Step& t) { r.DoNumber(t.s); }},
        {"WARTE", {}, [](VelmRun& r, const Step& t) { r.DoWait(t.s); }},
        {"UHR START", {}, [](VelmRun& r, const Step&) { r.StartRunClock(); }},
        {"UHR STOP", {},
         [](VelmRun& r, const Step&) {
             r.state.clockRunning = false;
             r.state.stoppedTime = r.RunClockElapsedMs() / 1000.0;
         }},
        {"NEUES BLATT", {}, [](VelmRun&, const Step& t) { t.memo.Clear(); }},
        {"SIGNALTON", {}, [](VelmRun& r, const Step&) { r.services_.beeper.Beep(); }},
        {"SCHREIBE", {}, [](VelmRun& r, const Step& t) { r.DoWrite(t.s); }},
        {"WIEDERHOLE", {}, [](VelmRun& r, const Step&) { r.BeginLoop(r.state.programCounter); }},
        {"BIS", {}, [](VelmRun& r, const Step& t) { r.state.programCounter = r.EndLoop(t.condition) - 1; }},
        {"DANN", {}, [](VelmRun& r, const Step& t) { r.state.programCounter = r.BeginIf(t.condition) - 1; }},
        {"SONST", {},
         [](VelmRun& r, const Step&) { r.state.programCounter = r.ElseBranch(r.state.programCounter) - 1; }},
        {"ENDEWENN", {}, [](VelmRun& r, const Step&) { r.state.programCounter = r.EndIf(r.state.programCounter) - 1; }},
        {"ENDE.", {}, [](VelmRun&, const Step& t) { t.goesOn = false; }},
    };

    const std::string_view s = StripIndentView(line);
    const Step step{s, Mid(s, 6, 255), memo, result};
    for (const Command& command : kCommands) {
        if (!Has(line, command.keyword)) continue;
        const auto excluded = [&line](std::string_view other) { return !other.empty() && Has(line, other); };
        if (std::any_of(command.unless.begin(), command.unless.end(), excluded)) continue;
        command.run(*this, step);
    }

    st.programCounter += 1;
    if (st.programCounter >= count) result = false;
    return result;
}

// ---- Commands and operands ---------------------------------------------

void VelmRun::DoOutputBit(std::string_view s)
{
    // Bit at 10; the value two characters after the first "=" (from 2 when
    // there is none), of which only the first character counts.
    const std::string_view bitChar = Mid(s, 10, 1);
    const std::string_view value = Mid(s, Pos(s, '=') + 2, 10);
    if (bitChar.empty() || value.empty()) return;
    const char b = bitChar.front();
    const std::int32_t bit = b >= '0' && b <= '7' ? b - '0' : services_.random.Random(8);
    const std::int32_t mask = BitMask[std::size_t(bit)];
    std::int32_t cur = services_.devices.GetLastOutputs();
    const char v = value.front();
    if (IsLow(v)) cur &= ~mask;
    else if (IsHigh(v)) cur |= mask;
    else if (v == 'T') cur ^= mask;
    services_.devices.WriteOutputs(cur);
}

std::int32_t VelmRun::OperandValue(std::int32_t base, std::string_view operand)
{
    const std::int32_t pattern = TryBitPattern(base, operand);
    return pattern >= 0 ? pattern : EvaluateOperand(operand);
}

void VelmRun::DoOutputs(std::string_view s)
{
    const std::int32_t r = OperandValue(services_.devices.GetLastOutputs(), Mid(s, 13, 11));
    if (r >= 0) services_.devices.WriteOutputs(r & 255);
}

void VelmRun::DoAnalogOut(std::int32_t channel, std::string_view s)
{
    const std::string_view op = Mid(s, 12, 1);
    if (op.empty()) return;
    const std::int32_t x = OperandValue(state.numberRegister, Mid(s, 14, 10));
    if (const auto value = ByteArithmetic(state.numberRegister, op.front(), x))
        services_.devices.WriteAnalogOut(channel, *value);
}

void VelmRun::DoAnalogOutA(std::string_view s) { DoAnalogOut(1, s); }
void VelmRun::DoAnalogOutB(std::string_view s) { DoAnalogOut(2, s); }

void VelmRun::DoControlPort(std::string_view s)
{
    const char v = First(Mid(s, 15, 1));
    if (IsLow(v)) services_.devices.WriteControlPort(0);
    else if (IsHigh(v)) services_.devices.WriteControlPort(1);
}

void VelmRun::DoNumber(std::string_view s)
{
    const std::string_view op = Mid(s, 7, 1);
    if (op.empty()) return;
    const std::int32_t x = OperandValue(state.numberRegister, Mid(s, Pos(s, op.front()) + 2, 11));
    state.numberRegister = ByteArithmetic(state.numberRegister, op.front(), x).value_or(state.numberRegister);
}

void VelmRun::DoWait(std::string_view s)
{
    // From position 7 up to the character before the blank in front of "SEKUNDEN".
    const auto sekunden = s.find("SEKUNDEN");
    if (sekunden == std::string_view::npos || sekunden < 8) return;
    std::string number(s.substr(6, sekunden - 7));
    std::replace(number.begin(), number.end(), ',', '.');
    const auto seconds = ReadDecimal(number);
    if (!seconds) return;
    state.pendingWaitMs = ClampedMs(*seconds * 1000.0);
    services_.devices.StartStopwatch();
}

void VelmRun::DoWrite(std::string_view s)
{
    const std::string_view t = Mid(s, 11, 100);
    std::string out;
    std::size_t p = 0;
    const auto at = [&t, &p](std::string_view keyword) {
        if (t.compare(p, keyword.size(), keyword) != 0) return false;
        p += keyword.size();
        return true;
    };
    while (p < t.size()) {
        const std::size_t before = p;
        for (const Operand* operand : kWriteOperands) {
            if (!at(operand->keyword)) continue;
            if (operand->value) {
                out += std::to_string(operand->value(*this, services_));
            } else {
                const double seconds = state.clockRunning ? RunClockElapsedMs() / 1000.0 : state.stoppedTime;
                out += FormatGeneral(seconds, services_.numbers.DecimalSeparator());
            }
        }
        if (p == before) out += t[p++];
    }
    if (outputWindow_) outputWindow_->AppendLine(out);
}

std::int32_t VelmRun::EvaluateOperand(std::string_view text)
{
    services_.random.Randomize();
    std::int32_t r = -1;
    for (const Operand* operand : kValueOperands)
        if (Has(text, operand->keyword)) r = operand->value(*this, services_);
    if (First(text) == '0') r = 0;
    if (const auto integer = ReadInteger(text)) r = *integer;
    return r;
}

std::int32_t VelmRun::PassesOfLine() const
{
    if (state.loopTop < 0 || state.loopTop >= kStackEntries) return 0;
    return state.loopPasses[std::size_t(state.loopTop)];
}

// ---- Conditions and blocks ---------------------------------------------

bool VelmRun::EvaluateCondition(std::string_view c)
{
    struct Condition {
        std::string_view keyword;
        bool (*test)(VelmRun& run, std::string_view c);
    };
    // Without a channel, every one of these that the condition names is
    // tested, in this order; the last one decides.
    static constexpr Condition kOtherConditions[] = {
        {kInputs.keyword, [](VelmRun& r, std::string_view t) { return r.TestValue(t, r.services_.devices.ReadInputs()); }},
        {"EINGANG", [](VelmRun& r, std::string_view t) { return r.TestInputBit(t, r.services_.devices.ReadInputs()); }},
        {"STARTTASTER",
         [](VelmRun& r, std::string_view t) { return r.TestSwitch(t, r.services_.devices.ReadStartButton()); }},
        {"STEUERPORT",
         [](VelmRun& r, std::string_view t) { return r.TestSwitch(t, r.services_.devices.ReadControlPort()); }},
        {kTime.keyword, [](VelmRun& r, std::string_view t) { return r.TestTime(t, r.state.stoppedTime); }},
        {kPasses.keyword, [](VelmRun& r, std::string_view t) { return r.TestPasses(t); }},
    };
    const std::string up = UpperCase(c);
    const std::string_view t = StripIndentView(up);
    bool r = false;
    if (Has(up, "TASTENDRUCK")) r = KeyPressed();
    if (Has(up, kNumber.keyword)) r = TestValue(t, state.numberRegister);
    const auto channel = std::find_if(kChannelOperands.begin(), kChannelOperands.end(),
                                      [&up](const Operand* operand) { return Has(up, operand->keyword); });
    if (channel != kChannelOperands.end()) return TestValue(t, (*channel)->value(*this, services_));
    for (const Condition& condition : kOtherConditions)
        if (Has(up, condition.keyword)) r = condition.test(*this, t);
    return r;
}

bool VelmRun::TestValue(std::string_view c, std::int32_t value)
{
    const auto words = SplitWords(c);
    const std::int32_t x = OperandValue(value, words[2]);
    switch (First(words[1])) {
    case '<': return value < x;
    case '=': return value == x;
    case '>': return value > x;
    default: return false;
    }
}

bool VelmRun::TestInputBit(std::string_view c, std::int32_t value) const
{
    const auto words = SplitWords(c);
    // A bit number that is no integer counts by its leading digits; only its
    // low five bits are used, so the digits are summed modulo 32.
    std::uint32_t n = 0;
    if (const auto integer = ReadInteger(words[1])) {
        n = static_cast<std::uint32_t>(*integer);
    } else {
        for (char d : words[1]) {
            if (!IsDigit(d)) break;
            n = (n * 10 + std::uint32_t(d - '0')) & 31u;
        }
    }
    const std::uint32_t bit = static_cast<std::uint32_t>(value) & (1u << (n & 31u));
    const char level = First(words[3]);
    if (IsLow(level)) return bit == 0;
    if (IsHigh(level)) return static_cast<std::int32_t>(bit) > 0;
    return false;
}

bool VelmRun::TestSwitch(std::string_view c, std::int32_t value) const
{
    const char level = First(Mid(c, Pos(c, '=') + 2, 1));
    if (IsLow(level)) return value == 0;
    if (IsHigh(level)) return value > 0;
    return false;
}

bool VelmRun::TestTime(std::string_view c, double stopped)
{
    const double t = state.clockRunning ? RunClockElapsedMs() / 1000.0 : stopped;
    const auto words = SplitWords(c);
    const auto y = ReadDecimal(words[2]);
    return y && Compare(First(words[1]), t, *y);
}

bool VelmRun::TestPasses(std::string_view c) const
{
    const auto words = SplitWords(c);
    const auto y = ReadDecimal(words[2]);
    return y && Compare(First(words[1]), double(PassesOfLine()), *y);
}

bool VelmRun::KeyPressed()
{
    platform::KeyStateArray keys{};
    services_.keys.GetKeyboardState(keys);
    bool pressed = false;
    for (std::size_t code = 0; code < keys.size(); ++code) {
        if (std::find(kKeysNotPresses.begin(), kKeysNotPresses.end(), code) != kKeysNotPresses.end()) continue;
        if (keys[code] != 0) {
            keys[code] = 0;
            pressed = true;
            break;
        }
    }
    services_.keys.SetKeyboardState(keys);
    return pressed;
}

void VelmRun::PushLoop(std::int32_t line)
{
    RunState& st = state;
    if (st.loopTop >= kStackEntries - 1) {
        // Full: the outermost loop gives way, the innermost ones go on working.
        std::move(st.loopReturnLine.begin() + 1, st.loopReturnLine.end(), st.loopReturnLine.begin());
        std::move(st.loopPasses.begin() + 1, st.loopPasses.end(), st.loopPasses.begin());
        st.loopTop = kStackEntries - 2;
    }
    st.loopTop = std::max(st.loopTop, -1) + 1;
    st.loopReturnLine[std::size_t(st.loopTop)] = line;
    st.loopPasses[std::size_t(st.loopTop)] = 1;
}

void VelmRun::PopLoop()
{
    if (state.loopTop >= 0) --state.loopTop;
}

void VelmRun::BeginLoop(std::int32_t pc) { PushLoop(pc + 1); }

std::int32_t VelmRun::EndLoop(std::string_view c)
{
    RunState& st = state;
    if (EvaluateCondition(c)) {
        PopLoop();
        return st.programCounter + 1;
    }
    // A "Bis" without its "Wiederhole" goes on with the next line.
    if (st.loopTop < 0 || st.loopTop >= kStackEntries) return st.programCounter + 1;
    auto& passes = st.loopPasses[std::size_t(st.loopTop)];
    passes = static_cast<std::int32_t>(static_cast<std::uint32_t>(passes) + 1u);
    return st.loopReturnLine[std::size_t(st.loopTop)];
}

std::int32_t VelmRun::ScanToBlockLine(std::int32_t from, std::int32_t depth, bool orElse) const
{
    // Without a line after `from` (also when it is the last one) the scan
    // ends the program.
    const std::int32_t count = LineCount();
    for (std::int64_t i = std::int64_t(from) + 1; i < count; ++i) {
        const std::string line = GetProgramLine(std::int32_t(i));
        if (LineDepth(line) != depth) continue;
        if (Has(line, "ENDEWENN") || (orElse && Has(line, "SONST"))) return std::int32_t(i);
    }
    return count;
}

std::int32_t VelmRun::BeginIf(std::string_view text)
{
    RunState& st = state;
    const std::string_view cond = text.substr(0, text.size() - std::min<std::size_t>(text.size(), 5));
    const bool r = EvaluateCondition(cond);
    const std::int32_t depth = LineDepth(GetProgramLine(st.programCounter));
    if (st.ifTop >= kStackEntries) {
        // Full: the outermost branch gives way.
        std::move(st.ifResult.begin() + 1, st.ifResult.end(), st.ifResult.begin());
        std::move(st.ifDepth.begin() + 1, st.ifDepth.end(), st.ifDepth.begin());
        st.ifTop = kStackEntries - 1;
    }
    st.ifTop = std::max(st.ifTop, 0);
    st.ifResult[std::size_t(st.ifTop)] = r ? 1 : 0;
    st.ifDepth[std::size_t(st.ifTop)] = depth;
    ++st.ifTop;
    if (r) return st.programCounter + 1;
    return ScanToBlockLine(st.programCounter, depth, true);
}

std::int32_t VelmRun::ElseBranch(std::int32_t pc)
{
    const RunState& st = state;
    // A "Sonst" without an open branch goes on with the next line.
    if (st.ifTop < 1 || st.ifTop > kStackEntries) return pc + 1;
    const std::int32_t depth = LineDepth(GetProgramLine(pc));
    const std::size_t top = std::size_t(st.ifTop - 1);
    if (st.ifResult[top] == 0 && st.ifDepth[top] == depth) return pc + 1;
    return ScanToBlockLine(pc, st.ifDepth[top], false);
}

std::int32_t VelmRun::EndIf(std::int32_t pc)
{
    state.ifTop = std::max(state.ifTop - 1, 0);
    return pc + 1;
}

// ---- The process-wide unit ---------------------------------------------

namespace {
// Never empty once made, so that the runner's thread may read the step delay
// through it.
platform::UnitSlot<VelmRun>& Slot()
{
    static platform::UnitSlot<VelmRun> slot([] { return std::make_unique<VelmRun>(SystemServices()); });
    return slot;
}
}  // namespace

VelmRun& Interpreter() { return Slot().Get(); }

std::unique_ptr<VelmRun> ReplaceInterpreter(std::unique_ptr<VelmRun> unit) { return Slot().Replace(std::move(unit)); }

}  // namespace velmrun

using velmrun::Interpreter;

void SetStepDelay(std::int32_t ms) { Interpreter().SetStepDelay(ms); }
std::int32_t StepDelayMs() { return Interpreter().StepDelayMs(); }
void SetMarkLines(bool on) { Interpreter().SetMarkLines(on); }
void SetProgramCounter(std::int32_t index) { Interpreter().SetProgramCounter(index); }
void StartRunClock() { Interpreter().StartRunClock(); }
double RunClockElapsedMs() { return Interpreter().RunClockElapsedMs(); }
std::string StripIndent(std::string_view line) { return std::string(velmrun::StripIndentView(line)); }
std::string GetProgramLine(std::int32_t index) { return Interpreter().GetProgramLine(index); }

std::int32_t LineDepth(std::string_view line)
{
    return static_cast<std::int32_t>(std::count(line.begin(), line.end(), '\t'));
}

bool ExecuteLine(velmrun::OutputWindow& memo, velmrun::ProgramList& list)
{
    return Interpreter().ExecuteLine(memo, list);
}
