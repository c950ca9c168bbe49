// The two USB interfaces: the VavuvEVA-USB's requests on the fake driver and
// the Hygro card's calls into the fake shared library.
#include "platform/core/usb8ioadd.h"
#include "platform/core/vavuvevausb.h"
#include "support/velmhardfixture.h"

#include <gtest/gtest.h>

using Event = testsupport::FakeVavuvEvaDriver::Event;
using Reply = testsupport::FakeVavuvEvaDriver::Reply;
using testsupport::SimKind;

namespace {

class Usb : public testsupport::VelmHardFixture {
protected:
    void UseVavuvEvaUsb(std::int32_t n)
    {
        usb.present.insert(n);
        State().usbDevicePath = velmhard::UsbDevicePathOf(n);
        State().hardwareType = hwVavuvEvaUsb;
        usb.log.clear();
    }
    static Reply Good(std::uint8_t inputs, std::uint8_t a, std::uint8_t b, std::uint8_t low)
    {
        return {true, {0x42, inputs, a, b, low, 0, 0, 0}};
    }
    static Reply Bad() { return {false, {}}; }
};

}  // namespace

TEST_F(Usb, TransferReplyDecoding)
{
    struct Case {
        std::uint8_t r2, r3, r4;
        std::int32_t a, b;
    };
    // Worked by hand: A = ((r4 & 15) + 4 r2 + 1) >> 2, B = (r4 div 15 + 4 r3 + 1) >> 2.
    const Case cases[] = {
        {255, 255, 0xFF, 259, 259},
        {100, 50, 0x31, 100, 51},
        {0, 0, 0x2D, 3, 1},  // 45 div 15 = 3, where a shift by four would give 0
        {0, 0, 0x00, 0, 0},
        {1, 1, 0x0F, 5, 1},
    };
    UseVavuvEvaUsb(1);
    for (const auto& c : cases) {
        usb.transfers = {Good(0, c.r2, c.r3, c.r4), Good(0, c.r2, c.r3, c.r4), Good(0, c.r2, c.r3, c.r4)};
        EXPECT_EQ(ReadAnalogIn(1), c.a) << int(c.r2) << "," << int(c.r3) << "," << int(c.r4);
        EXPECT_EQ(ReadAnalogIn(2), c.b) << int(c.r2) << "," << int(c.r3) << "," << int(c.r4);
        EXPECT_EQ(ReadAnalogIn(3), 0);
    }
}

TEST_F(Usb, EveryTransferOpensRequestsAndCloses)
{
    UseVavuvEvaUsb(7);
    State().lastOutputs = 0x1A5;
    usb.transfers = {Good(0x3C, 0, 0, 0)};
    EXPECT_EQ(ReadInputs(), 0x3C);
    EXPECT_EQ(State().lastInputs, 0x3C);
    WriteOutputs(300);
    EXPECT_EQ(GetLastOutputs(), 300);

    ASSERT_EQ(usb.log.size(), 6u);
    const Event::Kind order[] = {Event::Opened, Event::Request, Event::Closed,
                                 Event::Opened, Event::Request, Event::Closed};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(usb.log[i].kind, order[i]) << i;
        EXPECT_EQ(usb.log[i].device, 7);
    }
    EXPECT_EQ(usb.log[1].code, platform::kVavuvEvaTransferCode);
    EXPECT_EQ(usb.log[1].in, (platform::VavuvEvaIn{0x06, 0xA5, 0, 0}));  // the kept output byte
    EXPECT_EQ(usb.log[4].in, (platform::VavuvEvaIn{0x06, 0x2C, 0, 0}));  // 300 mod 256
}

TEST_F(Usb, BadRepliesAreCountedAcrossAnalogAndDigitalReads)
{
    UseVavuvEvaUsb(1);
    usb.transfers = {Good(0x81, 100, 50, 0x31)};
    EXPECT_EQ(ReadAnalogIn(1), 100);
    // The device goes: ten bad replies give the kept values, whichever read.
    usb.present.clear();
    for (int i = 1; i <= 10; ++i) {
        if (i % 2) EXPECT_EQ(ReadAnalogIn(2), 51) << i;
        else EXPECT_EQ(ReadInputs(), 0) << i;  // no good input reply yet: the kept 0
    }
    EXPECT_EQ(State().usbErrorCount, 10);
    EXPECT_EQ(ReadInputs(), -1);  // the eleventh
    EXPECT_EQ(State().usbErrorCount, 0);
    EXPECT_EQ(ReadAnalogIn(1), 100);  // counting starts again
    EXPECT_EQ(ReadAnalogIn(4), 0);

    // A good analog reply leaves the count, a good input reply clears it;
    // a reply without its 'B', or a request that fails, is bad.
    usb.present.insert(1);
    usb.transfers = {Good(0, 4, 4, 0), Reply{true, {0x41, 9, 9, 9, 9}}, Bad(), Good(0x22, 0, 0, 0)};
    EXPECT_EQ(ReadAnalogIn(1), 4);
    EXPECT_EQ(State().usbErrorCount, 2);
    EXPECT_EQ(ReadAnalogIn(1), 4);
    EXPECT_EQ(ReadInputs(), 0);
    EXPECT_EQ(State().usbErrorCount, 4);
    EXPECT_EQ(ReadInputs(), 0x22);
    EXPECT_EQ(State().usbErrorCount, 0);
    // Writes ignore their reply and leave the count.
    usb.transfers = {Bad()};
    WriteOutputs(1);
    EXPECT_EQ(State().usbErrorCount, 0);
}

TEST_F(Usb, SetupRequestWaitsAndFailsToSimulation)
{
    usb.present.insert(1);
    State().hardwareType = hwVavuvEvaUsb;
    auto t0 = clock.NowNs();
    InitUsbDevice();
    EXPECT_EQ(clock.NowNs() - t0, 20'000'000u);
    ASSERT_EQ(usb.Events(Event::Request).size(), 1u);
    EXPECT_EQ(usb.Events(Event::Request)[0].code, platform::kVavuvEvaSetupCode);
    EXPECT_EQ(usb.Events(Event::Request)[0].in, (platform::VavuvEvaIn{0x17, 0x34, 0x80, 0}));
    EXPECT_EQ(usb.Events(Event::Closed).size(), 1u);
    EXPECT_EQ(GetHardwareType(), hwVavuvEvaUsb);

    usb.failSetup = true;
    InitUsbDevice();
    EXPECT_EQ(GetHardwareType(), hwNone);

    // A path that does not open: the first wait only, the type stays.
    usb.present.clear();
    State().hardwareType = hwVavuvEvaUsb;
    t0 = clock.NowNs();
    UsbSetup(0x34, 0x80);
    EXPECT_EQ(clock.NowNs() - t0, 10'000'000u);
    EXPECT_EQ(GetHardwareType(), hwVavuvEvaUsb);
}

TEST_F(Usb, PresenceAndNumberText)
{
    EXPECT_EQ(UsbDeviceNumberText(), "1");
    usb.present = {3};
    EXPECT_TRUE(UsbDevicePresent(3));
    EXPECT_FALSE(UsbDevicePresent(4));
    EXPECT_EQ(UsbDeviceNumberText(), "1");  // presence tests leave the path
    State().usbDevicePath = velmhard::UsbDevicePathOf(254);
    EXPECT_EQ(UsbDeviceNumberText(), "254");
}

TEST_F(Usb, SelectUsbDevice)
{
    State().hardwareType = hwZelle;
    EXPECT_FALSE(SelectUsbDevice(5));  // absent: the path stays
    EXPECT_EQ(State().usbDevicePath, "\\\\.\\VavuvEVAusb_1");
    EXPECT_EQ(GetHardwareType(), hwZelle);

    usb.present = {5};
    confirmation.ctrl = true;
    confirmation.answers = {false};
    EXPECT_FALSE(SelectUsbDevice(5));
    EXPECT_EQ(GetHardwareType(), hwZelle);
    EXPECT_EQ(confirmation.captions, (std::vector<std::string>{"VavuvEVA-USB#5"}));
    EXPECT_EQ(confirmation.texts, (std::vector<std::string>{"\xDC" "bernehmen?"}));

    confirmation.ctrl = false;
    usb.log.clear();
    EXPECT_TRUE(SelectUsbDevice(5));
    EXPECT_EQ(GetHardwareType(), hwVavuvEvaUsb);
    EXPECT_EQ(usb.Events(Event::Request).size(), 1u);  // its set-up

    // A set-up request that fails chooses nothing; the device stays in use.
    usb.failSetup = true;
    EXPECT_FALSE(SelectUsbDevice(5));
    EXPECT_EQ(GetHardwareType(), hwVavuvEvaUsb);
}

TEST_F(Usb, AChoiceThatFailsLeavesTheDeviceInUse)
{
    // Device 3's path is the current one in every row, in simulation too.
    enum class InUse { Simulation, Usb3, SiosOnCom3 };
    enum class Choice { Gone, GoneWhileAsked, Declined, SetupFails, Taken };
    struct Case {
        InUse inUse;
        Choice choice;  // of device 1
        std::int32_t type;
        const char* number;  // UsbDeviceNumberText
        const char* outputsGoTo;
    };
    const Case cases[] = {
        {InUse::Simulation, Choice::Gone, hwNone, "3", ""},
        {InUse::Simulation, Choice::GoneWhileAsked, hwNone, "3", ""},
        {InUse::Simulation, Choice::Declined, hwNone, "3", ""},
        {InUse::Simulation, Choice::SetupFails, hwNone, "3", ""},
        {InUse::Simulation, Choice::Taken, hwVavuvEvaUsb, "1", "USB#1"},
        {InUse::Usb3, Choice::Gone, hwVavuvEvaUsb, "3", "USB#3"},
        {InUse::Usb3, Choice::GoneWhileAsked, hwVavuvEvaUsb, "3", "USB#3"},
        {InUse::Usb3, Choice::Declined, hwVavuvEvaUsb, "3", "USB#3"},
        {InUse::Usb3, Choice::SetupFails, hwVavuvEvaUsb, "3", "USB#3"},
        {InUse::Usb3, Choice::Taken, hwVavuvEvaUsb, "1", "USB#1"},
        {InUse::SiosOnCom3, Choice::Gone, hwSios, "3", "COM3"},
        {InUse::SiosOnCom3, Choice::GoneWhileAsked, hwSios, "3", "COM3"},
        {InUse::SiosOnCom3, Choice::Declined, hwSios, "3", "COM3"},
        {InUse::SiosOnCom3, Choice::SetupFails, hwSios, "3", "COM3"},
        // The serial port stays open but takes nothing more.
        {InUse::SiosOnCom3, Choice::Taken, hwVavuvEvaUsb, "1", "USB#1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "in use " << int(c.inUse) << ", choice " << int(c.choice));
        CloseHardware();
        if (c.inUse == InUse::SiosOnCom3) Connect(SimKind::Sios, hwSios, 19200);
        if (c.inUse == InUse::Usb3) State().hardwareType = hwVavuvEvaUsb;
        State().usbDevicePath = velmhard::UsbDevicePathOf(3);
        WriteOutputs(0x5A);
        usb.present = {1, 3};
        if (c.choice == Choice::Gone) usb.present.erase(1);
        usb.failSetup = c.choice == Choice::SetupFails;
        confirmation.ctrl = c.choice == Choice::Declined || c.choice == Choice::GoneWhileAsked;
        confirmation.otherwise = c.choice == Choice::GoneWhileAsked;
        confirmation.whileAsked = nullptr;
        if (c.choice == Choice::GoneWhileAsked) confirmation.whileAsked = [this] { usb.present.erase(1); };

        EXPECT_EQ(SelectUsbDevice(1), c.choice == Choice::Taken);
        usb.failSetup = false;
        EXPECT_EQ(GetHardwareType(), c.type);
        EXPECT_EQ(UsbDeviceNumberText(), c.number);
        EXPECT_EQ(GetSerialPortNumber(), c.inUse == InUse::SiosOnCom3 ? 3 : 0);
        EXPECT_EQ(WhereOutputsGo(), c.outputsGoTo);
        EXPECT_EQ(GetLastOutputs(), 0x5A);
    }
}

TEST_F(Usb, SearchUsbHardware)
{
    // Device 0 and the card: the device wins, the card is not looked for.
    usb.present = {0};
    hygro.Plug(true);
    EXPECT_EQ(SearchUsbHardware(), 0);
    EXPECT_EQ(GetHardwareType(), hwVavuvEvaUsb);
    EXPECT_TRUE(hygro.Calls().empty());

    // With a type set, only the card is looked for; the path stays.
    State().hardwareType = hwZelle;
    State().usbDevicePath = velmhard::UsbDevicePathOf(9);
    usb.log.clear();
    EXPECT_EQ(SearchUsbHardware(), 256);
    EXPECT_TRUE(usb.log.empty());
    EXPECT_EQ(State().usbDevicePath, velmhard::UsbDevicePathOf(9));
    EXPECT_EQ(GetHardwareType(), hwHygroUsb);
    EXPECT_EQ(hygro.Calls(), (std::vector<std::string>{"OpenDevice(0,EZUSB,0,0)", "GetDeviceError(0)",
                                                      "SetDeviceEnabled(0,1)"}));

    // Ctrl held and every find declined: -1, the path at 254.
    CloseHardware();
    usb.present = {2, 200};
    confirmation.ctrl = true;
    confirmation.otherwise = false;
    EXPECT_EQ(SearchUsbHardware(), -1);
    EXPECT_EQ(confirmation.captions,
              (std::vector<std::string>{"VavuvEVA-USB#2", "VavuvEVA-USB#200", "Hygro-Karte-USB"}));
    EXPECT_EQ(GetHardwareType(), hwNone);
    EXPECT_EQ(UsbDeviceNumberText(), "254");
}

TEST_F(Usb, SearchTakesTheNextDeviceWhenASetupFails)
{
    usb.present = {0, 3};
    usb.failSetup = true;
    hygro.Plug(true);
    EXPECT_EQ(SearchUsbHardware(), 256);  // both set-ups failed: the card
    EXPECT_EQ(usb.Events(Event::Request).size(), 2u);
    EXPECT_EQ(GetHardwareType(), hwHygroUsb);
}

TEST_F(Usb, HygroCardCalls)
{
    ASSERT_NE(hygro.Library(), nullptr);
    hygro.Plug(true);
    State().hardwareType = hwHygroUsb;
    hygro.SetReadBlock({0x99, 11, 22, 33, 44});
    for (std::int32_t c = 1; c <= 4; ++c) EXPECT_EQ(ReadAnalogIn(c), 11 * c);
    const std::vector<std::string> conversion{"GetDeviceError(0)", "I2C_WriteBlock(0,144,44 00,2)",
                                              "I2C_ReadBlock(0,144,5)", "GetDeviceError(0)"};
    auto calls = hygro.Calls();
    ASSERT_EQ(calls.size(), 16u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4), conversion);

    // A channel outside 1 to 4 reads nothing and gives 0.
    hygro.Reset();
    hygro.Plug(true);
    EXPECT_EQ(ReadAnalogIn(5), 0);
    EXPECT_EQ(ReadAnalogIn(0), 0);
    EXPECT_TRUE(hygro.Calls().empty());

    // An error before the conversion: -1 and no further call; after it: -1.
    hygro.ScriptErrors({3}, 0);
    EXPECT_EQ(ReadAnalogIn(1), -1);
    EXPECT_EQ(hygro.Calls(), (std::vector<std::string>{"GetDeviceError(0)"}));
    hygro.ScriptErrors({0, 7}, 0);
    EXPECT_EQ(ReadAnalogIn(1), -1);

    // The port byte: outputs written as they are, inputs the complement,
    // every input read writing the kept outputs again.
    hygro.Reset();
    hygro.SetPortByte(0x10F);
    WriteOutputs(0x1C3);
    EXPECT_EQ(ReadInputs(), 0xF0);
    EXPECT_EQ(hygro.Calls(), (std::vector<std::string>{"PB_ReadByte(0,195)", "PB_ReadByte(0,195)"}));
}

TEST_F(Usb, HygroCardPresentRepeatsTheStartUpOfTheTypeInUse)
{
    EXPECT_FALSE(HygroCardPresent());
    hygro.Plug(true);
    usb.present = {1};
    State().hardwareType = hwVavuvEvaUsb;
    EXPECT_TRUE(HygroCardPresent());
    EXPECT_EQ(usb.Events(Event::Request).size(), 1u);  // the set-up again

    EXPECT_TRUE(SelectHygroCard());
    EXPECT_EQ(GetHardwareType(), hwHygroUsb);
    hygro.Reset();
    hygro.Plug(true);
    EXPECT_TRUE(HygroCardPresent());
    EXPECT_EQ(hygro.Calls(), (std::vector<std::string>{"OpenDevice(0,EZUSB,0,0)", "GetDeviceError(0)",
                                                      "SetDeviceEnabled(0,1)"}));
}

TEST(UsbLibrary, MissingLibraryOrFunctionMeansNoCard)
{
    EXPECT_EQ(platform::LoadUsb8IoAdd("libusb8ioadd-not-there.so"), nullptr);
    EXPECT_EQ(platform::LoadUsb8IoAdd(testsupport::FakeHygroLibrary::PathWithoutI2cRead()), nullptr);
    EXPECT_NE(platform::LoadUsb8IoAdd(testsupport::FakeHygroLibrary::Path()), nullptr);

    // Without the library the layer runs, and the card is never there.
    platform::VirtualClock clock;
    testsupport::FakePortProvider ports(clock);
    velmhard::VelmHard hard(ports, clock);
    EXPECT_FALSE(hard.HygroCardPresent());
    EXPECT_FALSE(hard.SelectHygroCard());
    EXPECT_EQ(hard.SearchUsbHardware(), -1);
    hard.state.hardwareType = hwHygroUsb;
    EXPECT_EQ(hard.ReadAnalogIn(1), -1);
    EXPECT_EQ(hard.ReadInputs(), -1);
    hard.WriteOutputs(3);
    EXPECT_EQ(hard.GetLastOutputs(), 3);
}

TEST(UsbDriver, DevicePathsAndTheirNodes)
{
    EXPECT_EQ(platform::VavuvEvaNodePath("\\\\.\\VavuvEVAusb_0"), "/dev/VavuvEVAusb_0");
    EXPECT_EQ(platform::VavuvEvaNodePath("\\\\.\\VavuvEVAusb_254"), "/dev/VavuvEVAusb_254");
    EXPECT_EQ(platform::VavuvEvaNodePath("\\\\.\\VavuvEVAusb_"), std::nullopt);
    EXPECT_EQ(platform::VavuvEvaNodePath("\\\\.\\VavuvEVAusb_1/../x"), std::nullopt);
    EXPECT_EQ(platform::VavuvEvaNodePath("/dev/VavuvEVAusb_1"), std::nullopt);
    // No such node on a machine without the driver.
    EXPECT_EQ(platform::SystemVavuvEvaDriver().Open("\\\\.\\VavuvEVAusb_0"), nullptr);
}
