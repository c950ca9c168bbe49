// The runner on its real worker thread: programs run to their end through
// the hand-over to the main thread, "&Stop" and "&Start" in any order never
// leave the button or the worker stuck, an exception in a step ends the run
// with a message, and the window closes cleanly during a run.
#include "measure/velmora.h"
#include "measure/velmora_program.h"
#include "platform/qt/trackbar.h"
#include "platform/qt/vclapp.h"
#include "runnerfixture.h"

#include <QElapsedTimer>
#include <QListView>
#include <QPlainTextEdit>

#include <stdexcept>

using testsupport::FakeProgramList;
using testsupport::Program;
using testsupport::WaitFor;
using V = std::vector<std::string>;

namespace {

class RunnerThread : public testsupport::RunnerFixture {};

std::vector<std::string> Counting(int lines)
{
    std::vector<std::string> p{"PROGRAMM"};
    for (int i = 0; i < lines; ++i) p.push_back(" Zahl + 1");
    p.push_back("ENDE.");
    return p;
}

TEST_F(RunnerThread, AThousandStepsWithoutDelayRunToTheEnd)
{
    list.Set(Counting(998));
    MakeRunner(list);
    Start();
    ASSERT_TRUE(WaitFor([&] { return ShowsStart(); }));
    EXPECT_EQ(State().numberRegister, 998 % 256);
    EXPECT_EQ(State().programCounter, 0);
    EXPECT_TRUE(runner->Suspended());
    EXPECT_TRUE(menu->AutoPopup);
    // The end was reported once, on the main thread.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(endedOffTheMainThread);
    // The last line stays marked.
    EXPECT_EQ(list.Selection(), (std::vector<std::int32_t>{999}));
    EXPECT_EQ(list.badIndexes, 0);
}

TEST_F(RunnerThread, EveryRunAfterTheFirstStartsAgainAtLineZero)
{
    list.Set(Program({" Zahl + 1", " Schreibe Zahl"}));
    MakeRunner(list);
    for (int run = 0; run < 3; ++run) {
        Start();
        ASSERT_TRUE(WaitFor([&] { return ShowsStart(); }));
    }
    EXPECT_EQ(output.lines, (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_EQ(ends, 3);
}

TEST_F(RunnerThread, StopAndStartHammeredWhileStepsAreHandedOverNeverLeaveItStuck)
{
    // A short program, so that many rounds end the program inside a step
    // handed over just before "&Stop".
    list.Set(Program({" Zahl + 1", " Zahl + 1"}));
    MakeRunner(list);
    for (int round = 0; round < 400; ++round) {
        Start();
        for (int i = 0; i < round % 5; ++i) QCoreApplication::processEvents();
        if (!ShowsStart()) Stop();
        EXPECT_TRUE(runner->Suspended());
        for (int i = 0; i < round % 3; ++i) QCoreApplication::processEvents();
    }
    // A paused runner runs no step, whatever was handed over before.
    const std::int32_t pc = State().programCounter;
    const std::int32_t reg = State().numberRegister;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 50) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(State().programCounter, pc);
    EXPECT_EQ(State().numberRegister, reg);
    // And the next "&Start" runs the program to its end.
    Start();
    ASSERT_TRUE(WaitFor([&] { return ShowsStart(); }));
    EXPECT_EQ(State().numberRegister, 2);
    EXPECT_TRUE(runner->Suspended());
}

TEST_F(RunnerThread, LinesDeletedUnderTheProgramCounterDuringARunEndTheRun)
{
    V program{"PROGRAMM"};
    for (int i = 0; i < 40; ++i) program.push_back(" Zahl + 1");
    program.push_back(" Wiederhole");
    program.push_back(" Bis Tastendruck");
    program.push_back("ENDE.");
    list.Set(program);
    MakeRunner(list);
    Start();
    ASSERT_TRUE(WaitFor([&] { return State().programCounter >= 41; }));
    // Between two steps, as the Del key would.
    list.Erase(2, 40);
    ASSERT_TRUE(WaitFor([&] { return ShowsStart(); }));
    EXPECT_TRUE(runner->Suspended());
    EXPECT_EQ(list.badIndexes, 0);
    Start();
    ASSERT_TRUE(WaitFor([&] { return ShowsStart(); }));
}

TEST_F(RunnerThread, TheStepDelayPacesTheSteps)
{
    list.Set(Program({" Zahl + 1", " Zahl + 1", " Zahl + 1", " Zahl + 1"}));
    MakeRunner(list);
    SetStepDelay(20);
    QElapsedTimer t;
    t.start();
    Start();
    ASSERT_TRUE(WaitFor([&] { return ShowsStart(); }));
    // Six steps, five sleeps between them.
    EXPECT_GE(t.elapsed(), 5 * 20);
}

// A list whose line 2 cannot be read.
class FailingList final : public velmrun::ProgramList {
public:
    std::int32_t Count() const override { return 4; }
    std::string Item(std::int32_t index) const override
    {
        if (index == 2) throw std::runtime_error("Zeile nicht lesbar");
        return index == 0 ? "PROGRAMM" : index == 3 ? "ENDE." : " Zahl + 1";
    }
    void SetSelected(std::int32_t, bool) override {}
};

TEST_F(RunnerThread, AnExceptionInAStepEndsTheRunShowsItsTextAndStartStillWorks)
{
    FailingList failing;
    MakeRunner(failing);
    std::vector<QString> shown;
    platform::SetMessageBoxResponder([&](const QString& text, const QString&, platform::MsgButtons) {
        shown.push_back(text);
        return platform::MsgResult::Ok;
    });
    for (int run = 1; run <= 2; ++run) {
        Start();
        ASSERT_TRUE(WaitFor([&] { return shown.size() == std::size_t(run); }));
        EXPECT_TRUE(ShowsStart());
        EXPECT_TRUE(runner->Suspended());
        EXPECT_TRUE(menu->AutoPopup);
        EXPECT_EQ(State().programCounter, 0);
        EXPECT_EQ(ends, run);
    }
    EXPECT_FALSE(endedOffTheMainThread);
    platform::SetMessageBoxResponder(nullptr);
    EXPECT_EQ(shown[0], QString("Zeile nicht lesbar"));
    EXPECT_EQ(State().numberRegister, 1);
}

TEST_F(RunnerThread, TerminateDuringALongSleepReturnsAndRunsNoMoreSteps)
{
    list.Set(Program({" Wiederhole", " Zahl + 1", " Bis Tastendruck"}));
    MakeRunner(list);
    SetStepDelay(500);
    Start();
    ASSERT_TRUE(WaitFor([&] { return State().programCounter > 0; }));
    runner->Terminate();
    const std::int32_t pc = State().programCounter;
    QCoreApplication::processEvents();
    EXPECT_EQ(State().programCounter, pc);
    // Ended from outside: no end of a run to report.
    EXPECT_EQ(ends, 0);
}

// The whole window: a program that never ends, closed while it runs.
class RunnerWindow : public testing::Test {
protected:
    void SetUp() override { testsupport::QtApp(); }
    void TearDown() override { velmrun::ReplaceInterpreter(nullptr); }
};

TEST_F(RunnerWindow, StartOnTheEmptyProgramEndsWithLineOneMarkedAndTheMenuOn)
{
    auto form = std::make_unique<TForm1>();
    form->show();
    TProgramPage& page = *form->Program;
    page.Slider1->setValue(0);
    page.ButtonRUNClick();
    EXPECT_EQ(page.ButtonRUN->text(), "&Stop");
    EXPECT_FALSE(page.PopupMenu1->AutoPopup);
    ASSERT_TRUE(WaitFor([&] { return page.ButtonRUN->text() == "&Start"; }));
    EXPECT_TRUE(page.PopupMenu1->AutoPopup);
    EXPECT_TRUE(page.ProgramList().Selected(1));
    EXPECT_FALSE(page.ProgramList().Selected(0));
    // A file dropped during a run replaces the program; the run goes on with it.
    page.ProgramList().SetItems(Program({" Wiederhole", " Zahl + 1", " Bis Tastendruck"}));
    page.ButtonRUNClick();
    ASSERT_TRUE(WaitFor([&] { return velmrun::Interpreter().state.numberRegister > 3; }));
    page.ProgramList().SetItems(Program({" Schreibe Zahl"}));
    SetProgramCounter(0);
    ASSERT_TRUE(WaitFor([&] { return page.ButtonRUN->text() == "&Start"; }));
    EXPECT_EQ(page.Memo1->toPlainText(), "0");
}

TEST_F(RunnerWindow, ClosingTheWindowDuringARunEndsCleanly)
{
    for (int delay : {0, 5}) {
        auto form = std::make_unique<TForm1>();
        form->show();
        TProgramPage& page = *form->Program;
        page.ProgramList().SetItems(Program({" Wiederhole", " Schreibe Zahl", " Zahl + 1", " Bis Tastendruck"}));
        page.Slider1->setValue(delay == 0 ? 0 : 1);
        page.ButtonRUNClick();
        ASSERT_TRUE(WaitFor([&] { return page.Memo1->blockCount() > 20; }));
        form.reset();
        // Steps still queued for the main thread are gone with the window.
        QCoreApplication::processEvents();
    }
}

}  // namespace
