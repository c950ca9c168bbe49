/*
 * Runs a program step by step across two threads: the worker in Execute sets a flag and rings an
 * eventfd, and the notifier on the main thread takes the flag and calls HandedOverStep. That runs
 * the line without holding mutex_, then stores the next delay, sets stepDone_ and wakes the
 * worker. The flags under mutex_ carry the state and the bell only wakes the event loop, so a ring
 * without its flag does nothing.
 */
#include "runner.h"

#include "platform/qt/vclapp.h"

#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr auto kSpin = std::chrono::microseconds(100);

}  // namespace

Runner::Runner(velmrun::OutputWindow& memo, velmrun::ProgramList& listBox, std::function<void()> runEnded)
    : Memo(memo), ListBox(listBox), runEnded_(std::move(runEnded))
{
    bell_.reset(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!bell_) throw std::runtime_error("Der Programmablauf kann nicht gestartet werden.");
    bellNotifier_ = std::make_unique<QSocketNotifier>(bell_.get(), QSocketNotifier::Read);
    QObject::connect(bellNotifier_.get(), &QSocketNotifier::activated, [this] {
        std::uint64_t rings = 0;
        // Reading resets the counter to zero; left unread, it would keep the notifier firing.
        static_cast<void>(!read(bell_.get(), &rings, sizeof rings));
        bool handedOver = false;
        {
            std::lock_guard lock(mutex_);
            handedOver = stepHandedOver_;
            stepHandedOver_ = false;
        }
        if (handedOver) HandedOverStep();
    });
    worker_ = std::thread([this] { Execute(); });
}

Runner::~Runner()
{
    Terminate();
    // The notifier before the event counter it watches, which closes as a
    // member after it.
    bellNotifier_.reset();
}

void Runner::Resume()
{
    {
        std::lock_guard lock(mutex_);
        running_ = true;
    }
    wake_.notify_all();
}

void Runner::Suspend()
{
    {
        std::lock_guard lock(mutex_);
        running_ = false;
    }
    // Cuts the sleep short.
    wake_.notify_all();
}

bool Runner::Suspended() const
{
    std::lock_guard lock(mutex_);
    return !running_;
}

void Runner::Terminate()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        running_ = false;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void Runner::Execute()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return running_ || quit_; });
        if (quit_) return;
        // Cleared before the ring, or the previous step's true would end the wait below at once.
        stepDone_ = false;
        stepHandedOver_ = true;
        lock.unlock();
        const std::uint64_t ring = 1;
        static_cast<void>(!write(bell_.get(), &ring, sizeof ring));
        // Most steps take a few microseconds: waiting for them without
        // going to sleep saves the worker's wake-up on every step.
        const auto spinUntil = std::chrono::steady_clock::now() + kSpin;
        while (!stepDone_.load() && std::chrono::steady_clock::now() < spinUntil) std::this_thread::yield();
        lock.lock();
        // A step that finished during the spin satisfies this at once; quit_ lets Terminate join
        // even when the main thread never takes the step.
        wake_.wait(lock, [this] { return stepDone_ || quit_; });
        if (quit_) return;
        if (delayMs_ > 0)
            wake_.wait_for(lock, std::chrono::milliseconds(delayMs_), [this] { return quit_ || !running_; });
    }
}

void Runner::HandedOverStep()
{
    bool run = false;
    {
        std::lock_guard lock(mutex_);
        // A copy taken under the lock, which must be released before the step: EndRun calls
        // Suspend, which locks the same non-recursive mutex_.
        run = running_ && !quit_;
    }
    std::exception_ptr failure;
    if (run) {
        try {
            StepLine();
        } catch (...) {
            failure = std::current_exception();
            EndRun();
        }
    }
    const std::int32_t delay = StepDelayMs();
    {
        std::lock_guard lock(mutex_);
        delayMs_ = delay;
        // Set for a skipped step too, otherwise the worker would still be waiting for stepDone_
        // after the next Resume.
        stepDone_ = true;
    }
    wake_.notify_all();
    // The worker is paused by now; the box may take its time.
    if (failure) platform::Guarded([&] { std::rethrow_exception(failure); });
}

void Runner::StepLine()
{
    if (!ExecuteLine(Memo, ListBox)) EndRun();
}

void Runner::EndRun()
{
    SetProgramCounter(0);
    if (runEnded_) runEnded_();
    // Comes last, so a Resume made inside runEnded_ does not keep the run going.
    Suspend();
}
