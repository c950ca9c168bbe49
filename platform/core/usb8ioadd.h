// The outside library of the "Hygro-Karte USB", libusb8ioadd.so, taken with
// dlopen/dlsym. Its six functions, as C functions whose arguments are 32-bit
// words (a byte argument is the low byte of its word):
//   uint16_t OpenDevice(uint32_t, const char* name, uint32_t, uint32_t);
//   int32_t  GetDeviceError(uint32_t);                 // 0: no error
//   uint32_t SetDeviceEnabled(uint32_t, uint32_t value);
//   uint32_t PB_ReadByte(uint32_t, uint32_t outputByte); // low byte: the port
//   uint32_t I2C_WriteBlock(uint32_t, uint32_t address, const uint8_t* data, uint32_t length);
//   uint32_t I2C_ReadBlock(uint32_t, uint32_t address, uint8_t* data, uint32_t length);
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

inline constexpr std::uint8_t UsbEnableValue = 1;
inline constexpr std::int32_t UsbNoError = 0;

class Usb8IoAdd {
public:
    virtual ~Usb8IoAdd() = default;
    virtual std::uint16_t OpenDevice(std::uint32_t device, const char* name, std::uint32_t a, std::uint32_t b) = 0;
    virtual std::int32_t GetDeviceError(std::uint32_t device) = 0;
    virtual void SetDeviceEnabled(std::uint32_t device, std::uint32_t value) = 0;
    virtual std::uint32_t PB_ReadByte(std::uint32_t device, std::uint32_t outputByte) = 0;
    virtual void I2C_WriteBlock(std::uint32_t device, std::uint32_t address, const std::uint8_t* data,
                                std::uint32_t length) = 0;
    virtual void I2C_ReadBlock(std::uint32_t device, std::uint32_t address, std::uint8_t* data,
                               std::uint32_t length) = 0;
};

// The library `file` (a name the loader searches for, or a path) with all six
// functions; nullptr when it does not load or lacks one of them.
std::unique_ptr<Usb8IoAdd> LoadUsb8IoAdd(const std::string& file);

// libusb8ioadd.so, loaded on the first call and kept; nullptr without it.
Usb8IoAdd* SystemUsb8IoAdd();

}  // namespace platform
