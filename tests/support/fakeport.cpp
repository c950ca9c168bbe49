/*
 * Plays a serial port against scripted devices without real waiting. Writes and line changes call
 * the device synchronously, its replies join the line's queue with a due time, and Read moves the
 * virtual clock forward to that time or to the time-out. The FakeLine belongs to the provider and
 * outlasts each FakePort opened on it, so its log and queue can be examined after the port has
 * closed.
 */
#include "fakeport.h"

#include <algorithm>

namespace testsupport {

// Bytes join the end of the queue and Read looks only at the front, so a reply with a shorter
// delay still waits behind an earlier, slower one.
void FakeLine::Reply(const std::vector<std::uint8_t>& bytes, std::uint64_t delayNs)
{
    const std::uint64_t due = clock_.NowNs() + delayNs;
    for (auto b : bytes) rx_.push_back({due, b});
}

std::vector<std::uint8_t> FakeLine::SentBytes() const
{
    std::vector<std::uint8_t> out;
    for (const auto& e : log_)
        if (e.kind == LineEvent::Sent) out.push_back(static_cast<std::uint8_t>(e.value));
    return out;
}

// Clearing the flag lets the same name be opened again.
FakePort::~FakePort()
{
    line_.open = false;
    line_.Record(LineEvent::Closed, 0);
}

bool FakePort::SetLineSettings(const platform::LineSettings& settings)
{
    if (line_.refuseSettings) return false;
    line_.settings_ = settings;
    line_.Record(LineEvent::Settings, settings.baud);
    return true;
}

bool FakePort::SetTimeouts(const platform::CommTimeouts& timeouts)
{
    line_.timeouts_ = timeouts;
    line_.Record(LineEvent::Timeouts, timeouts.readTotalConstant);
    return true;
}

std::size_t FakePort::Write(const std::uint8_t* data, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        line_.Record(LineEvent::Sent, data[i]);
        // The device may reply from inside this call; writing itself takes no virtual time.
        if (line_.device_) line_.device_->OnByte(data[i], line_);
    }
    return count;
}

std::size_t FakePort::Read(std::uint8_t* data, std::size_t count)
{
    const auto& t = line_.timeouts_;
    auto& clock = line_.clock_;
    // This combination of time-outs means no waiting: Read takes what is already due and returns.
    const bool immediate = t.readInterval == platform::CommTimeouts::kMaxTimeout &&
                           t.readTotalMultiplier == 0 && t.readTotalConstant == 0;
    // Milliseconds to nanoseconds: multiplier 2, constant 50 and 10 bytes asked for give 70 ms.
    // Zero means there is no total time-out.
    const std::uint64_t totalNs = (std::uint64_t(t.readTotalMultiplier) * count + t.readTotalConstant) * 1000000u;
    const std::uint64_t deadline = clock.NowNs() + totalNs;
    std::size_t done = 0;
    while (done < count) {
        if (!line_.rx_.empty() && line_.rx_.front().dueNs <= clock.NowNs()) {
            data[done++] = line_.rx_.front().byte;
            line_.Record(LineEvent::Received, line_.rx_.front().byte);
            line_.rx_.pop_front();
            continue;
        }
        if (immediate) break;
        // Wait for the next byte or the time-out, whichever comes first.
        std::uint64_t limit = totalNs ? deadline : UINT64_MAX;
        // The gap between bytes counts only after the first one has arrived, and restarts with
        // each byte taken.
        if (done > 0 && t.readInterval != 0 && t.readInterval != platform::CommTimeouts::kMaxTimeout)
            limit = std::min(limit, clock.NowNs() + std::uint64_t(t.readInterval) * 1000000u);
        // A byte due exactly at the limit is still delivered. Otherwise the clock moves to the
        // limit, as if the caller had waited the time-out through, and the bytes read so far are
        // returned.
        if (line_.rx_.empty() || line_.rx_.front().dueNs > limit) {
            if (limit == UINT64_MAX) break;  // would block for ever: a test fault, not a hang
            clock.SetNs(std::max(clock.NowNs(), limit));
            break;
        }
        clock.SetNs(line_.rx_.front().dueNs);
    }
    return done;
}

bool FakePort::SetLine(bool& field, bool on, LineEvent::Kind kind)
{
    if (line_.refuseLines) return false;
    // The field changes before the device is told, so the device reads the new state from the
    // line. Setting a line to the state it already has is logged and passed on too.
    field = on;
    line_.Record(kind, on ? 1 : 0);
    if (line_.device_) line_.device_->OnLinesChanged(line_);
    return true;
}

bool FakePort::SetRts(bool on) { return SetLine(line_.rts_, on, LineEvent::Rts); }
bool FakePort::SetDtr(bool on) { return SetLine(line_.dtr_, on, LineEvent::Dtr); }
bool FakePort::SetBreak(bool on) { return SetLine(line_.break_, on, LineEvent::Break); }

bool FakePort::Purge()
{
    // Only what has already arrived is discarded; a late reply still comes.
    const auto now = line_.clock_.NowNs();
    line_.rx_.erase(std::remove_if(line_.rx_.begin(), line_.rx_.end(),
                                   [now](const FakeLine::Incoming& in) { return in.dueNs <= now; }),
                    line_.rx_.end());
    line_.Record(LineEvent::Purged, 0);
    return true;
}

std::optional<std::uint32_t> FakePort::BytesWaiting()
{
    const auto now = line_.clock_.NowNs();
    return std::uint32_t(std::count_if(line_.rx_.begin(), line_.rx_.end(),
                                       [now](const FakeLine::Incoming& in) { return in.dueNs <= now; }));
}

FakeLine& FakePortProvider::Attach(const std::string& comName, std::shared_ptr<FakeDevice> device)
{
    // A port already known keeps its line (a port may be open on it) and gets
    // the new device.
    auto& slot = lines_[comName];
    if (!slot) slot = std::make_unique<FakeLine>(clock_, nullptr);
    slot->device_ = std::move(device);
    // Bytes queued by the previous device must not reach the program as the new one's. Settings,
    // time-outs, line states and refusal flags stay as they were.
    slot->rx_.clear();
    slot->log_.clear();
    return *slot;
}

FakeLine* FakePortProvider::Line(const std::string& comName)
{
    auto it = lines_.find(comName);
    return it == lines_.end() ? nullptr : it->second.get();
}

std::unique_ptr<platform::SerialPort> FakePortProvider::Open(std::string_view comName)
{
    attempts_.emplace_back(comName);
    FakeLine* line = Line(std::string(comName));
    if (!line || line->open) return nullptr;  // missing, or held by another open
    line->open = true;
    // The lines are cleared without calling the device or logging a change; bytes still queued
    // from an earlier open remain readable.
    line->rts_ = line->dtr_ = line->break_ = false;
    line->Record(LineEvent::Opened, 0);
    return std::make_unique<FakePort>(*line);
}

}  // namespace testsupport
