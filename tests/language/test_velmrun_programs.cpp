// Whole programs run step by step: what they write to the output window,
// what they do to the devices, and how the steps move through loops,
// branches and waits.
#include "velmrunfixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

using testing::ElementsAre;
using Lines = std::vector<std::string>;

namespace {

// Load puts the lines between "PROGRAMM" and "ENDE.", so the first of them is item 1. Step
// executes one line and returns false at the end. Run repeats it, moving the clock by its first
// argument each time, and returns the number of steps, the last one included, or -1 if the limit
// was reached.
class Programs : public testsupport::VelmRunFixture {};

TEST_F(Programs, EmptyProgramEndsOnItsLastLineAndLeavesItMarked)
{
    Load({});
    list.selected[0] = true;  // as "&Start" leaves it
    // Two steps, "PROGRAMM" and "ENDE.", after which the counter stands past the last line. The
    // mark from the start moves along from item 0 to item 1.
    EXPECT_EQ(Run(), 2);
    EXPECT_THAT(list.Selection(), ElementsAre(1));
    EXPECT_EQ(State().programCounter, 2);
}

TEST_F(Programs, MarkingFollowsTheStepsAndStopsWhenSwitchedOff)
{
    Load({" Zahl = 1", " Zahl = 2", " Zahl = 3"});
    list.selected[4] = true;  // the user's own selection, not yet passed over
    Start();
    Step();
    Step();
    EXPECT_THAT(list.Selection(), ElementsAre(1, 4));
    SetMarkLines(false);
    Step();
    Step();
    EXPECT_THAT(list.Selection(), ElementsAre(1, 4));
    SetMarkLines(true);
    Step();  // "ENDE.": marks it, unmarks line 3, the last executed
    EXPECT_THAT(list.Selection(), ElementsAre(1, 4));
    // The lines passed with marking off were executed all the same.
    EXPECT_EQ(State().numberRegister, 3);
}

TEST_F(Programs, LoopEndsByItsPasses)
{
    struct Case {
        const char* bis;
        const char* passes;
    };
    // The first pass counts as 1 and the condition is tested at its end. So "< 3" ends the loop at
    // once, and "> 3" ends it in pass 4.
    const Case cases[] = {
        {" Bis Durchl\xE4ufe = 10", "10"},
        {" Bis Durchl\xE4ufe > 3", "4"},
        {" Bis Durchl\xE4ufe < 3", "1"},
        {" Bis Durchl\xC4ufe = 1", nullptr},  // capital umlaut: no keyword, never ends
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bis);
        output.lines.clear();
        Load({" Wiederhole", " \tZahl + 1", c.bis, " Schreibe Zahl"});
        // The limit is what ends the loop whose condition has no keyword.
        const int steps = Run(0, 5000);
        if (c.passes) {
            EXPECT_GT(steps, 0);
            EXPECT_THAT(output.lines, ElementsAre(c.passes));
        } else {
            EXPECT_EQ(steps, -1);
        }
    }
}

TEST_F(Programs, NestedLoopsCountTheirOwnPasses)
{
    // The word stands for the passes of the innermost open loop. The inner loop writes 1 to 3 and
    // closes, so the line after it sees the outer count; on the second outer pass the inner one
    // starts again at 1.
    Load({" Wiederhole",
          " \tWiederhole",
          " \t\tSchreibe Durchl\xE4ufe",
          " \tBis Durchl\xE4ufe = 3",
          " \tSchreibe Durchl\xE4ufe",
          " Bis Durchl\xE4ufe = 2",
          " Schreibe Durchl\xE4ufe"});
    EXPECT_GT(Run(), 0);
    // The last line is outside every loop.
    EXPECT_EQ(output.lines, (Lines{"1", "2", "3", "1", "1", "2", "3", "2", "0"}));
}

TEST_F(Programs, PassesAreSeenInsideABranchWithinTheLoop)
{
    // An open branch does not hide the loop's count, since loops and branches have stacks of their
    // own.
    Load({" Wiederhole",
          " \tWenn Durchl\xE4ufe = 3 Dann",
          " \t\tSchreibe Durchl\xE4ufe",
          " \tEndeWenn",
          " Bis Durchl\xE4ufe = 4"});
    EXPECT_GT(Run(), 0);
    EXPECT_THAT(output.lines, ElementsAre("3"));
    // Passes 1, 2 and 4 jump to "EndeWenn" and pass 3 walks into it. Both ways must close the
    // branch, or the stack would grow with each pass.
    EXPECT_EQ(State().ifTop, 0);
}

TEST_F(Programs, BranchRunsOneOfItsPartsAndSkipsInnerBranchesWhole)
{
    struct Case {
        const char* number;
        Lines written;
    };
    // The search for the other part compares tabs, so the inner "Sonst" is passed over when the
    // outer condition fails. With 3 the outer then-part and the inner "drei" run; with 4 the
    // else-part and "vier"; with 5 the else-part without its inner branch.
    const Case cases[] = {
        {" Zahl = 3", {"EINS", "DREI", "FERTIG"}},
        {" Zahl = 4", {"ZWEI", "VIER", "FERTIG"}},
        {" Zahl = 5", {"ZWEI", "FERTIG"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        output.lines.clear();
        Load({c.number,
              " Wenn Zahl = 3 Dann",
              " \tSchreibe eins",
              " \tWenn Zahl < 4 Dann",
              " \t\tSchreibe drei",
              " \tSonst",
              " \t\tSchreibe nie",
              " \tEndeWenn",
              " Sonst",
              " \tSchreibe zwei",
              " \tWenn Zahl = 4 Dann",
              " \t\tSchreibe vier",
              " \tEndeWenn",
              " EndeWenn",
              " Schreibe fertig"});
        EXPECT_GT(Run(), 0);
        EXPECT_EQ(output.lines, c.written);
        EXPECT_EQ(State().ifTop, 0);
    }
}

TEST_F(Programs, RegisterArithmeticKeepsOneByte)
{
    struct Case {
        const char* start;
        const char* line;
        const char* result;
    };
    // The result is cut to its low byte: 20 * 16 = 320 leaves 64, and 20 - 21 = -1 leaves 255. A
    // pattern is first applied to the register, so 240 + XXXI is 240 + 241 = 481, which leaves
    // 225. Text that is no operand counts as -1 and therefore stores 255. With 2147483647, whose
    // low byte acts as -1, the product ends as -20, or 236.
    const Case cases[] = {
        {" Zahl = 20", " Zahl * 16", "64"},
        {" Zahl = 20", " Zahl - 21", "255"},
        {" Zahl = 20", " Zahl / 3", "6"},
        {" Zahl = 20", " Zahl / -1", "236"},
        {" Zahl = 20", " Zahl = 300", "44"},
        {" Zahl = 20", " Zahl = -1", "255"},
        {" Zahl = 20", " Zahl = 0x10", "16"},
        {" Zahl = 20", " Zahl = $1f", "31"},
        {" Zahl = 20", " Zahl = 07", "7"},
        {" Zahl = 20", " Zahl + Zahl", "40"},
        {" Zahl = 240", " Zahl = XXXI", "241"},
        {" Zahl = 240", " Zahl + XXXI", "225"},
        {" Zahl = 20", " Zahl =", "20"},             // empty operand: the register itself
        {" Zahl = 20", " Zahl = Quatsch", "255"},    // no operand: -1
        {" Zahl = 20", " Zahl = 5 ", "255"},         // nothing may follow the integer
        {" Zahl = 20", " Zahl = 2147483648", "255"}, // beyond 32 bits: no integer
        {" Zahl = 20", " Zahl % 3", "20"},           // no operator
        {" Zahl = 20", " Zahl", "20"},
        // A division by zero keeps the register.
        {" Zahl = 20", " Zahl / 0", "20"},
        {" Zahl = 0", " Zahl / Zahl", "0"},
        // Wide operands do not overflow; the low byte stays.
        {" Zahl = 20", " Zahl * 2147483647", "236"},
        {" Zahl = 20", " Zahl + 2147483647", "19"},
        {" Zahl = 20", " Zahl - -2147483648", "20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        output.lines.clear();
        Load({c.start, c.line, " Schreibe Zahl"});
        EXPECT_GT(Run(), 0);
        EXPECT_THAT(output.lines, ElementsAre(c.result));
    }
}

TEST_F(Programs, ZahlOnABisLineIsAnOperandOnly)
{
    devices.analog = {10, 0, 0, 0};
    // 10 > 7 ends the loop on its first pass and the next line makes 8. The "Zahl" in the
    // condition must not be carried out as a command on the register.
    Load({" Zahl = 7", " Wiederhole", " Bis A-Eingang > Zahl", " Zahl + 1", " Schreibe Zahl"});
    EXPECT_GT(Run(), 0);
    EXPECT_THAT(output.lines, ElementsAre("8"));
}

TEST_F(Programs, OutputCommandsWriteTheDevice)
{
    // The writes must match in number and order, and an empty list means that the line leaves the
    // device alone.
    struct Case {
        std::int32_t before;  // the outputs before the run
        Lines lines;
        Lines writes;
        std::deque<std::int32_t> random{};
    };
    // Single outputs change one bit of the last written byte: 255 without bit 0 is 254. Output 9
    // does not exist, so a random one is taken, here 5, which gives 32. In "IOXXTTXX" bits 7, 3
    // and 2 end up set, 128 + 8 + 4 = 140. "X" on a single output still writes the unchanged byte,
    // whereas the control port is not written for it. An analog pattern starts from the register:
    // 20 with bit 0 set is 21.
    const Case cases[] = {
        {0, {" Ausgang 3 = I"}, {"WriteOutputs 8"}},
        {255, {" \tAusgang 0 = O"}, {"WriteOutputs 254"}},
        {0, {" Ausgang 2 = T", " Ausgang 2 = T"}, {"WriteOutputs 4", "WriteOutputs 0"}},
        {0, {" Ausgang 9 = I"}, {"WriteOutputs 32"}, {5}},
        {0, {" Ausgang Zufallswert = T"}, {"WriteOutputs 64"}, {6}},
        {3, {" Ausgang 1 = X"}, {"WriteOutputs 3"}},
        {3, {" Ausgang 1 I"}, {"WriteOutputs 3"}},  // no "=": the value is the keyword's "A"
        {3, {" Ausgang 1"}, {"WriteOutputs 3"}},
        {3, {" Ausgang"}, {}},
        {0, {" Ausg\xE4nge = IOXXTTXX"}, {"WriteOutputs 140"}},
        {0x30, {" ausg\xE4nge = IIII"}, {"WriteOutputs 63"}},
        {0, {" AUSG\xC4NGE = IIII"}, {}},
        {0, {" Ausg\xE4nge = 255"}, {"WriteOutputs 255"}},
        {0, {" Ausg\xE4nge = 300"}, {"WriteOutputs 44"}},
        {0, {" Ausg\xE4nge = -5"}, {}},
        {9, {" Ausg\xE4nge ="}, {"WriteOutputs 9"}},
        {0, {" Zahl = 12", " Ausg\xE4nge = Zahl"}, {"WriteOutputs 12"}},
        {0, {" A-Ausgang = 1"}, {"WriteAnalogOut 1 1"}},
        {0, {" Zahl = 20", " A-Ausgang - 5", " B-Ausgang = I"}, {"WriteAnalogOut 1 15", "WriteAnalogOut 2 21"}},
        // Nothing to divide by: the output stays as it is, like the register.
        {0, {" Zahl = 20", " B-Ausgang / 0"}, {}},
        {0, {" Zahl = 20", " A-Ausgang / 0", " A-Ausgang / 4"}, {"WriteAnalogOut 1 5"}},
        {0, {" A-Ausgang"}, {}},
        {0, {" Steuerport = I", " Steuerport = O", " Steuerport = X"}, {"WriteControlPort 1", "WriteControlPort 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.front());
        devices.calls.clear();
        // The commands build on the byte written last, so each case sets it anew.
        devices.lastOutputs = c.before;
        random.values = c.random;
        Lines program{"PROGRAMM"};
        program.insert(program.end(), c.lines.begin(), c.lines.end());
        program.push_back("ENDE.");
        list.Set(program);
        EXPECT_GT(Run(), 0);
        EXPECT_EQ(devices.Writes(), c.writes);
    }
}

TEST_F(Programs, AnalogOutputsLeaveTheRegister)
{
    // The analog output gets 20 + 5, but the sum does not go back into the register.
    Load({" Zahl = 20", " A-Ausgang + 5", " Schreibe Zahl"});
    EXPECT_GT(Run(), 0);
    EXPECT_THAT(devices.Writes(), ElementsAre("WriteAnalogOut 1 25"));
    EXPECT_THAT(output.lines, ElementsAre("20"));
}

TEST_F(Programs, WaitHoldsTheStepsUntilItsTimeHasPassed)
{
    // Without a delay one step falls into each millisecond, which the times below count on. The
    // clock begins at 1000.
    SetStepDelay(0);
    Load({" Zahl = 5", " Warte 2 Sekunden", " Schreibe Zahl"});
    Start();
    std::uint32_t writtenAt = 0;
    for (int i = 0; i < 5000 && Step(); ++i) {
        // Taken before the clock moves on, so it is the time of the step that wrote.
        if (!output.lines.empty() && !writtenAt) writtenAt = clock.NowMs();
        clock.AdvanceMs(1);
    }
    // The Warte line ran at 1002; the step at 3002 finds the time over and
    // executes nothing, the next one the line after it.
    EXPECT_EQ(writtenAt, 3003u);
    EXPECT_THAT(output.lines, ElementsAre("5"));
}

TEST_F(Programs, WaitRunningAtStopIsFinishedBeforeTheNextRunBegins)
{
    Load({" Zahl = 5", " Warte 1 Sekunden", " Schreibe Zahl"});
    Start();
    Step();
    Step();
    Step();  // "&Stop" after this, "&Start" again:
    Start();
    // One millisecond short of the wait: the step reports that the program goes on but executes
    // nothing.
    clock.AdvanceMs(999);
    EXPECT_TRUE(Step());
    EXPECT_EQ(State().numberRegister, 5);  // line 0 has not run yet
    clock.AdvanceMs(1);
    EXPECT_TRUE(Step());
    EXPECT_EQ(State().pendingWaitMs, 0);
    EXPECT_TRUE(Step());
    EXPECT_EQ(State().numberRegister, 0);
}

TEST_F(Programs, WaitTimes)
{
    struct Case {
        const char* line;
        std::int32_t pendingMs;
    };
    // The number is what stands between "Warte " and " Sekunden", so a second blank before
    // "Sekunden" spoils it and no wait begins. A comma is taken as a point here. The seconds
    // become milliseconds and are limited to 32 bits, infinity included, because converting such a
    // value without the limit would be undefined.
    const Case cases[] = {
        {" Warte 0,5 Sekunden", 500},
        {" Warte 2.5 Sekunden", 2500},
        {" Warte 1e1 Sekunden", 10000},
        {" Warte 2  Sekunden", 0},  // the number text ends in a blank
        {" Warte x Sekunden", 0},
        {" Warte 2", 0},
        {" Schreibe Warte", 0},
        {" Warte -1 Sekunden", -1000},
        // Too long for 32 bits is the longest wait there is.
        {" Warte 1e20 Sekunden", std::numeric_limits<std::int32_t>::max()},
        {" Warte 1e400 Sekunden", std::numeric_limits<std::int32_t>::max()},
        {" Warte -1e20 Sekunden", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        State().pendingWaitMs = 0;
        devices.calls.clear();
        Load({c.line});
        Start();
        Step();
        Step();
        EXPECT_EQ(State().pendingWaitMs, c.pendingMs);
        // The stopwatch is started exactly when a wait begins, and no other device call is made.
        EXPECT_EQ(devices.calls == Lines{"StartStopwatch"}, c.pendingMs != 0);
    }
    // A negative wait is over at the next step.
    EXPECT_TRUE(Step());
    EXPECT_EQ(State().pendingWaitMs, 0);
}

TEST_F(Programs, RunClockIsWrittenWithTheSystemsDecimalSeparator)
{
    struct Case {
        char separator;
        Lines written;
    };
    // The clock shows 0 before its start, 1.234 while it runs and 1.734 once stopped; the 500 ms
    // after the stop no longer count. The name is replaced inside a longer word too, hence "PUNKT"
    // behind the number.
    const Case cases[] = {
        {',', {"0", "1,234", "1,734PUNKT"}},
        {'.', {"0", "1.234", "1.734PUNKT"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.separator);
        numbers.separator = c.separator;
        output.lines.clear();
        Load({" Schreibe Zeit", " Uhr Start", " Schreibe Zeit", " Uhr Stop", " Schreibe Zeitpunkt"});
        Start();
        Step();
        Step();
        Step();
        clock.AdvanceMs(1234);
        Step();
        clock.AdvanceMs(500);
        Step();
        clock.AdvanceMs(500);
        // The first step writes the last line and the second is "ENDE.", which returns false.
        EXPECT_FALSE(Step() && Step());
        EXPECT_EQ(output.lines, c.written);
    }
}

TEST_F(Programs, RunClockStartIsKeptAcrossRuns)
{
    Load({" Uhr Stop", " Schreibe Zeit"});
    // The start is still zero, so stopping at 2500 ms gives 2.5 seconds.
    clock.SetMs(2500);
    EXPECT_GT(Run(), 0);  // no "Uhr Start" ever: from the timer's zero
    Load({" Uhr Start"});
    EXPECT_GT(Run(), 0);
    clock.AdvanceMs(3000);
    Load({" Schreibe Zeit", " Uhr Stop", " Schreibe Zeit"});
    EXPECT_GT(Run(), 0);
    EXPECT_EQ(output.lines, (Lines{"2,5", "0", "3"}));
}

TEST_F(Programs, TimeConditionsReadTheRunningClock)
{
    Load({" Uhr Start", " Wiederhole", " Bis Zeit > 2.5 Sekunden", " Schreibe Zeit"});
    // The loop has no body, so "Bis" is tested every 100 ms. At 3600 exactly 2.5 seconds have
    // passed, which is not more than 2.5; at 3700 it holds, and the line after it runs at 3800.
    EXPECT_GT(Run(100), 0);
    // "Uhr Start" ran at 1100; the first Bis after 2.5 s at 3700.
    EXPECT_THAT(output.lines, ElementsAre("2,7"));

    Load({" Uhr Start", " Wiederhole", " Bis Zeit > 2,5 Sekunden"});
    // With a comma the condition has no number and never holds, so the run stops at its limit. A
    // wait, in contrast, accepts the comma.
    EXPECT_EQ(Run(100, 1000), -1);
}

TEST_F(Programs, KeysPressedBeforeTheRunDoNotCount)
{
    keys.KeyDown(65);
    keys.KeyDown(13);
    Load({" Wiederhole", " \tZahl + 1", " Bis Tastendruck", " Schreibe Zahl"});
    // The keys pressed above are forgotten when the run begins, or the first "Bis" would end the
    // loop.
    Start();
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(Step());
    // These two are skipped, so the loop must last another 30 steps.
    keys.KeyDown(16);  // Shift
    keys.KeyDown(20);  // Caps Lock
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(Step());
    keys.KeyDown(160);  // left Shift counts
    int steps = 0;
    while (steps < 10 && Step()) ++steps;
    // At most the register line, "Bis" and the writing line are left. The step on "ENDE." returns
    // false and is not counted.
    EXPECT_LE(steps, 3);
    ASSERT_EQ(output.lines.size(), 1u);
    EXPECT_GT(std::stoi(output.lines[0]), 10);
}

TEST_F(Programs, KeywordsCountAnywhereInTheLine)
{
    Load({" Schreibe Ende.", " Schreibe nie"});
    // "Ende." ends the program wherever it stands. The line is still written first, in upper case,
    // and the one after it is not reached.
    EXPECT_EQ(Run(), 2);
    EXPECT_THAT(output.lines, ElementsAre("ENDE."));

    output.lines.clear();
    // The literal is split after FC because "b" and "e" are hexadecimal digits and would be read
    // as part of the escape.
    Load({" Schreibe \xFC" "ber alles", " Schreibe", " Schreibe Zahl ist Zahl"});
    EXPECT_GT(Run(), 0);
    EXPECT_THAT(output.lines, ElementsAre("\xFC" "BER ALLES", "", "0 IST 0"));
}

TEST_F(Programs, WriteFillsInItsValues)
{
    devices.analog = {11, -1, 33, 44};
    devices.inputs = 7;
    random.values = {200};
    const std::string longText(120, 'x');
    // Names are replaced wherever they occur, even side by side or inside a word: "Zahlen" becomes
    // "5EN". The spelling with the capital umlaut stays as text. The written line is cut after 100
    // characters, which the last line with its 120 shows.
    Load({" Zahl = 5",
          " Schreibe A-Eingang B-Eingang",
          " Schreibe C-EingangD-Eingang",
          " Schreibe Eing\xE4nge und Eing\xC4nge",
          " Schreibe Zufallswert",
          " Schreibe Zahlen",
          " Schreibe " + longText});
    EXPECT_GT(Run(), 0);
    EXPECT_EQ(output.lines, (Lines{"11 -1", "3344", "7 UND EING\xC4NGE", "200", "5EN", std::string(100, 'X')}));
}

TEST_F(Programs, NewSheetAndBeep)
{
    Load({" Schreibe a", " Neues Blatt", " Schreibe b", " SignalTon"});
    EXPECT_GT(Run(), 0);
    // Clearing the window removed the "A" written before it.
    EXPECT_THAT(output.lines, ElementsAre("B"));
    EXPECT_EQ(output.clears, 1);
    EXPECT_EQ(beeper.beeps, 1);
}

TEST_F(Programs, LineZeroResetsTheRun)
{
    // "Bis" holds on the first pass and closes the loop but not the branch inside it, and the
    // clock is not stopped. Both are left over at the end for the next run to clear.
    Load({" Zahl = 9", " Uhr Start", " Wiederhole", " \tWenn Zahl = 9 Dann", " Bis Zahl = 9"});
    EXPECT_GT(Run(), 0);
    EXPECT_EQ(State().loopTop, -1);
    EXPECT_EQ(State().ifTop, 1);  // the branch was never closed
    EXPECT_TRUE(State().clockRunning);
    Start();
    Step();
    EXPECT_EQ(State().numberRegister, 0);
    EXPECT_EQ(State().ifTop, 0);
    EXPECT_FALSE(State().clockRunning);
}

// Lines that the stacks and the list would not survive as written.

TEST_F(Programs, BlockEndsWithoutTheirBeginningGoOn)
{
    // A "Bis" with nothing to return to goes on to the next line whether its condition holds or
    // not, and a "Sonst" without an open branch does not search for its end.
    Load({" Bis Zahl = 1", " Bis Zahl = 0", " \tSonst", " Schreibe Durchl\xE4ufe", " EndeWenn"});
    // Seven steps for seven lines: none was skipped or repeated.
    EXPECT_EQ(Run(), 7);
    EXPECT_THAT(output.lines, ElementsAre("0"));
    // The stacks must not go below their empty values, -1 for loops and 0 for branches.
    EXPECT_EQ(State().loopTop, -1);
    EXPECT_EQ(State().ifTop, 0);
}

TEST_F(Programs, DeepestLoopsKeepWorkingBeyondTheStack)
{
    std::vector<std::string> program{"PROGRAMM"};
    // 150 loops are opened. The innermost ends after three passes and the other 149 after one, so
    // the ends match the beginnings.
    for (int i = 0; i < 150; ++i) program.push_back(" Wiederhole");
    program.push_back(" Schreibe Durchl\xE4ufe");
    program.push_back(" Bis Durchl\xE4ufe = 3");
    for (int i = 0; i < 149; ++i) program.push_back(" Bis Durchl\xE4ufe = 1");
    program.push_back("ENDE.");
    list.Set(program);
    EXPECT_GT(Run(), 0);
    EXPECT_THAT(output.lines, ElementsAre("1", "2", "3"));
    // The loops beyond the stack's size must be counted off as well, or the top would not return
    // to empty.
    EXPECT_EQ(State().loopTop, -1);
}

TEST_F(Programs, BranchesLeftByAJumpBackDoNotOverrunTheStack)
{
    // The condition holds on each pass and "Bis" jumps back before "EndeWenn" is reached, so 300
    // passes open 300 branches and close none.
    Load({" Wiederhole", " \tWenn Zahl = 0 Dann", " Bis Durchl\xE4ufe = 300", " \tEndeWenn", " Schreibe fertig"});
    EXPECT_GT(Run(), 0);
    EXPECT_THAT(output.lines, ElementsAre("FERTIG"));
    // The stack stopped growing when it was full, and the single "EndeWenn" behind the loop took
    // one entry off.
    EXPECT_EQ(State().ifTop, velmrun::kStackEntries - 1);
}

TEST_F(Programs, LinesDeletedDuringTheRunEndIt)
{
    // The counter past the end.
    Load({" Zahl = 1", " Zahl = 2", " Zahl = 3", " Zahl = 4"});
    Start();
    for (int i = 0; i < 4; ++i) Step();
    // Four steps put the counter on item 4. Taking four of the six items leaves two, so the next
    // step finds no line and ends the run.
    list.Erase(2, 4);
    EXPECT_FALSE(Step());

    // The counter still inside, the line marked last gone.
    Load({" Wiederhole", " \tZahl + 1", " Bis Zahl = 100"});
    Start();
    for (int i = 0; i < 4; ++i) Step();
    // After the jump back the counter is on the line below "Wiederhole", but the line marked last
    // is "Bis", item 3.
    ASSERT_EQ(State().programCounter, 2);
    // Item 2 still exists, but unmarking item 3 would reach past the list, so the run ends here
    // too.
    list.Erase(3, 2);
    EXPECT_FALSE(Step());

    // The next run starts normally.
    Load({" Schreibe Zahl"});
    EXPECT_EQ(Run(), 3);
    EXPECT_THAT(output.lines, ElementsAre("0"));
}

TEST_F(Programs, BranchSearchFromTheLastLineEndsTheRun)
{
    // The condition fails on the last line, so the search for the other part runs off the list.
    // The step that searches is the one that ends the run.
    list.Set({"PROGRAMM", " Wenn Zahl = 1 Dann"});
    EXPECT_EQ(Run(), 2);
    // Here the condition holds, and it is "Sonst" that searches for an end that does not exist.
    list.Set({"PROGRAMM", " Wenn Zahl = 0 Dann", " Sonst"});
    EXPECT_EQ(Run(), 3);
    // The "Sonst" has one tab more than its "Wenn" and so belongs to another depth. The search
    // does not stop at it, and the line below is not executed.
    list.Set({"PROGRAMM", " Wenn Zahl = 1 Dann", " \tSonst", " Schreibe nie"});
    EXPECT_EQ(Run(), 2);  // no part of the same depth: the program ends
    EXPECT_TRUE(output.lines.empty());
}

TEST_F(Programs, EmptyListEndsTheRun)
{
    list.Set({});
    // The one step counted is the one that finds no line and returns false.
    EXPECT_EQ(Run(), 1);
}

}  // namespace
