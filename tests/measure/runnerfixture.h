// The runner on its real thread over a fake program list and output window,
// with the interpreter on fakes and a button and a menu that do what the
// program page's do; the main thread waits for events.
#pragma once

#include "measure/language/velmrun.h"
#include "measure/runner.h"
#include "measure/velmora_program.h"
#include "platform/qt/popupmenu.h"
#include "support/qtapp.h"
#include "support/velmrunfakes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace testsupport {

// Processes events until `done` holds; false after `seconds`.
inline bool WaitFor(const std::function<bool()>& done, int seconds = 60)
{
    QDeadlineTimer deadline(seconds * 1000);
    // Wakes the wait now and then, so that the deadline is seen.
    QTimer heartbeat;
    heartbeat.start(50);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

class RunnerFixture : public testing::Test {
protected:
    void SetUp() override
    {
        QtApp();
        previous_ = velmrun::ReplaceInterpreter(std::make_unique<velmrun::VelmRun>(
            velmrun::Services{devices, clock, keys, beeper, random, numbers}));
        button = std::make_unique<QPushButton>(QString::fromLatin1(TProgramPage::kStart));
        menu = std::make_unique<TPopupMenu>();
        SetStepDelay(0);
    }
    void TearDown() override
    {
        runner.reset();
        velmrun::ReplaceInterpreter(nullptr);
    }
    void MakeRunner(velmrun::ProgramList& l)
    {
        runner = std::make_unique<Runner>(output, l, [this] {
            ++ends;
            if (QThread::currentThread() != QCoreApplication::instance()->thread()) endedOffTheMainThread = true;
            // What the page does at the end of a run.
            button->setText(QString::fromLatin1(TProgramPage::kStart));
            menu->AutoPopup = true;
        });
    }
    // What "&Start" does.
    void Start()
    {
        SetProgramCounter(0);
        menu->AutoPopup = false;
        button->setText(QString::fromLatin1(TProgramPage::kStop));
        runner->Resume();
    }
    // What "&Stop" does.
    void Stop()
    {
        runner->Suspend();
        menu->AutoPopup = true;
        button->setText(QString::fromLatin1(TProgramPage::kStart));
    }
    bool ShowsStart() const { return button->text() == QString::fromLatin1(TProgramPage::kStart); }
    velmrun::RunState& State() { return velmrun::Interpreter().state; }

    platform::VirtualClock clock;
    FakeDevices devices{clock};
    platform::KeyRecord keys;
    FakeBeeper beeper;
    FakeRandom random;
    FakeNumberFormat numbers;
    FakeProgramList list;
    FakeOutput output;
    std::unique_ptr<QPushButton> button;
    std::unique_ptr<TPopupMenu> menu;
    std::unique_ptr<Runner> runner;
    // The runs the runner reported ended, and whether one report came off the main thread.
    int ends = 0;
    bool endedOffTheMainThread = false;

private:
    std::unique_ptr<velmrun::VelmRun> previous_;
};

}  // namespace testsupport
