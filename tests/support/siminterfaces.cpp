/*
 * Acts out the byte protocols of several measuring devices in one state machine. OnByte drops
 * bytes sent at a rate the device does not listen at, logs the others, then either uses the byte
 * as the value of a waiting command or decodes it by kind_. Replies take their values from the
 * fields the test sets, and written values land in outputs, analogOut and controlPort.
 */
#include "siminterfaces.h"

#include <algorithm>

namespace testsupport {

namespace {
std::vector<std::uint32_t> OwnBauds(SimKind kind)
{
    switch (kind) {
    case SimKind::Zelle:
    case SimKind::CControl: return {9600};
    case SimKind::Mbad210: return {38400};
    default: return {19200};
    }
}

// -1 means that the identification command gets no answer unless the test sets identReply.
int OwnIdentReply(SimKind kind)
{
    switch (kind) {
    case SimKind::Sios: return 10;
    case SimKind::CControl: return 20;
    case SimKind::VavuvEva: return 205;
    case SimKind::Zelle: return 0xF0;
    case SimKind::Camface: return 33;
    case SimKind::Mbad210: return 100;
    case SimKind::RsBox: return -1;
    }
    return -1;
}

// Keeps the low eight bits: 0x315 becomes 0x15.
std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(v & 0xFF); }
}  // namespace

SimInterface::SimInterface(SimKind kind) : kind_(kind) {}

bool SimInterface::Listens(std::uint32_t baud) const
{
    // The conditional yields a temporary in both cases, and binding it to a const reference keeps
    // it alive to the end of the function.
    const auto& list = bauds.empty() ? OwnBauds(kind_) : bauds;
    return std::find(list.begin(), list.end(), baud) != list.end();
}

void SimInterface::Answer(DeviceLine& line, std::vector<std::uint8_t> bytes)
{
    // A silent device still logs bytes and takes written values; just the reply is left out.
    if (!silent) line.Reply(bytes, replyDelayNs);
}

void SimInterface::OnByte(std::uint8_t byte, DeviceLine& line)
{
    // Held during the reply as well, including its delay on a pty. A test that touches the fields
    // while the pty thread runs must take it too.
    std::lock_guard lock(mutex);
    // Leaves before anything changes, so a command waiting for its value goes on waiting.
    if (!Listens(line.Settings().baud)) return;
    received.push_back(byte);
    const int ident = identReply >= 0 ? identReply : OwnIdentReply(kind_);

    // The value byte is used up whatever it is: for Sios, 64 followed by 48 sets analogOut[0] to
    // 48 and does not read analog[0].
    if (pendingCommand_ >= 0) {
        const int cmd = pendingCommand_;
        pendingCommand_ = -1;
        if (cmd == 14) controlPort = byte;
        else if (kind_ == SimKind::Zelle && cmd == 7) Answer(line, {Byte(byte >= 1 && byte <= 4 ? analog[byte - 1] : 0)});
        else if ((kind_ == SimKind::Sios || kind_ == SimKind::CControl) && (cmd == 64 || cmd == 65)) analogOut[cmd - 64] = byte;
        else if (kind_ == SimKind::Camface && (cmd == 58 || cmd == 60)) analogOut[cmd == 58 ? 0 : 1] = byte;
        else outputs = byte;
        return;
    }

    switch (kind_) {
    case SimKind::Sios:
    case SimKind::CControl:
        if (byte >= 48 && byte <= 51) Answer(line, {Byte(analog[byte - 48])});
        else if (byte == 32) Answer(line, {Byte(inputs)});
        else if (byte == 16 || byte == 64 || byte == 65 || byte == 14) pendingCommand_ = byte;
        else if (byte == 1 && ident >= 0) Answer(line, {Byte(ident)});
        break;
    case SimKind::VavuvEva:
        if (byte == 60) Answer(line, {Byte(analog[0])});
        else if (byte == 58) Answer(line, {Byte(analog[1])});
        else if (byte == 211) Answer(line, {Byte(inputs)});
        else if (byte == 81 || byte == 14) pendingCommand_ = byte;
        else if (byte == 1 && ident >= 0) Answer(line, {Byte(ident)});
        break;
    case SimKind::Zelle:
        if (byte == 7 || byte == 11 || byte == 14) pendingCommand_ = byte;
        else if (byte == 12) Answer(line, {Byte(identReply >= 0 ? identReply : (inputs & 15) << 4)});
        else if (byte == 13) Answer(line, {Byte(zelleStartReply)});
        else if (byte == 15) Answer(line, {Byte(zelleControlReply)});
        break;
    case SimKind::RsBox:
        // Restarts the reply cycle, so the next 210 answers 0x55 again.
        if (byte == 176) rsboxStep_ = 0;
        else if (byte == 210) {
            // Reply 1 is a status the program drops; then channel B, then A.
            const int replies[3] = {0x55, analog[1], analog[0]};
            // Three 210 bytes after a 176 get 0x55, analog[1], analog[0]; a fourth starts over.
            Answer(line, {Byte(replies[rsboxStep_ % 3])});
            ++rsboxStep_;
        } else if (byte == 211) Answer(line, {Byte(inputs)});
        else if (byte == 81 || byte == 14) pendingCommand_ = byte;
        else if (byte == 1 && ident >= 0) Answer(line, {Byte(ident)});
        break;
    case SimKind::Camface:
        if (byte == 48) Answer(line, {Byte(analog[0])});
        else if (byte == 50) Answer(line, {Byte(analog[1])});
        else if (byte == 64) Answer(line, {Byte(inputs)});
        else if (byte == 72 || byte == 58 || byte == 60 || byte == 14) pendingCommand_ = byte;
        else if (byte == 13 && ident >= 0) Answer(line, {Byte(ident)});
        break;
    case SimKind::Mbad210:
        if (byte == 56 || byte == 57) {
            const int v = analog[byte - 56];
            // The value goes out high byte first: 789 is 0x315 and is sent as 0x03, 0x15. Both
            // bytes share one Reply and so one delay.
            Answer(line, {Byte(v >> 8), Byte(v)});
        } else if (byte == 64 || byte == 14) pendingCommand_ = byte;
        else if (byte == 1 && ident >= 0) Answer(line, {Byte(ident)});
        break;
    }
}

}  // namespace testsupport
