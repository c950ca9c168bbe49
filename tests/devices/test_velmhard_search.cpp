// The hardware search on the fake ports and the virtual clock: the USB scan,
// then the six probes on COM1 to COM20.
#include "support/velmhardfixture.h"

#include <gtest/gtest.h>

using testsupport::FakeLine;
using testsupport::LineEvent;
using testsupport::SimInterface;
using testsupport::SimKind;

namespace {

// Runs the whole hardware search, or single probes, against devices attached to fake ports and
// checks what is found, what was sent and how long it took. Put() attaches a device without
// opening its port, since opening is the search's own work. The line's log then tells the story of
// the probes in order: settings, line switches, bytes and replies. Scripted confirmation answers
// steer the search past devices it would otherwise accept.
class Search : public testsupport::VelmHardFixture {
protected:
    std::shared_ptr<SimInterface> Put(SimKind kind, const std::string& com = "COM3")
    {
        auto sim = std::make_shared<SimInterface>(kind);
        // Without a reply delay, the virtual time that passes comes from the probes' own pauses
        // and time-outs.
        sim->replyDelayNs = 0;
        line = &ports.Attach(com, sim);
        return sim;
    }
    // Each successful open logs its settings once, so this list shows which probes reached the
    // port and in what order.
    std::vector<std::uint32_t> Bauds() const
    {
        std::vector<std::uint32_t> out;
        for (const auto& e : line->Log())
            if (e.kind == LineEvent::Settings) out.push_back(e.value);
        return out;
    }
    // The kinds of the line's events from `from` on.
    std::vector<LineEvent::Kind> Kinds(std::size_t from) const
    {
        std::vector<LineEvent::Kind> out;
        for (std::size_t i = from; i < line->Log().size(); ++i) out.push_back(line->Log()[i].kind);
        return out;
    }

    // The eleven zero bytes and the command that follows them, the opening of five of the six
    // probes; the MBAD210's sends its command alone.
    static std::vector<std::uint8_t> Zeros(std::uint8_t command)
    {
        std::vector<std::uint8_t> v(11, 0);
        v.push_back(command);
        return v;
    }
    static std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts)
    {
        std::vector<std::uint8_t> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }
};

}  // namespace

TEST_F(Search, FindsEachInterfaceOnItsPort)
{
    // What each probe sends when nothing it accepts comes back. The family probe adds 211, its
    // RSBOX check, only after command 1 has led to no find. The last two are the same bytes at
    // different rates, 9600 for the cell and 19200 for the CAMFACE.
    const auto dl410 = Zeros(12), family = Join({Zeros(1), {211}}), cctl = Zeros(1), zelle = Zeros(13),
               cam = Zeros(13);
    struct Case {
        const char* name;
        SimKind kind;
        std::vector<std::uint32_t> listen;  // empty: the kind's own rate
        int ident, inputs;
        std::int32_t type;
        std::uint32_t baud;
        bool rts;
        std::vector<std::uint8_t> sent;  // every byte on COM3, the outputs command last
        std::vector<std::uint32_t> bauds;
    };
    // Each row's bytes are those of the failed probes, then the successful one, then the outputs
    // command. The DL410 and the cell are the same simulated kind: with inputs 15 the first probe
    // accepts it and RTS goes on, with inputs 0 it is found only by the fourth and RTS stays off.
    // A C-Control at 19200 is caught by the family probe, one at 9600 only by the probe after it.
    const Case cases[] = {
        {"DL410", SimKind::Zelle, {}, -1, 15, hwZelle, 9600, true, Join({dl410, {11, 0x0F}}), {9600}},
        {"SIOS", SimKind::Sios, {}, -1, 0, hwSios, 19200, false, Join({dl410, Zeros(1), {16, 0}}), {9600, 19200}},
        {"C-Control at 19200", SimKind::CControl, {19200}, -1, 0, hwCControl, 19200, false,
         Join({dl410, Zeros(1), {16, 0}}), {9600, 19200}},
        {"C-Control at 9600", SimKind::CControl, {}, -1, 0, hwCControl, 9600, false,
         Join({dl410, family, cctl, {16, 0}}), {9600, 19200, 9600}},
        {"VavuvEVA", SimKind::VavuvEva, {}, -1, 0, hwVavuvEva, 19200, false, Join({dl410, Zeros(1), {81, 0}}),
         {9600, 19200}},
        {"RSBOX", SimKind::RsBox, {}, -1, 5, hwRsBox, 19200, false, Join({dl410, family, {81, 0}}), {9600, 19200}},
        {"cell", SimKind::Zelle, {}, -1, 0, hwZelle, 9600, false, Join({dl410, family, cctl, zelle, {11, 0x0F}}),
         {9600, 19200, 9600, 9600}},
        {"CAMFACE", SimKind::Camface, {}, -1, 0, hwCamface, 19200, false,
         Join({dl410, family, cctl, zelle, cam, {72, 0}}), {9600, 19200, 9600, 9600, 19200}},
        {"MBAD210", SimKind::Mbad210, {}, -1, 0, hwMbad210, 38400, true,
         Join({dl410, family, cctl, zelle, cam, {1}, {64, 0}}), {9600, 19200, 9600, 9600, 19200, 38400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The search of the row before left COM3 open, and a new device is about to take that
        // name.
        CloseHardware();
        auto sim = Put(c.kind);
        sim->bauds = c.listen;
        sim->identReply = c.ident;
        sim->inputs = c.inputs;
        EXPECT_EQ(SearchHardware(), c.type);
        EXPECT_EQ(GetHardwareType(), c.type);
        EXPECT_EQ(GetSerialPortNumber(), 3);
        EXPECT_EQ(line->Settings().baud, c.baud);
        EXPECT_EQ(line->Rts(), c.rts);
        EXPECT_TRUE(line->Dtr());
        EXPECT_EQ(line->SentBytes(), c.sent);
        EXPECT_EQ(Bauds(), c.bauds);
        EXPECT_EQ(GetLastOutputs(), 0);
        // All outputs off is 0Fh for the DL410, whose low half is sent as ones.
        EXPECT_EQ(sim->outputs, c.type == hwZelle ? 0x0F : 0);
    }
}

TEST_F(Search, ProbesWaitAsTheyShould)
{
    // The MBAD210's DTR pulse: off, 100 ms, on, then the command; RTS on
    // before the outputs when nobody was asked.
    Put(SimKind::Mbad210);
    ASSERT_TRUE(velmhard::Hardware().ProbeMbad210(3));
    const auto& log = line->Log();
    // Finds the moment DTR goes off; the events after it are checked by their distance from there.
    std::size_t off = 0;
    while (off < log.size() && !(log[off].kind == LineEvent::Dtr && log[off].value == 0)) ++off;
    ASSERT_LT(off + 2, log.size());
    EXPECT_EQ(log[off + 1].kind, LineEvent::Dtr);
    EXPECT_EQ(log[off + 1].timeNs - log[off].timeNs, 100'000'000u);
    EXPECT_EQ(log[off + 2].kind, LineEvent::Sent);
    // The reply, RTS on, then the two bytes of the outputs command, 64 and 0.
    EXPECT_EQ(Kinds(off + 3), (std::vector<LineEvent::Kind>{LineEvent::Received, LineEvent::Rts, LineEvent::Sent,
                                                           LineEvent::Sent}));

    // The zero bytes: eleven, 2 ms apart, then 10 ms before the command.
    Put(SimKind::Sios);
    const auto t0 = clock.NowNs();
    ASSERT_TRUE(velmhard::Hardware().ProbeVavuvEvaFamily(3));
    std::vector<std::uint64_t> sends;
    for (const auto& e : line->Log())
        if (e.kind == LineEvent::Sent) sends.push_back(e.timeNs - t0);
    // Eleven zeros, command 1 and the two bytes of the outputs command.
    ASSERT_EQ(sends.size(), 14u);
    EXPECT_EQ(sends[10], 20'000'000u);
    // The eleventh zero goes out at 10 * 2 = 20 ms; its own 2 ms pause and the 10 ms wait put the
    // command at 32 ms.
    EXPECT_EQ(sends[11], 32'000'000u);
}

TEST_F(Search, EachProbeByNameAsksWithItsOwnCaption)
{
    using ProbeFn = bool (velmhard::VelmHard::*)(std::int32_t);
    struct Case {
        ProbeFn probe;
        SimKind kind;
        const char* caption;
        std::int32_t type;
        std::uint32_t baud;
    };
    const Case cases[] = {
        {&velmhard::VelmHard::ProbeDl410, SimKind::Zelle, "DL410 (Zelle) an COM3", hwZelle, 9600},
        {&velmhard::VelmHard::ProbeVavuvEvaFamily, SimKind::Sios, "SIOS an COM3", hwSios, 19200},
        {&velmhard::VelmHard::ProbeCControl, SimKind::CControl, "CCONTROL an COM3", hwCControl, 9600},
        {&velmhard::VelmHard::ProbeZelle, SimKind::Zelle, "Zelle an COM3", hwZelle, 9600},
        {&velmhard::VelmHard::ProbeCamface, SimKind::Camface, "CAMFACE an COM3", hwCamface, 19200},
        {&velmhard::VelmHard::ProbeMbad210, SimKind::Mbad210, "MBAD210 an COM3", hwMbad210, 38400},
    };
    confirmation.ctrl = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        CloseHardware();
        confirmation.captions.clear();
        // The cell answers command 12 with its inputs in the high half: F0h.
        Put(c.kind)->inputs = 15;
        ASSERT_TRUE((velmhard::Hardware().*c.probe)(3));
        EXPECT_EQ(confirmation.captions, (std::vector<std::string>{c.caption}));
        EXPECT_EQ(GetHardwareType(), c.type);
        EXPECT_EQ(line->Settings().baud, c.baud);
    }
}

TEST_F(Search, NothingOnTwentySilentPorts)
{
    for (int n = 1; n <= 20; ++n) ports.Attach("COM" + std::to_string(n));
    // A plain probe takes 11 * 2 ms for the zeros, 10 ms of waiting, 2 ms for the command and the
    // 210 ms time-out, together 244. The RSBOX check adds 2 + 210, which makes 456, and the
    // MBAD210 needs 100 + 2 + 210 = 312.
    const auto t0 = clock.NowNs();
    EXPECT_EQ(SearchHardware(), hwNone);
    // Per port 244 ms for four probes, 456 for the family with its RSBOX check, 312 for the MBAD210.
    EXPECT_EQ(clock.NowNs() - t0, 20 * std::uint64_t{1744} * 1000000u);
    EXPECT_EQ(GetHardwareType(), hwNone);
    // The last port tried stays open after an unsuccessful search; the earlier ones were closed by
    // the opens that followed.
    EXPECT_EQ(GetSerialPortNumber(), 20);
    EXPECT_TRUE(ports.Line("COM20")->open);
    EXPECT_FALSE(ports.Line("COM19")->open);
    EXPECT_EQ(UsbDeviceNumberText(), "254");
}

TEST_F(Search, PortsThatDoNotExistCostNothing)
{
    const auto t0 = clock.NowNs();
    EXPECT_EQ(SearchHardware(), hwNone);
    EXPECT_EQ(clock.NowNs(), t0);
    // Twenty ports times six probes; the RSBOX check shares the family probe's port and opens none
    // of its own. A failed open ends a probe before it sends or waits.
    EXPECT_EQ(ports.OpenAttempts().size(), 120u);
    EXPECT_EQ(ports.OpenAttempts().front(), "COM1");
    EXPECT_EQ(ports.OpenAttempts().back(), "COM20");
    EXPECT_EQ(GetSerialPortNumber(), 0);
}

TEST_F(Search, CtrlYesSwitchesRtsAfterTheOutputs)
{
    auto cell = Put(SimKind::Zelle);
    cell->inputs = 15;
    confirmation.ctrl = true;
    ASSERT_EQ(SearchHardware(), hwZelle);
    EXPECT_EQ(confirmation.captions, (std::vector<std::string>{"DL410 (Zelle) an COM3"}));
    // The literal is split because a hex escape takes in all hex digits after it, and the "be"
    // that follows would count as such.
    EXPECT_EQ(confirmation.texts, (std::vector<std::string>{"\xDC" "bernehmen?"}));
    const auto& log = line->Log();
    ASSERT_GE(log.size(), 3u);
    // When the user was asked, RTS follows the two output bytes; the MBAD210 probe above, with no
    // question, switches it before them.
    EXPECT_EQ(Kinds(log.size() - 3), (std::vector<LineEvent::Kind>{LineEvent::Sent, LineEvent::Sent, LineEvent::Rts}));
    EXPECT_TRUE(line->Rts());
}

TEST_F(Search, CtrlNoLeadsToTheRsBoxCheckOnTheSamePort)
{
    // Answers 10 to command 1 (a SIOS, it seems) and 5 to 211.
    auto box = Put(SimKind::VavuvEva);
    // The first answer refuses the SIOS that the 10 suggests, the second accepts the RSBOX that
    // the 5 suggests. The refusal must not end the family probe, or 211 would never be sent.
    box->identReply = 10;
    box->inputs = 5;
    confirmation.ctrl = true;
    confirmation.answers = {false, true};
    EXPECT_EQ(SearchHardware(), hwRsBox);
    EXPECT_EQ(confirmation.captions, (std::vector<std::string>{"SIOS an COM3", "RSBOX an COM3"}));
    EXPECT_EQ(GetSerialPortNumber(), 3);
    EXPECT_EQ(box->outputs, 0);
}

TEST_F(Search, CtrlNoToEverythingRunsEveryProbe)
{
    auto sios = Put(SimKind::Sios);
    usb.present = {4};
    hygro.Plug(true);
    confirmation.ctrl = true;
    // The reply to every question, as no list of answers is given here.
    confirmation.otherwise = false;
    EXPECT_EQ(SearchHardware(), hwNone);
    EXPECT_EQ(confirmation.captions, (std::vector<std::string>{"VavuvEVA-USB#4", "Hygro-Karte-USB", "SIOS an COM3"}));
    // A refused device does not cut the search short: all six probes still try all twenty ports.
    EXPECT_EQ(ports.OpenAttempts().size(), 120u);
    EXPECT_EQ(sios->outputs, -1);  // nothing taken, nothing written
}

TEST_F(Search, UsbComesFirst)
{
    usb.present = {0};
    hygro.Plug(true);
    Put(SimKind::Sios);
    EXPECT_EQ(SearchHardware(), hwVavuvEvaUsb);
    // Device number 0 is a valid find and must not be taken for none.
    EXPECT_EQ(UsbDeviceNumberText(), "0");
    EXPECT_TRUE(ports.OpenAttempts().empty());
    EXPECT_TRUE(hygro.Calls().empty());

    // A repeated search finds the device in use again.
    EXPECT_EQ(SearchHardware(), hwVavuvEvaUsb);

    usb.present.clear();
    // With the first USB device gone, the Hygro card is next and still comes before any serial
    // port.
    EXPECT_EQ(SearchHardware(), hwHygroUsb);
    EXPECT_TRUE(ports.OpenAttempts().empty());
}

TEST_F(Search, FailedSetupIsNoFind)
{
    usb.present = {0};
    // The device is present but cannot be set up, so the search has to go on to the serial ports
    // as if it were absent.
    usb.failSetup = true;
    Put(SimKind::Camface);
    EXPECT_EQ(SearchHardware(), hwCamface);
    EXPECT_EQ(GetSerialPortNumber(), 3);
}
