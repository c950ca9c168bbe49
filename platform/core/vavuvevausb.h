// The VavuvEVA-USB driver: a numbered device path and one control request
// per open. Nothing keeps a device open; destroying the handle closes it.
// The system driver maps the Windows path "\\.\VavuvEVAusb_n" onto the node
// /dev/VavuvEVAusb_n and issues the ioctl of vavuveva_ioctl.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::uint32_t kVavuvEvaSetupCode = 4;
inline constexpr std::uint32_t kVavuvEvaTransferCode = 8;

using VavuvEvaIn = std::array<std::uint8_t, 4>;
using VavuvEvaOut = std::array<std::uint8_t, 8>;

class VavuvEvaDevice {
public:
    virtual ~VavuvEvaDevice() = default;
    // False when the request did not go through; `out` is then undefined.
    virtual bool Request(std::uint32_t code, const VavuvEvaIn& in, VavuvEvaOut& out) = 0;
};

class VavuvEvaDriver {
public:
    virtual ~VavuvEvaDriver() = default;
    // nullptr when the device path does not open.
    virtual std::unique_ptr<VavuvEvaDevice> Open(const std::string& devicePath) = 0;
};

// "\\.\VavuvEVAusb_3" -> "/dev/VavuvEVAusb_3"; nothing for any other text.
std::optional<std::string> VavuvEvaNodePath(std::string_view devicePath);

// The device nodes of the real driver.
VavuvEvaDriver& SystemVavuvEvaDriver();

}  // namespace platform
