// The device routines of every serial interface and the simulation: the
// bytes that go out, in order, and the results.
#include "support/velmhardfixture.h"

#include <gtest/gtest.h>


using testsupport::SimInterface;
using testsupport::SimKind;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Drives the device routines against simulated interfaces on a fake serial line and compares the
// bytes sent and the values returned. The constants below pair a simulated device with the
// hardware type and the rate it needs, and Use() connects one of them. The routines choose their
// commands by the hardware type in the shared state, while the bytes go out through whichever port
// is open, so some tests change the one without the other. Time comes from the fixture's clock,
// which lets pauses be checked exactly.
struct Interface {
    const char* name;
    SimKind kind;
    std::int32_t type;
    // The port is opened at this rate; a device listening at another one does not hear the bytes,
    // so a SIOS addressed at 9600 yields -1.
    std::uint32_t baud;
};

const Interface kSios{"SIOS", SimKind::Sios, hwSios, 19200};
const Interface kCControl{"C-Control", SimKind::CControl, hwCControl, 9600};
const Interface kVavuvEva{"VavuvEVA", SimKind::VavuvEva, hwVavuvEva, 19200};
const Interface kZelle{"DL410", SimKind::Zelle, hwZelle, 9600};
const Interface kRsBox{"RSBOX", SimKind::RsBox, hwRsBox, 19200};
const Interface kCamface{"CAMFACE", SimKind::Camface, hwCamface, 19200};
const Interface kMbad210{"MBAD210", SimKind::Mbad210, hwMbad210, 38400};

class Devices : public testsupport::VelmHardFixture {
protected:
    // Gives the four channels different values, so that a result shows which channel was read. The
    // tables compare the whole of SentBytes() after each call, so the line must start without
    // bytes from the row before.
    std::shared_ptr<SimInterface> Use(const Interface& i)
    {
        auto sim = Connect(i.kind, i.type, i.baud);
        sim->analog = {11, 22, 33, 44};
        return sim;
    }
};

}  // namespace

TEST_F(Devices, AnalogReadsSendTheInterfacesCommands)
{
    struct Case {
        const Interface& device;
        std::int32_t channel;
        Bytes sent;
        std::int32_t result;
    };
    // The SIOS command is 47 plus the channel, so channel 5 sends 52, gets no reply and reads -1.
    // The VavuvEVA takes every channel shown other than 1 as its second input. The RSBOX sends the
    // same four bytes for channels 1 and 2 and differs only in the value it returns. An empty list
    // means that the routine returns 0 without touching the line.
    const Case cases[] = {
        {kSios, 1, {48}, 11},          {kSios, 4, {51}, 44},         {kSios, 5, {52}, -1},
        {kCControl, 2, {49}, 22},      {kCControl, 3, {50}, 33},
        {kVavuvEva, 1, {60}, 11},      {kVavuvEva, 2, {58}, 22},     {kVavuvEva, 3, {58}, 22},
        {kVavuvEva, 4, {58}, 22},      {kVavuvEva, 0, {58}, 22},
        {kCamface, 1, {48}, 11},       {kCamface, 2, {50}, 22},      {kCamface, 4, {50}, 22},
        {kZelle, 1, {7, 1}, 11},       {kZelle, 4, {7, 4}, 44},      {kZelle, 6, {7, 6}, 0},
        {kRsBox, 1, {176, 210, 210, 210}, 11}, {kRsBox, 2, {176, 210, 210, 210}, 22},
        {kRsBox, 3, {}, 0},            {kRsBox, 4, {}, 0},
        {kMbad210, 1, {56}, 11},       {kMbad210, 2, {57}, 22},      {kMbad210, 3, {}, 0},
        {kMbad210, 4, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device.name) + " channel " + std::to_string(c.channel));
        Use(c.device);
        EXPECT_EQ(ReadAnalogIn(c.channel), c.result);
        EXPECT_EQ(line->SentBytes(), c.sent);
    }
}

TEST_F(Devices, EveryByteSentIsFollowedByTwoMs)
{
    Use(kZelle);
    const auto t0 = clock.NowNs();
    EXPECT_EQ(ReadAnalogIn(2), 22);
    const auto& log = line->Log();
    // The size is asserted first because the entries are indexed below.
    ASSERT_EQ(log.size(), 3u);  // 7, 2, the reply
    EXPECT_EQ(log[0].timeNs, t0);
    EXPECT_EQ(log[1].timeNs, t0 + 2000000u);
    EXPECT_EQ(State().lastAnalogA, 22);
}

TEST_F(Devices, RsBoxSequenceWithItsOneMsWaits)
{
    auto sim = Use(kRsBox);
    const auto t0 = clock.NowNs();
    EXPECT_EQ(ReadAnalogIn(1), 11);
    std::vector<std::uint64_t> sendTimes;
    for (const auto& e : line->Log())
        if (e.kind == testsupport::LineEvent::Sent) sendTimes.push_back((e.timeNs - t0) / 1000000u);
    // B0h, 3 ms later the first D2h, each following D2h after 3 ms plus the reply.
    ASSERT_EQ(sendTimes.size(), 4u);
    EXPECT_EQ(sendTimes[0], 0u);
    // The 2 ms pause after B0h plus a 1 ms wait make 3 ms.
    EXPECT_EQ(sendTimes[1], 3u);
    EXPECT_EQ(State().lastAnalogA, 11);
    // One sequence fetches both channels: 22 is stored although only channel 1 was asked for.
    EXPECT_EQ(State().lastAnalogB, 22);
}

TEST_F(Devices, Mbad210CombinesHighAndLow)
{
    auto sim = Use(kMbad210);
    // The device sends this as high byte 3 and low byte 255; 3 * 256 + 255 is 1023.
    sim->analog[0] = 3 * 256 + 255;
    EXPECT_EQ(ReadAnalogIn(1), 1023);
    sim->analog[1] = 0x1234;  // the read sets no bound
    EXPECT_EQ(ReadAnalogIn(2), 0x1234);
}

// A missing byte must fail the reading, not turn -1 into part of a value.
TEST_F(Devices, Mbad210MissingByteIsAFailedReading)
{
    // Answers each command with the high byte alone, so the wait for the low byte runs into the
    // time-out.
    class HighOnly final : public testsupport::FakeDevice {
    public:
        void OnByte(std::uint8_t, testsupport::DeviceLine& l) override { l.Reply({3}); }
    };
    ports.Attach("COM7", std::make_shared<HighOnly>());
    ASSERT_TRUE(OpenSerialPort("COM7:38400,N,8,2"));
    // Set by hand, since opening a port leaves the type at hwNone.
    State().hardwareType = hwMbad210;
    // Adding the failed read's -1 would give 3 * 256 - 1 = 767, which looks like a real
    // measurement.
    EXPECT_EQ(ReadAnalogIn(1), -1);
    EXPECT_EQ(ReadInputs(), -1);

    auto sim = Use(kMbad210);
    sim->silent = true;
    EXPECT_EQ(ReadAnalogIn(1), -1);
}

TEST_F(Devices, WriteOutputsSendsTheCommandAndKeepsTheValue)
{
    struct Case {
        const Interface& device;
        std::int32_t value;
        Bytes sent;
        int seen;
    };
    // Only the low byte goes out: 300 is 12Ch and becomes 2Ch. The DL410 takes its outputs in the
    // high half with the low half all ones, so 5 becomes 5 * 16 + 15 = 5Fh and 0 becomes 0Fh.
    const Case cases[] = {
        {kSios, 300, {16, 0x2C}, 0x2C},   {kCControl, 7, {16, 7}, 7},   {kVavuvEva, 5, {81, 5}, 5},
        {kRsBox, 255, {81, 255}, 255},    {kCamface, 9, {72, 9}, 9},    {kMbad210, 0, {64, 0}, 0},
        {kZelle, 5, {11, 0x5F}, 0x5F},    {kZelle, 255, {11, 0xFF}, 0xFF}, {kZelle, 0, {11, 0x0F}, 0x0F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device.name) + " " + std::to_string(c.value));
        auto sim = Use(c.device);
        WriteOutputs(c.value);
        EXPECT_EQ(line->SentBytes(), c.sent);
        EXPECT_EQ(sim->outputs, c.seen);
        // The kept value is the caller's own, not the byte sent: 300 stays 300, and the DL410's 5
        // is not 5Fh.
        EXPECT_EQ(GetLastOutputs(), c.value);
    }
}

TEST_F(Devices, ReadInputsPerInterface)
{
    struct Case {
        const Interface& device;
        int inputs;
        Bytes sent;
        std::int32_t result;
    };
    const Case cases[] = {
        {kSios, 0xA5, {32}, 0xA5},     {kCControl, 3, {32}, 3},   {kVavuvEva, 0x81, {211}, 0x81},
        {kRsBox, 0x7E, {211}, 0x7E},   {kCamface, 0x40, {64}, 0x40},
        {kZelle, 15, {12}, 15},        {kZelle, 9, {12}, 9},
        {kMbad210, 0, {56}, 11},  // the MBAD210's inputs are analog channel 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.name);
        auto sim = Use(c.device);
        sim->inputs = c.inputs;
        EXPECT_EQ(ReadInputs(), c.result);
        EXPECT_EQ(line->SentBytes(), c.sent);
    }
}

TEST_F(Devices, ZelleInputsTimeOutAsZero)
{
    auto sim = Use(kZelle);
    sim->identReply = 0xF0;  // the reply's high half is the inputs
    EXPECT_EQ(ReadInputs(), 15);
    // The state keeps the raw reply F0h, while the caller gets it shifted down to 15.
    EXPECT_EQ(State().lastInputs, 0xF0);
    sim->silent = true;
    // Zero here, not the -1 that a silent MBAD210 gives, and not the 15 left from the last good
    // reading.
    EXPECT_EQ(ReadInputs(), 0);
    EXPECT_EQ(State().lastInputs, 0);
}

TEST_F(Devices, WriteAnalogOutPerInterface)
{
    struct Case {
        const Interface& device;
        std::int32_t channel;
        Bytes sent;
    };
    // Two channels on the SIOS and the CAMFACE have commands of their own. A channel or an
    // interface without an analog output must leave the line untouched.
    const Case cases[] = {
        {kSios, 1, {64, 200}},   {kSios, 2, {65, 200}},   {kCControl, 1, {64, 200}},
        {kCamface, 1, {58, 200}}, {kCamface, 2, {60, 200}}, {kCamface, 3, {}},
        {kVavuvEva, 1, {}},      {kZelle, 1, {}},          {kRsBox, 2, {}},   {kMbad210, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device.name) + " channel " + std::to_string(c.channel));
        auto sim = Use(c.device);
        WriteAnalogOut(c.channel, 200);
        EXPECT_EQ(line->SentBytes(), c.sent);
    }
}

TEST_F(Devices, ControlPortGoesOnlyToTheSerialInterfaceInUse)
{
    for (const Interface* i : {&kSios, &kZelle, &kMbad210}) {
        SCOPED_TRACE(i->name);
        auto sim = Use(*i);
        WriteControlPort(-3);
        WriteControlPort(0x105);
        // Negative values are raised to 0, as the low byte of -3 would have been 253. Large values
        // are not limited to 255 but cut to the low byte: 105h goes out as 5.
        EXPECT_EQ(line->SentBytes(), (Bytes{14, 0, 14, 0x05}));
        EXPECT_EQ(sim->controlPort, 5);
    }
    // A search can leave a port open under simulation or a USB device.
    for (std::int32_t type : {std::int32_t(hwNone), std::int32_t(hwVavuvEvaUsb), std::int32_t(hwHygroUsb)}) {
        Use(kSios);
        // The SIOS port stays open, so an empty line proves that the type holds the byte back and
        // not a closed port.
        State().hardwareType = type;
        WriteControlPort(1);
        EXPECT_TRUE(line->SentBytes().empty()) << type;
    }
}

TEST_F(Devices, ZelleStartButtonAndControlPort)
{
    struct Case {
        int reply;  // -1: no answer
        std::int32_t start;
        std::int32_t control;
    };
    // The start button is inverted: only a reply of 0 counts as pressed. No answer must read as
    // not pressed, and the control port then gives 0 instead of -1.
    const Case cases[] = {{1, 0, 1}, {0, 1, 0}, {2, 0, 2}, {200, 0, 200}, {-1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        auto sim = Use(kZelle);
        sim->silent = c.reply < 0;
        sim->zelleStartReply = c.reply;
        sim->zelleControlReply = c.reply;
        EXPECT_EQ(ReadStartButton(), c.start);
        EXPECT_EQ(ReadControlPort(), c.control);
        EXPECT_EQ(line->SentBytes(), (Bytes{13, 15}));
    }
}

TEST_F(Devices, StartButtonIsBitSevenOfChannelOneAndOffWhenTheReadFails)
{
    auto sim = Use(kSios);
    sim->analog[0] = 0x80;
    // The result is the bit's own value, 128, not 1.
    EXPECT_EQ(ReadStartButton(), 128);
    EXPECT_EQ(ReadControlPort(), 128);
    sim->analog[0] = 0x7F;
    EXPECT_EQ(ReadStartButton(), 0);
    sim->silent = true;
    // The failed read has to be caught before the bit is tested: -1 has every bit set, so -1 & 128
    // would report a pressed button.
    EXPECT_EQ(ReadStartButton(), 0);
    EXPECT_EQ(ReadControlPort(), 0);
}

TEST_F(Devices, KeptValuesCarryOverBetweenDevices)
{
    Use(kSios);
    WriteOutputs(0x3C);
    Use(kCamface);
    EXPECT_EQ(GetLastOutputs(), 0x3C);
    CloseHardware();
    EXPECT_EQ(GetLastOutputs(), 0x3C);
    WriteOutputs(0x11);  // simulation keeps the value too
    EXPECT_EQ(GetLastOutputs(), 0x11);
}

TEST_F(Devices, UnknownTypesReadFixedValuesAndSendNothing)
{
    Use(kSios);
    // The port is still open, so the empty line further down comes from the type alone.
    State().hardwareType = 512;
    EXPECT_EQ(ReadAnalogIn(1), 0);
    EXPECT_EQ(ReadInputs(), 127);
    WriteOutputs(3);
    WriteAnalogOut(1, 3);
    EXPECT_TRUE(line->SentBytes().empty());
    EXPECT_EQ(GetLastOutputs(), 3);
}

TEST_F(Devices, SimulationIsACosinePerChannel)
{
    clock.SetMs(0);
    // At time 0 the cosine is 1 in every channel, which gives 127 + 127 = 254.
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(ReadAnalogIn(c), 254) << c;
    EXPECT_EQ(ReadAnalogIn(5), 0);
    EXPECT_EQ(ReadAnalogIn(0), 0);
    clock.SetMs(10000);
    // Channel 1 has a period of 40 s; after a quarter of it the cosine is 0, and after half of it,
    // at 20 s, it is -1 and the value 0.
    EXPECT_EQ(ReadAnalogIn(1), 127);
    clock.SetMs(20000);
    EXPECT_EQ(ReadAnalogIn(1), 0);
    EXPECT_EQ(ReadInputs(), ReadAnalogIn(1));
    EXPECT_EQ(ReadStartButton(), 0);

    // 127 cos(2 pi f t) + 127 with f = 0.025, 0.026, 0.027, 0.028 Hz for the
    // channels, worked out by hand: at 1.234 s channel 1 is 251.62.
    const struct {
        std::uint32_t ms;
        std::int32_t channels[4];
    } cases[] = {
        {1234, {252, 251, 251, 251}},
        {7777, {170, 165, 159, 153}},
        {33333, {190, 212, 230, 243}},
        {0xFFFFFFFFu, {179, 202, 221, 237}},
    };
    // Results are rounded, not cut: 251.62 must read 252. The last row is the highest counter
    // value and must be taken as unsigned; as -1 ms it would read 254 instead of 179.
    for (const auto& k : cases) {
        clock.SetMs(k.ms);
        for (int c = 1; c <= 4; ++c) EXPECT_EQ(ReadAnalogIn(c), k.channels[c - 1]) << k.ms << " " << c;
        EXPECT_EQ(ReadInputs(), k.channels[0]);
        EXPECT_EQ(ReadStartButton(), k.channels[0] & 128);
    }
}

TEST_F(Devices, InterfacesIgnoreBytesAtAnotherRate)
{
    auto sim = Connect(SimKind::Sios, hwSios, 9600);  // the SIOS listens at 19200
    sim->analog[0] = 11;
    EXPECT_EQ(ReadAnalogIn(1), -1);
    // The device took in nothing, so the -1 comes from an unheard command and not from a lost
    // reply.
    EXPECT_TRUE(sim->received.empty());
}

TEST(DeviceFacts, EachTypeHasTheScalesRangesAndDivisorOfItsReadings)
{
    struct Pair {
        std::string scale;
        std::int32_t max;
        double volts;
    };
    const Pair five{"0;1;2;3;4;5", 255, 5.0};
    const Pair cell{"0;0,5;1;1,5;2;2,5", 255, 2.5};
    const Pair mbad{"0;2;4;6;8;10", 1024, 10.0};
    struct Case {
        std::int32_t type;
        Pair ab, cd;
        double countsPerVolt;
    };
    const Case cases[] = {
        {hwNone, five, five, 51.0},       {hwVavuvEva, five, five, 51.0},    {hwSios, five, five, 51.0},
        {hwZelle, cell, cell, 102.0},     {hwRsBox, five, five, 51.0},       {hwCamface, five, five, 51.0},
        {hwVavuvEvaUsb, five, five, 51.0}, {hwCControl, five, five, 51.0},   {hwHygroUsb, five, five, 51.0},
        {hwMbad210, mbad, five, 102.3},   {2, five, five, 51.0},             {-1, five, five, 51.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const velmhard::DeviceFacts f = velmhard::FactsOf(c.type);
        for (int input = 0; input <= 5; ++input) {
            SCOPED_TRACE(input);
            const Pair& want = input == 1 || input == 2 ? c.ab : c.cd;
            const velmhard::InputPairFacts& got = f.PairOf(input);
            EXPECT_EQ(got.scale, want.scale);
            EXPECT_EQ(got.max, want.max);
            EXPECT_EQ(got.volts, want.volts);
        }
        EXPECT_EQ(f.countsPerVolt, c.countsPerVolt);
    }
}
