/*
 * Stands in for the two USB interfaces. The driver fake is plain C++: Open checks the path against
 * the set of present numbers, and the devices it hands out write their requests and their closing
 * into the driver's shared log, so the driver must outlive them. The library fake instead steers a
 * real shared object: the program's functions and the test's control functions reach the same
 * loaded copy, so what the test scripts is what the program meets.
 */
#include "fakeusb.h"

#include <dlfcn.h>

#include <sstream>

namespace testsupport {

namespace {
// Reads the digits after the last underscore, so a name ending in "_12" gives 12. An underscore
// that is absent, ends the path or is followed by anything but digits gives -1.
std::int32_t NumberOf(const std::string& path)
{
    const auto underscore = path.rfind('_');
    if (underscore == std::string::npos || underscore + 1 >= path.size()) return -1;
    std::int32_t n = 0;
    for (std::size_t i = underscore + 1; i < path.size(); ++i) {
        if (path[i] < '0' || path[i] > '9') return -1;
        n = n * 10 + (path[i] - '0');
    }
    return n;
}
}  // namespace

class FakeVavuvEvaDriver::Device final : public platform::VavuvEvaDevice {
public:
    Device(FakeVavuvEvaDriver& driver, std::int32_t number) : driver_(driver), number_(number) {}
    ~Device() override { driver_.log.push_back({Event::Closed, number_}); }

    bool Request(std::uint32_t code, const platform::VavuvEvaIn& in, platform::VavuvEvaOut& out) override
    {
        Event e{Event::Request, number_, code, in};
        // Setup requests answer with zeroed bytes and leave the scripted transfer replies
        // untouched.
        if (code == platform::kVavuvEvaSetupCode) {
            e.ok = !driver_.failSetup;
            out = {};
        } else {
            Reply reply = driver_.transferReply;
            if (!driver_.transfers.empty()) {
                reply = driver_.transfers.front();
                driver_.transfers.pop_front();
            }
            e.ok = reply.through;
            // The scripted bytes are handed over even when the reply is marked as failed.
            out = reply.bytes;
        }
        e.out = out;
        driver_.log.push_back(e);
        return e.ok;
    }

private:
    FakeVavuvEvaDriver& driver_;
    std::int32_t number_;
};

std::vector<FakeVavuvEvaDriver::Event> FakeVavuvEvaDriver::Events(Event::Kind kind) const
{
    std::vector<Event> out;
    for (const auto& e : log)
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::unique_ptr<platform::VavuvEvaDevice> FakeVavuvEvaDriver::Open(const std::string& devicePath)
{
    // The prefix has to stand at the very start of the path. A malformed path is logged with
    // device -1, an absent device with its own number.
    const std::int32_t n = devicePath.rfind("\\\\.\\VavuvEVAusb_", 0) == 0 ? NumberOf(devicePath) : -1;
    if (n < 0 || !present.count(n)) {
        log.push_back({Event::OpenFailed, n});
        return nullptr;
    }
    log.push_back({Event::Opened, n});
    return std::make_unique<Device>(*this, n);
}

// The fake library's control functions (fakeusb8ioadd.cpp).
namespace {
// Gives null when the library did not load or lacks the symbol; the callers test for that and do
// nothing, so a failed load shows up as a null Library().
template <typename F>
F Control(void* handle, const char* name)
{
    return handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
}
}  // namespace

FakeHygroLibrary::FakeHygroLibrary()
{
    // The same handle as the program's: dlopen of one path loads it once.
    handle_ = dlopen(Path().c_str(), RTLD_NOW | RTLD_LOCAL);
    library_ = platform::LoadUsb8IoAdd(Path());
    // The library may still be loaded from elsewhere in the process, so an earlier test's calls
    // and script are cleared first.
    Reset();
}

FakeHygroLibrary::~FakeHygroLibrary()
{
    // The program's wrapper goes before this object's own handle is closed.
    library_.reset();
    if (handle_) dlclose(handle_);
}

void FakeHygroLibrary::Reset()
{
    if (auto f = Control<void (*)()>(handle_, "FakeUsb8_Reset")) f();
}

std::vector<std::string> FakeHygroLibrary::Calls() const
{
    std::vector<std::string> out;
    auto f = Control<const char* (*)()>(handle_, "FakeUsb8_Calls");
    if (!f) return out;
    // The recording arrives as one text with a call per line; an empty text gives an empty list.
    std::istringstream in(f());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

void FakeHygroLibrary::ScriptErrors(const std::vector<std::int32_t>& errors, std::int32_t otherwise)
{
    if (auto f = Control<void (*)(const std::int32_t*, std::uint32_t, std::int32_t)>(handle_, "FakeUsb8_ScriptErrors"))
        f(errors.data(), std::uint32_t(errors.size()), otherwise);
}

void FakeHygroLibrary::SetPortByte(std::uint32_t value)
{
    if (auto f = Control<void (*)(std::uint32_t)>(handle_, "FakeUsb8_SetPortByte")) f(value);
}

void FakeHygroLibrary::SetReadBlock(const std::vector<std::uint8_t>& bytes)
{
    if (auto f = Control<void (*)(const std::uint8_t*, std::uint32_t)>(handle_, "FakeUsb8_SetReadBlock"))
        f(bytes.data(), std::uint32_t(bytes.size()));
}

std::string FakeHygroLibrary::Path() { return VK_FAKE_USB8IOADD; }
std::string FakeHygroLibrary::PathWithoutI2cRead() { return VK_FAKE_USB8IOADD_PARTIAL; }

}  // namespace testsupport
