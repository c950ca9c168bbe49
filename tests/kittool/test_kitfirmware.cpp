// The firmware's commands on the simulated kit firmware: the bytes and the
// waits after each, the polls and what they show, and the captures as the
// points the scope draws.
#include "kitfixture.h"
#include "kittool/kitfirmware.h"
#include "support/kitfirmwaresim.h"

#include <gtest/gtest.h>

using testsupport::KitFirmwareSim;
using testsupport::LineEvent;

namespace {

class Firmware : public kittest::KitFixture {
protected:
    void SetUp() override
    {
        KitFixture::SetUp();
        firmware = std::make_shared<KitFirmwareSim>();
        com = &ports.Attach("COM3", firmware);
        ASSERT_EQ(PortOpen("COM3:9600,N,8,1"), 1);
        com->ClearLog();
    }

    // Milliseconds from each byte sent to the next event that sends or reads,
    // or to now for the last one.
    std::vector<double> GapsAfterSends()
    {
        std::vector<std::uint64_t> sends;
        for (const auto& e : com->Log())
            if (e.kind == LineEvent::Sent) sends.push_back(e.timeNs);
        std::vector<double> gaps;
        for (std::size_t i = 0; i < sends.size(); ++i) {
            const std::uint64_t next = i + 1 < sends.size() ? sends[i + 1] : clock.NowNs();
            gaps.push_back(double(next - sends[i]) / 1e6);
        }
        return gaps;
    }

    std::shared_ptr<KitFirmwareSim> firmware;
    testsupport::FakeLine* com = nullptr;
};

}  // namespace

TEST(FirmwareBits, BoxesMakeTheBytesOfPb0Pb3Pb4)
{
    EXPECT_EQ(kitfirmware::PinByte(true, false, false), 1);
    EXPECT_EQ(kitfirmware::PinByte(false, true, false), 8);
    EXPECT_EQ(kitfirmware::PinByte(true, true, true), 25);
    // 0x19 has all three; 0x02 (PB1) none of them.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(kitfirmware::PinSet(0x19, i)) << i;
        EXPECT_FALSE(kitfirmware::PinSet(0x02, i)) << i;
    }
}

TEST(FirmwareVoltage, CutToTwoDecimalsInTheShortestForm)
{
    struct Case {
        std::int32_t reply;
        char separator;
        const char* text;
    };
    const Case cases[] = {
        {255, '.', " 5 V"},    {128, '.', " 2.5 V"},  {128, ',', " 2,5 V"}, {254, ',', " 4,98 V"},
        {1, '.', " 0.01 V"},   {0, '.', " 0 V"},      {-1, '.', " 0 V"},    {51, '.', " 1 V"},
        {10, '.', " 0.19 V"},  // 0.196 cut, not rounded
        {26, '.', " 0.5 V"},   // 0.509 cut to 0.50, shown without its zero
    };
    for (const auto& c : cases) EXPECT_EQ(kitfirmware::VoltageText(c.reply, c.separator), c.text) << c.reply;
}

TEST_F(Firmware, SettingBitsAndPwmSendsTheBytesWithTheirWaits)
{
    kitfirmware::SendOutputFirst(8, 1);  // "portb.3" checked with "ddrb.0" checked
    kitfirmware::SendDirectionFirst(17, 8);
    kitfirmware::SendPwm(200);
    kitfirmware::SendInitPwm();
    EXPECT_EQ(com->SentBytes(), (std::vector<std::uint8_t>{0x10, 0x08, 0x11, 0x01, 0x11, 0x11, 0x10, 0x08, 0x40,
                                                            0xC8, 0x12}));
    const auto gaps = GapsAfterSends();
    for (std::size_t i = 0; i < gaps.size(); ++i) EXPECT_GE(gaps[i], i + 1 == gaps.size() ? 10.0 : 5.0) << i;
    EXPECT_EQ(firmware->portB, 8);
    EXPECT_EQ(firmware->ddrB, 17);
    EXPECT_EQ(firmware->pwm, 200);
    EXPECT_TRUE(firmware->pwmReady);
    EXPECT_TRUE(firmware->unknown.empty());
}

TEST_F(Firmware, PollReadsPinsAndBothAnalogInputs)
{
    firmware->pinInputs = 0x19;
    firmware->adc2 = 128;
    firmware->adc3 = 254;
    com->Reply({99}, 0);  // a stale byte, purged first
    const auto in = kitfirmware::ReadInputs();
    EXPECT_EQ(in.pinB, 0x19);
    EXPECT_EQ(in.adc2, 128);
    EXPECT_EQ(in.adc3, 254);
    EXPECT_EQ(com->Log().front().kind, LineEvent::Purged);
    EXPECT_EQ(com->SentBytes(), (std::vector<std::uint8_t>{0x20, 0x30, 0x31}));
    // 2 ms after 0x30 before its read; 2 ms before 0x31 and 2 ms after it.
    const auto gaps = GapsAfterSends();
    EXPECT_GE(gaps[1], 4.0);

    // An output pin reads what it drives.
    kitfirmware::SendDirectionFirst(1, 0);
    firmware->pinInputs = 0x01;
    EXPECT_EQ(kitfirmware::ReadInputs().pinB, 0);
}

TEST_F(Firmware, NoAnswerCountsAsZeroAfterEachTimeOut)
{
    firmware->silent = true;
    const auto t0 = clock.NowNs();
    const auto in = kitfirmware::ReadInputs();
    EXPECT_EQ(in.pinB, 0);
    EXPECT_EQ(in.adc2, 0);
    EXPECT_EQ(in.adc3, 0);
    // Three reads of 301 ms and the three waits of 2 ms: about 0.9 s.
    EXPECT_GE(double(clock.NowNs() - t0) / 1e6, 3 * 301 + 6.0);
}

TEST_F(Firmware, OneChannelCaptureGivesTheDrawnPoints)
{
    for (int i = 0; i < 361; ++i) firmware->captureOne.push_back(std::uint8_t(i));
    const auto t0 = clock.NowNs();
    const auto trace = kitfirmware::CaptureOneChannel();
    ASSERT_EQ(trace.size(), 361u);
    EXPECT_EQ(trace[0], (kitfirmware::Point{1, 256}));      // sample 0
    EXPECT_EQ(trace[255], (kitfirmware::Point{256, 1}));    // sample 255
    EXPECT_EQ(trace[256], (kitfirmware::Point{257, 256}));  // 256 is sent as 0
    EXPECT_EQ(trace[360], (kitfirmware::Point{361, 152}));  // 360 mod 256 = 104
    EXPECT_EQ(com->SentBytes(), (std::vector<std::uint8_t>{0x64}));
    // The command and 361 bytes at 9600 baud, partly within the fixed wait: about 0.38 s.
    EXPECT_GE(clock.NowNs() - t0, 362 * KitFirmwareSim::ByteTimeNs(*com));
    EXPECT_GT(clock.NowNs() - t0, 370000000u);

    // No answer with the terminal's short time-out: every point at y = 257.
    firmware->silent = true;
    PortSetTimeouts(2);
    for (const auto& p : kitfirmware::CaptureOneChannel()) EXPECT_EQ(p.y, 257);
}

TEST_F(Firmware, TwoChannelCaptureSplitsTheAlternatingSamples)
{
    for (int i = 0; i < 362; ++i) firmware->captureTwo.push_back(i % 2 ? 255 : 0);
    const auto traces = kitfirmware::CaptureTwoChannels();
    ASSERT_EQ(traces.size(), 2u);
    ASSERT_EQ(traces[0].size(), 181u);
    ASSERT_EQ(traces[1].size(), 181u);
    for (std::size_t k = 0; k < 181; ++k) {
        EXPECT_EQ(traces[0][k], (kitfirmware::Point{int(2 * k + 1), 256})) << k;
        EXPECT_EQ(traces[1][k], (kitfirmware::Point{k == 0 ? 1 : int(2 * k + 2), 1})) << k;
    }
    EXPECT_EQ(com->SentBytes(), (std::vector<std::uint8_t>{0x65}));

    // A missing sample counts as 255: y = 1 on both traces.
    firmware->silent = true;
    PortSetTimeouts(2);
    for (const auto& trace : kitfirmware::CaptureTwoChannels())
        for (const auto& p : trace) EXPECT_EQ(p.y, 1);
}
