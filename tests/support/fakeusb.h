// Fakes of the two USB seams: a VavuvEVA-USB driver with numbered devices
// present, scripted replies, failing opens and requests and a log of every
// open, request and close; the control functions of the fake libusb8ioadd.so
// that the tests build (fakeusb8ioadd.cpp), reached through dlopen as the
// program reaches the real one; and a scripted Ctrl confirmation.
#pragma once

#include "platform/core/confirmation.h"
#include "platform/core/usb8ioadd.h"
#include "platform/core/vavuvevausb.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

class FakeVavuvEvaDriver final : public platform::VavuvEvaDriver {
public:
    struct Event {
        enum Kind { Opened, OpenFailed, Request, Closed } kind;
        std::int32_t device;
        std::uint32_t code = 0;
        platform::VavuvEvaIn in{};
        platform::VavuvEvaOut out{};
        bool ok = false;
    };
    struct Reply {
        bool through = true;
        platform::VavuvEvaOut bytes{};
    };

    // The device numbers whose paths open.
    std::set<std::int32_t> present;
    // Transfer replies in order; once they run out, `transferReply`.
    std::deque<Reply> transfers;
    Reply transferReply{true, {0x42, 0, 0, 0, 0, 0, 0, 0}};
    bool failSetup = false;

    std::vector<Event> log;
    // The log's events of one kind.
    std::vector<Event> Events(Event::Kind kind) const;

    std::unique_ptr<platform::VavuvEvaDevice> Open(const std::string& devicePath) override;

private:
    class Device;
};

// The fake library, loaded through platform::LoadUsb8IoAdd from the path the
// build gives it, with its recording reached by dlsym.
class FakeHygroLibrary {
public:
    FakeHygroLibrary();
    ~FakeHygroLibrary();
    FakeHygroLibrary(const FakeHygroLibrary&) = delete;
    FakeHygroLibrary& operator=(const FakeHygroLibrary&) = delete;

    // The library as the program sees it; null when it did not load.
    platform::Usb8IoAdd* Library() const { return library_.get(); }

    // Forgets the calls and the script.
    void Reset();
    // Every call with its arguments, one line each, e.g. "GetDeviceError(0)".
    std::vector<std::string> Calls() const;
    // The card answers (GetDeviceError gives 0) or not; none at first.
    void Plug(bool present) { ScriptErrors({}, present ? 0 : 1); }
    // GetDeviceError answers `errors` in order, then `otherwise`.
    void ScriptErrors(const std::vector<std::int32_t>& errors, std::int32_t otherwise);
    void SetPortByte(std::uint32_t value);
    void SetReadBlock(const std::vector<std::uint8_t>& bytes);

    static std::string Path();                  // the fake that has all six functions
    static std::string PathWithoutI2cRead();    // one that lacks I2C_ReadBlock

private:
    void* handle_ = nullptr;
    std::unique_ptr<platform::Usb8IoAdd> library_;
};

class ScriptedConfirmation final : public platform::DeviceConfirmation {
public:
    bool ctrl = false;
    // Answers in order; once they run out, `otherwise`.
    std::deque<bool> answers;
    bool otherwise = true;
    std::vector<std::string> captions;  // of every question asked
    std::vector<std::string> texts;
    // What happens while the question is open (a device unplugged, say).
    std::function<void()> whileAsked;

    bool CtrlHeld() override { return ctrl; }
    bool AskYesNo(const std::string& text, const std::string& caption) override
    {
        texts.push_back(text);
        captions.push_back(caption);
        if (whileAsked) whileAsked();
        if (answers.empty()) return otherwise;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace testsupport
