/*
 * Loads a shared library at run time and offers six of its C functions through a virtual
 * interface. LoadUsb8IoAdd opens the file, gives the handle to a LoadedLibrary and lets Bind look
 * up the functions. An object is handed out only when all six were found, so the forwarding
 * methods call their pointers without a check.
 */
#include "usb8ioadd.h"

#include <dlfcn.h>

namespace platform {

namespace {

extern "C" {
using OpenDeviceFn = std::uint16_t (*)(std::uint32_t, const char*, std::uint32_t, std::uint32_t);
using GetDeviceErrorFn = std::int32_t (*)(std::uint32_t);
using SetDeviceEnabledFn = std::uint32_t (*)(std::uint32_t, std::uint32_t);
using PbReadByteFn = std::uint32_t (*)(std::uint32_t, std::uint32_t);
using I2cWriteBlockFn = std::uint32_t (*)(std::uint32_t, std::uint32_t, const std::uint8_t*, std::uint32_t);
using I2cReadBlockFn = std::uint32_t (*)(std::uint32_t, std::uint32_t, std::uint8_t*, std::uint32_t);
}

class LoadedLibrary final : public Usb8IoAdd {
public:
    explicit LoadedLibrary(void* handle) : handle_(handle) {}
    ~LoadedLibrary() override { dlclose(handle_); }

    bool Bind()
    {
        // The chain stops at the first missing name and leaves the later pointers null; after a
        // false result the forwarding methods must not be called.
        return Take("OpenDevice", open_) && Take("GetDeviceError", error_) && Take("SetDeviceEnabled", enable_) &&
               Take("PB_ReadByte", port_) && Take("I2C_WriteBlock", write_) && Take("I2C_ReadBlock", read_);
    }

    std::uint16_t OpenDevice(std::uint32_t device, const char* name, std::uint32_t a, std::uint32_t b) override
    {
        return open_(device, name, a, b);
    }
    std::int32_t GetDeviceError(std::uint32_t device) override { return error_(device); }
    void SetDeviceEnabled(std::uint32_t device, std::uint32_t value) override { enable_(device, value); }
    std::uint32_t PB_ReadByte(std::uint32_t device, std::uint32_t outputByte) override
    {
        return port_(device, outputByte);
    }
    void I2C_WriteBlock(std::uint32_t device, std::uint32_t address, const std::uint8_t* data,
                        std::uint32_t length) override
    {
        write_(device, address, data, length);
    }
    void I2C_ReadBlock(std::uint32_t device, std::uint32_t address, std::uint8_t* data,
                       std::uint32_t length) override
    {
        read_(device, address, data, length);
    }

private:
    template <typename F>
    bool Take(const char* name, F& fn)
    {
        void* symbol = dlsym(handle_, name);
        if (!symbol) return false;
        // Nothing checks this cast: the pointer type F of the member must match the C signature of
        // the function.
        fn = reinterpret_cast<F>(symbol);
        return true;
    }

    void* handle_;
    OpenDeviceFn open_ = nullptr;
    GetDeviceErrorFn error_ = nullptr;
    SetDeviceEnabledFn enable_ = nullptr;
    PbReadByteFn port_ = nullptr;
    I2cWriteBlockFn write_ = nullptr;
    I2cReadBlockFn read_ = nullptr;
};

}  // namespace

std::unique_ptr<Usb8IoAdd> LoadUsb8IoAdd(const std::string& file)
{
    // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the load
    // and not some later call.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    // From here the object owns the handle, so the early return below also closes it.
    auto library = std::make_unique<LoadedLibrary>(handle);
    if (!library->Bind()) return nullptr;
    return library;
}

Usb8IoAdd* SystemUsb8IoAdd()
{
    // A failed load is kept too: the null pointer is stored and later calls do not try again.
    static const std::unique_ptr<Usb8IoAdd> library = LoadUsb8IoAdd("libusb8ioadd.so");
    return library.get();
}

}  // namespace platform
