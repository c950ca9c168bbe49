#include "vavuvevausb.h"

#include "unique_fd.h"
#include "vavuveva_ioctl.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace platform {

static_assert(sizeof(vavuveva_request) == 16, "the request's layout is fixed");
// The structure's size is part of this number (the 10h in C010h), so a changed layout would change
// the request as well.
static_assert(VAVUVEVA_IOCTL_REQUEST == 0xC010EF01u, "the README gives this number");
static_assert(VAVUVEVA_CODE_SETUP == kVavuvEvaSetupCode && VAVUVEVA_CODE_TRANSFER == kVavuvEvaTransferCode);

std::optional<std::string> VavuvEvaNodePath(std::string_view devicePath)
{
    constexpr std::string_view prefix = "\\\\.\\VavuvEVAusb_";
    if (devicePath.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view number = devicePath.substr(prefix.size());
    // One to three digits without a leading zero: "0" and "12" pass, "007" and "1000" do not.
    if (number.empty() || number.size() > 3 || (number.size() > 1 && number.front() == '0')) return std::nullopt;
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    return "/dev/VavuvEVAusb_" + std::string(number);
}

namespace {

class NodeDevice final : public VavuvEvaDevice {
public:
    explicit NodeDevice(UniqueFd fd) : fd_(std::move(fd)) {}
    bool Request(std::uint32_t code, const VavuvEvaIn& in, VavuvEvaOut& out) override
    {
        vavuveva_request request{};
        request.code = code;
        std::memcpy(request.in, in.data(), in.size());
        if (ioctl(fd_.get(), VAVUVEVA_IOCTL_REQUEST, &request) != 0) return false;
        std::memcpy(out.data(), request.out, out.size());
        return true;
    }

private:
    UniqueFd fd_;
};

class NodeDriver final : public VavuvEvaDriver {
public:
    std::unique_ptr<VavuvEvaDevice> Open(const std::string& devicePath) override
    {
        const auto node = VavuvEvaNodePath(devicePath);
        if (!node) return nullptr;
        // Only the driver's character device; a FIFO or a file there is no device.
        struct stat st{};
        if (stat(node->c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return nullptr;
        UniqueFd fd(open(node->c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
        if (!fd) return nullptr;
        return std::make_unique<NodeDevice>(std::move(fd));
    }
};

}  // namespace

VavuvEvaDriver& SystemVavuvEvaDriver()
{
    static NodeDriver driver;
    return driver;
}

}  // namespace platform
