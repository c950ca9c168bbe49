// A stand-in for libusb8ioadd.so, built as a shared object of its own: it
// records every call with its arguments and answers as the test scripted.
// Built a second time without I2C_ReadBlock, for the missing-symbol case.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace {
// All scripted and recorded state sits in one object, so a single assignment resets it.
struct Script {
    std::string calls;
    std::deque<std::int32_t> errors;
    std::int32_t otherwise = 1;  // no card until a test plugs one in
    std::uint32_t portByte = 0;
    std::vector<std::uint8_t> readBlock;
};
Script& S()
{
    // Built on first use and shared by the exported functions, which have no object of their own
    // to carry state. No lock guards it, so calls must not overlap across threads.
    static Script script;
    return script;
}
void Record(const std::string& call) { S().calls += call + "\n"; }
// Two hex digits per byte with a space between: {0x0A, 0xFF} gives "0A FF". Null data gives an
// empty string whatever the length.
std::string Bytes(const std::uint8_t* data, std::uint32_t length)
{
    std::string out;
    char hex[4];
    for (std::uint32_t i = 0; i < length && data; ++i) {
        std::snprintf(hex, sizeof hex, "%02X", data[i]);
        out += (i ? " " : "") + std::string(hex);
    }
    return out;
}
std::string U(std::uint32_t v) { return std::to_string(v); }
}  // namespace

extern "C" {

__attribute__((visibility("default"))) std::uint16_t OpenDevice(std::uint32_t d, const char* name, std::uint32_t a,
                                                                 std::uint32_t b)
{
    // A null name is logged as empty text, because std::string must not be built from a null
    // pointer.
    Record("OpenDevice(" + U(d) + "," + std::string(name ? name : "") + "," + U(a) + "," + U(b) + ")");
    return 1;
}

__attribute__((visibility("default"))) std::int32_t GetDeviceError(std::uint32_t d)
{
    Record("GetDeviceError(" + U(d) + ")");
    // With errors {5, 0} and otherwise 1, successive calls return 5, 0, 1, 1.
    if (S().errors.empty()) return S().otherwise;
    const std::int32_t e = S().errors.front();
    S().errors.pop_front();
    return e;
}

__attribute__((visibility("default"))) std::uint32_t SetDeviceEnabled(std::uint32_t d, std::uint32_t value)
{
    Record("SetDeviceEnabled(" + U(d) + "," + U(value) + ")");
    return 0;
}

__attribute__((visibility("default"))) std::uint32_t PB_ReadByte(std::uint32_t d, std::uint32_t out)
{
    Record("PB_ReadByte(" + U(d) + "," + U(out) + ")");
    return S().portByte;
}

__attribute__((visibility("default"))) std::uint32_t I2C_WriteBlock(std::uint32_t d, std::uint32_t address,
                                                                     const std::uint8_t* data, std::uint32_t length)
{
    Record("I2C_WriteBlock(" + U(d) + "," + U(address) + "," + Bytes(data, length) + "," + U(length) + ")");
    return 0;
}

#ifndef FAKE_WITHOUT_I2C_READ
__attribute__((visibility("default"))) std::uint32_t I2C_ReadBlock(std::uint32_t d, std::uint32_t address,
                                                                    std::uint8_t* data, std::uint32_t length)
{
    Record("I2C_ReadBlock(" + U(d) + "," + U(address) + "," + U(length) + ")");
    // Each call starts again at the first scripted byte and fills what is missing with 0: two
    // scripted bytes and length 4 give both bytes, then 0, 0. Surplus scripted bytes are left out.
    for (std::uint32_t i = 0; i < length && data; ++i) data[i] = i < S().readBlock.size() ? S().readBlock[i] : std::uint8_t{0};
    return 0;
}
#endif

__attribute__((visibility("default"))) void FakeUsb8_Reset() { S() = Script{}; }
// The pointer leads into the live log, so copy the text before the next recorded call or reset,
// either of which can invalidate it.
__attribute__((visibility("default"))) const char* FakeUsb8_Calls() { return S().calls.c_str(); }
__attribute__((visibility("default"))) void FakeUsb8_ScriptErrors(const std::int32_t* errors, std::uint32_t n,
                                                                   std::int32_t otherwise)
{
    // Replaces errors still queued; with n = 0 the next calls answer `otherwise` at once.
    S().errors.assign(errors, errors + n);
    S().otherwise = otherwise;
}
__attribute__((visibility("default"))) void FakeUsb8_SetPortByte(std::uint32_t v) { S().portByte = v; }
__attribute__((visibility("default"))) void FakeUsb8_SetReadBlock(const std::uint8_t* bytes, std::uint32_t n)
{
    S().readBlock.assign(bytes, bytes + n);
}
}
