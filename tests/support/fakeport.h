// Fake serial ports on the virtual clock: scripted devices behind COM names
// that see the line settings, every byte and every modem-line change, answer
// after delays of virtual time, and log everything with virtual time stamps.
#pragma once

#include "platform/core/commport.h"
#include "platform/core/mmtimer.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// What a device sees of the line and how it answers; the fake port and the
// pseudo-terminal driver both implement it.
class DeviceLine {
public:
    virtual ~DeviceLine() = default;
    virtual platform::LineSettings Settings() const = 0;
    // Sends `bytes` to the program after `delayNs`.
    virtual void Reply(const std::vector<std::uint8_t>& bytes, std::uint64_t delayNs = 0) = 0;
    virtual bool Rts() const = 0;
    virtual bool Dtr() const = 0;
    virtual bool Break() const = 0;
    virtual void SetCts(bool on) = 0;
};

class FakeDevice {
public:
    virtual ~FakeDevice() = default;
    virtual void OnByte(std::uint8_t byte, DeviceLine& line) = 0;
    // A modem line or the break state changed (already visible on `line`).
    virtual void OnLinesChanged(DeviceLine& /*line*/) {}
};

struct LineEvent {
    enum Kind { Opened, Closed, Settings, Timeouts, Sent, Received, Rts, Dtr, Break, Purged };
    std::uint64_t timeNs;
    Kind kind;
    std::uint32_t value;  // the byte, the baud rate or the line state
};

// One COM name's wire and the device on it.
class FakeLine final : public DeviceLine {
public:
    FakeLine(platform::VirtualClock& clock, std::shared_ptr<FakeDevice> device)
        : clock_(clock), device_(std::move(device)) {}

    platform::LineSettings Settings() const override { return settings_; }
    void Reply(const std::vector<std::uint8_t>& bytes, std::uint64_t delayNs) override;
    bool Rts() const override { return rts_; }
    bool Dtr() const override { return dtr_; }
    bool Break() const override { return break_; }
    void SetCts(bool on) override { cts_ = on; }

    // What happened on the line, in order.
    const std::vector<LineEvent>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // The bytes the program sent, in order.
    std::vector<std::uint8_t> SentBytes() const;
    // Bytes queued for the program that it has not read yet.
    std::size_t Pending() const { return rx_.size(); }

    bool refuseSettings = false;  // SetLineSettings fails
    bool refuseLines = false;     // modem lines cannot be switched (as on a pty)
    bool open = false;

private:
    friend class FakePort;
    friend class FakePortProvider;
    struct Incoming {
        std::uint64_t dueNs;
        std::uint8_t byte;
    };
    void Record(LineEvent::Kind kind, std::uint32_t value) { log_.push_back({clock_.NowNs(), kind, value}); }

    platform::VirtualClock& clock_;
    std::shared_ptr<FakeDevice> device_;
    platform::LineSettings settings_{};
    platform::CommTimeouts timeouts_{};
    bool rts_ = false, dtr_ = false, break_ = false, cts_ = false;
    std::deque<Incoming> rx_;
    std::vector<LineEvent> log_;
};

class FakePort final : public platform::SerialPort {
public:
    explicit FakePort(FakeLine& line) : line_(line) {}
    ~FakePort() override;
    bool SetLineSettings(const platform::LineSettings& settings) override;
    bool SetTimeouts(const platform::CommTimeouts& timeouts) override;
    std::size_t Write(const std::uint8_t* data, std::size_t count) override;
    std::size_t Read(std::uint8_t* data, std::size_t count) override;
    bool SetRts(bool on) override;
    bool SetDtr(bool on) override;
    bool SetBreak(bool on) override;
    std::optional<bool> GetCts() override { return line_.cts_; }
    bool Purge() override;
    std::optional<std::uint32_t> BytesWaiting() override;

private:
    bool SetLine(bool& field, bool on, LineEvent::Kind kind);
    FakeLine& line_;
};

// COM names with devices behind them; a name without a device does not exist.
class FakePortProvider final : public platform::PortProvider {
public:
    explicit FakePortProvider(platform::VirtualClock& clock) : clock_(clock) {}
    // A port whose device is `device` (nullptr: a port with nothing on it).
    // Replaces the line the name had; a port open on that one keeps it.
    FakeLine& Attach(const std::string& comName, std::shared_ptr<FakeDevice> device = nullptr);
    FakeLine* Line(const std::string& comName);
    std::unique_ptr<platform::SerialPort> Open(std::string_view comName) override;
    // Names asked for, in order, whether they opened or not.
    const std::vector<std::string>& OpenAttempts() const { return attempts_; }

private:
    platform::VirtualClock& clock_;
    std::map<std::string, std::unique_ptr<FakeLine>> lines_;
    std::vector<std::unique_ptr<FakeLine>> retired_;
    std::vector<std::string> attempts_;
};

}  // namespace testsupport
