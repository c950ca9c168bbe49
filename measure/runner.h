// The worker that paces a program: for every step it hands the step to the
// main thread, waits until the main thread has run it, then sleeps the step
// delay. Every step, and with it every device access, the program list and
// the output window, runs on the main thread.
//
// Pausing is a flag the worker waits on between steps, so "&Stop" while a
// step is already handed over can never leave the next "&Start" dead: a step
// that reaches the main thread while the worker is paused does not run.
#pragma once

#include "measure/language/velmrun.h"
#include "platform/core/unique_fd.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QSocketNotifier;

class Runner {
public:
    // Starts the worker paused. The memo and the list must outlive the
    // runner; `runEnded` hears, on the main thread, of every run that ends by
    // itself, at the end of the program or after an exception in a step.
    Runner(velmrun::OutputWindow& memo, velmrun::ProgramList& listBox, std::function<void()> runEnded);
    // Terminate().
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // From the main thread only.
    void Resume();
    void Suspend();
    bool Suspended() const;
    // Stops the worker and joins it; no step runs after it returns.
    void Terminate();

    // One step, on the main thread: at the end of the program, and after an
    // exception in the step, the run ends (counter 0, the end reported,
    // paused); the exception's text then shows in the message box.
    void StepLine();

    velmrun::OutputWindow& Memo;
    velmrun::ProgramList& ListBox;

private:
    void Execute();
    void HandedOverStep();
    void EndRun();

    std::function<void()> runEnded_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool running_ = false;
    bool quit_ = false;
    bool stepHandedOver_ = false;
    std::atomic<bool> stepDone_{false};
    std::int32_t delayMs_ = 0;  // the step delay as the last step found it
    // The worker rings the main thread through an event counter that the
    // main thread's event loop watches; the step itself is the flags above.
    // They are written under the one mutex; the worker may also look at
    // stepDone_ without it while it spins, hence the atomic.
    platform::UniqueFd bell_;
    std::unique_ptr<QSocketNotifier> bellNotifier_;
    std::thread worker_;
};
