// The window's hardware choice: the search behind "Hardware &suchen" with the
// meters, axis ranges and volt divisor it sets and the status texts, and the
// status bar's menu of USB devices.
#include "measure/controls/Counter.h"
#include "measure/controls/DefAmm.h"
#include "measure/controls/DefDiagram.h"
#include "measure/velmora.h"
#include "measure/velmora_hardware.h"
#include "platform/qt/rxswitch.h"
#include "support/qtapp.h"
#include "support/velmhardfixture.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using testsupport::SimInterface;
using testsupport::SimKind;

namespace {

// Runs the window's search and USB menu against simulated ports, USB devices and card. The fixture
// lends the form two diagrams of its own so that the axis ranges set by a search can be read back,
// and takes over the confirmation so that a test can grant or refuse a choice.
class HardwareChoice : public testsupport::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The window put its own confirmation in place; the tests script theirs.
        windowConfirmation = platform::SetProcessConfirmation(&confirmation);
        yt = std::make_unique<TDefDiagram>();
        xy = std::make_unique<TDefDiagram>();
        // The form gets plain pointers; `yt` and `xy` keep ownership and, as members, outlive
        // TearDown.
        form->YTDiagram = yt.get();
        form->xydiagram = xy.get();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the window's own confirmation is put back before
        // the base cleans up.
        platform::SetProcessConfirmation(windowConfirmation);
        WindowFixture::TearDown();
    }

    std::shared_ptr<SimInterface> Put(SimKind kind, const std::string& com = "COM3")
    {
        auto sim = std::make_shared<SimInterface>(kind);
        sim->replyDelayNs = 0;
        line = &ports.Attach(com, sim);
        return sim;
    }
    TDefAnal* Meter(int i) const
    {
        TDefAnal* meters[] = {form->Anal1, form->Anal2, form->Anal3, form->Anal4};
        return meters[i];
    }
    std::vector<std::string> MenuItems()
    {
        std::vector<std::string> items;
        for (QAction* a : form->PopupMenu3->actions()) items.push_back(a->text().toStdString());
        return items;
    }
    std::string Status() const { return form->SimpleText().toStdString(); }

    // The device in use before a status-bar choice, taken as the user takes it.
    enum class InUse { Simulation, Usb3, SiosOnCom3 };
    // Brings the window to a known state whatever the round before left: the hardware is closed
    // and the USB devices and the card are gone before the device is taken through the window's
    // own button or menu. That way the status text is the one such a choice really leaves, which
    // later failures have to preserve.
    void Use(InUse device)
    {
        CloseHardware();
        usb.present.clear();
        hygro.Plug(false);
        if (device == InUse::Simulation) form->NoHard->click();
        if (device == InUse::Usb3) {
            // Device 3 must be present before Item(3) opens the menu, as the items are made at
            // that moment.
            usb.present = {3};
            Item(3)->trigger();
        }
        if (device == InUse::SiosOnCom3) {
            Put(SimKind::Sios);
            form->HardFind->click();
        }
    }
    // The menu opened afresh, and its item of VavuvEVA-USB d.
    QAction* Item(std::int32_t d)
    {
        // The list is built when the menu is about to show, so emitting the signal by hand is
        // enough to bring it up to date.
        form->PopupMenu3->aboutToShow();
        for (QAction* a : form->PopupMenu3->actions())
            if (a->data() == QVariant(d)) return a;
        ADD_FAILURE() << "no item of device " << d;
        // An empty action, owned by the menu, lets the caller trigger the result without a null
        // check; the failure is already recorded.
        return new QAction(form->PopupMenu3);
    }

    std::unique_ptr<TDefDiagram> yt, xy;
    platform::DeviceConfirmation* windowConfirmation = nullptr;
};

}  // namespace

TEST_F(HardwareChoice, CellOnCom3SetsTheTwoAndAHalfVoltRange)
{
    auto cell = Put(SimKind::Zelle);
    cell->inputs = 15;
    // Switches 0 and 2 are bits 0 and 2 of the output pattern: 1 + 4 = 5.
    form->Switches[0]->SetStateOn(true);
    form->Switches[2]->SetStateOn(true);
    form->HardFind->click();

    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Meter(i)->Scale(), "0;0,5;1;1,5;2;2,5") << i;
        EXPECT_EQ(Meter(i)->Max(), 255) << i;
    }
    EXPECT_EQ(yt->Ymax(), 2.5);
    EXPECT_EQ(xy->Ymax(), 2.5);
    EXPECT_EQ(xy->Xmax(), 2.5);
    // Counts per volt are the full 255 counts over the 2.5 V range: 255 / 2.5 = 102.
    EXPECT_EQ(CountsPerVolt, 102.0);
    EXPECT_EQ(Status(), "Hardware: Zelle/DL410 an Com 3.");
    // The switches' pattern 5 reaches the cell after the search's 0.
    EXPECT_EQ(cell->outputs, 5 * 16 + 15);
    // The byte sent to the cell holds the pattern in its upper four bits with the lower four set,
    // 5 * 16 + 15 = 95, whereas the last outputs and the counter show the plain 5.
    EXPECT_EQ(GetLastOutputs(), 5);
    EXPECT_EQ(form->Counterout->Value(), "5");

    // A second search resets before it searches: nothing of the cell survives.
    CloseHardware();
    // A port attached without a device stays silent, so the search has to go on to COM4.
    ports.Attach("COM3");  // the cell is gone
    Put(SimKind::Sios, "COM4");
    form->HardFind->click();
    EXPECT_EQ(Status(), "Hardware: SIOS an Com 4.");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Meter(i)->Scale(), "0;1;2;3;4;5") << i;
    EXPECT_EQ(yt->Ymax(), 5.0);
    EXPECT_EQ(xy->Xmax(), 5.0);
    EXPECT_EQ(CountsPerVolt, 51.0);
}

TEST_F(HardwareChoice, Mbad210OnCom2SetsTenVoltsOnAAndB)
{
    Put(SimKind::Mbad210, "COM2");
    form->HardFind->click();
    for (int i = 0; i < 4; ++i) {
        // Only the first two meters change to 10 V and 1024 counts; the other two keep the
        // five-volt scale with 255.
        EXPECT_EQ(Meter(i)->Scale(), i < 2 ? "0;2;4;6;8;10" : "0;1;2;3;4;5") << i;
        EXPECT_EQ(Meter(i)->Max(), i < 2 ? 1024 : 255) << i;
    }
    EXPECT_EQ(yt->Ymax(), 10.0);
    EXPECT_EQ(xy->Ymax(), 10.0);
    EXPECT_EQ(xy->Xmax(), 10.0);
    // 102.3 is 1023 / 10, one count less than the meters' maximum of 1024.
    EXPECT_EQ(CountsPerVolt, 102.3);
    EXPECT_EQ(Status(), "Hardware: MBAD210 an Com 2.");
}

TEST_F(HardwareChoice, StatusTextOfEachDeviceFound)
{
    struct Case {
        SimKind kind;
        int ident, inputs;
        const char* text;
    };
    const Case cases[] = {
        {SimKind::VavuvEva, -1, 0, "Hardware: VavuvEva an Com 3."},
        {SimKind::Sios, -1, 0, "Hardware: SIOS an Com 3."},
        {SimKind::Camface, -1, 0, "Hardware: Camface an Com 3."},
        {SimKind::CControl, -1, 0, "Hardware: C-Control an Com3."},
        {SimKind::RsBox, -1, 5, "Hardware: RSBOX an Com 3."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CloseHardware();
        auto sim = Put(c.kind);
        sim->identReply = c.ident;
        sim->inputs = c.inputs;
        form->HardFind->click();
        // The comparison is exact, down to the C-Control text, which has no blank between Com and
        // 3.
        EXPECT_EQ(Status(), c.text);
        EXPECT_EQ(CountsPerVolt, 51.0);
    }

    CloseHardware();
    // From here on there is one thing to find at a time: USB device 1, then the card, then
    // nothing, which ends in the simulation.
    ports.Attach("COM3");  // silent
    usb.present = {1};
    form->HardFind->click();
    EXPECT_EQ(Status(), "Hardware: VavuvEva USB#1");
    usb.present.clear();
    hygro.Plug(true);
    form->HardFind->click();
    EXPECT_EQ(Status(), "Hardware: Hygro-Karte USB.");
    hygro.Plug(false);
    ports.Attach("COM3");
    form->HardFind->click();
    EXPECT_EQ(Status(), "Hardware: Keine, Simulation");
}

TEST_F(HardwareChoice, MenuListsThePresentDevicesAfreshEachTime)
{
    usb.present = {1, 3};
    form->PopupMenu3->aboutToShow();
    EXPECT_EQ(MenuItems(), (std::vector<std::string>{"VavuvEVA #1", "VavuvEVA #3"}));
    // Of the numbers added, 100 gets an item and 101 does not; the card comes last.
    usb.present = {1, 3, 100, 101};
    hygro.Plug(true);
    form->PopupMenu3->aboutToShow();
    EXPECT_EQ(MenuItems(), (std::vector<std::string>{"VavuvEVA #1", "VavuvEVA #3", "VavuvEVA #100", "Hygro-Karte USB"}));

    form->PopupMenu3->actions()[1]->trigger();
    EXPECT_EQ(Status(), " VavuvEVA-USB#3 gew\xC3\xA4hlt.");
    EXPECT_EQ(GetHardwareType(), hwVavuvEvaUsb);
    EXPECT_EQ(UsbDeviceNumberText(), "3");

    form->PopupMenu3->actions()[3]->trigger();
    EXPECT_EQ(Status(), " Hygro-Karte USB gew\xC3\xA4hlt.");
    EXPECT_EQ(GetHardwareType(), hwHygroUsb);

    usb.present.clear();
    hygro.Plug(false);
    form->PopupMenu3->aboutToShow();
    EXPECT_TRUE(MenuItems().empty());
}

TEST_F(HardwareChoice, MenuChoiceThatFails)
{
    // The device went since the menu opened; no card either.
    usb.present = {2};
    form->PopupMenu3->aboutToShow();
    usb.present.clear();
    // A text of the test's own shows that the failed choice writes a new status and does not
    // merely leave the old one.
    form->SetSimpleText("vorher");
    form->PopupMenu3->actions()[0]->trigger();
    EXPECT_EQ(Status(), " Keine Hygro-Karte USB: Simulation");

    // A declined choice while a cell stays in use leaves its status text.
    auto cell = Put(SimKind::Zelle);
    cell->inputs = 15;
    form->HardFind->click();
    ASSERT_EQ(GetHardwareType(), hwZelle);
    usb.present = {2};
    form->PopupMenu3->aboutToShow();
    // With these two flags the scripted confirmation refuses; it also records the caption it was
    // asked under, which is checked below.
    confirmation.ctrl = true;
    confirmation.otherwise = false;
    form->PopupMenu3->actions()[0]->trigger();
    EXPECT_EQ(confirmation.captions, (std::vector<std::string>{"VavuvEVA-USB#2"}));
    EXPECT_EQ(GetHardwareType(), hwZelle);
    EXPECT_EQ(Status(), "Hardware: Zelle/DL410 an Com 3.");

    // Taken after a Yes: the cell's scales and divisor stay.
    confirmation.otherwise = true;
    form->PopupMenu3->actions()[0]->trigger();
    EXPECT_EQ(Status(), " VavuvEVA-USB#2 gew\xC3\xA4hlt.");
    EXPECT_EQ(Meter(0)->Scale(), "0;0,5;1;1,5;2;2,5");
    EXPECT_EQ(CountsPerVolt, 102.0);
    EXPECT_EQ(yt->Ymax(), 2.5);
}

TEST_F(HardwareChoice, WithoutRecorderDiagramsTheSearchStillRuns)
{
    // A search must also work with no diagrams to set: the axis ranges are skipped, but the
    // divisor and the status text are still set.
    form->YTDiagram = nullptr;
    form->xydiagram = nullptr;
    Put(SimKind::Mbad210, "COM2");
    form->HardFind->click();
    EXPECT_EQ(CountsPerVolt, 102.3);
    EXPECT_EQ(Status(), "Hardware: MBAD210 an Com 2.");
}

// Crosses three devices in use with four outcomes of choosing device 1, twelve rows in all. A
// choice that fails must leave type, output target and status as they were; from the simulation it
// ends in the message that there is no card either.
TEST_F(HardwareChoice, AChoiceThatFailsLeavesTheDeviceInUseWithItsText)
{
    enum class Choice { Gone, Declined, SetupFails, Taken };
    struct Case {
        InUse inUse;
        Choice choice;  // of device 1, present when the menu opened
        std::int32_t type;
        const char* outputsGoTo;
        const char* status;
    };
    const char* const usb1 = " VavuvEVA-USB#1 gew\xC3\xA4hlt.";
    const char* const usb3 = " VavuvEVA-USB#3 gew\xC3\xA4hlt.";
    const char* const nothing = " Keine Hygro-Karte USB: Simulation";
    const char* const sios = "Hardware: SIOS an Com 3.";
    const Case cases[] = {
        {InUse::Simulation, Choice::Gone, hwNone, "", nothing},
        {InUse::Simulation, Choice::Declined, hwNone, "", nothing},
        {InUse::Simulation, Choice::SetupFails, hwNone, "", nothing},
        {InUse::Simulation, Choice::Taken, hwVavuvEvaUsb, "USB#1", usb1},
        {InUse::Usb3, Choice::Gone, hwVavuvEvaUsb, "USB#3", usb3},
        {InUse::Usb3, Choice::Declined, hwVavuvEvaUsb, "USB#3", usb3},
        {InUse::Usb3, Choice::SetupFails, hwVavuvEvaUsb, "USB#3", usb3},
        {InUse::Usb3, Choice::Taken, hwVavuvEvaUsb, "USB#1", usb1},
        {InUse::SiosOnCom3, Choice::Gone, hwSios, "COM3", sios},
        {InUse::SiosOnCom3, Choice::Declined, hwSios, "COM3", sios},
        {InUse::SiosOnCom3, Choice::SetupFails, hwSios, "COM3", sios},
        {InUse::SiosOnCom3, Choice::Taken, hwVavuvEvaUsb, "USB#1", usb1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "in use " << int(c.inUse) << ", choice " << int(c.choice));
        Use(c.inUse);
        // Device 3 has to stay present along with 1, or the rows with device 3 in use would also
        // lose the device they should keep.
        usb.present.insert({1, 3});
        // The item is fetched while device 1 is present; its removal or failing set-up is brought
        // about afterwards, so that neither the menu nor the set-up of the device in use is
        // affected.
        QAction* item = Item(1);
        if (c.choice == Choice::Gone) usb.present.erase(1);
        usb.failSetup = c.choice == Choice::SetupFails;
        confirmation.ctrl = c.choice == Choice::Declined;
        confirmation.otherwise = false;
        item->trigger();
        usb.failSetup = false;
        confirmation.ctrl = false;

        EXPECT_EQ(GetHardwareType(), c.type);
        EXPECT_EQ(Status(), c.status);
        // The port number stays 3 even in the row where device 1 takes over from the SIOS and the
        // outputs go to USB#1.
        EXPECT_EQ(GetSerialPortNumber(), c.inUse == InUse::SiosOnCom3 ? 3 : 0);
        EXPECT_EQ(WhereOutputsGo(), c.outputsGoTo);
    }
}

// Opening the menu can change the device in use without a choice. With the card plugged in and a
// failing set-up, device 3 is lost to the simulation; without the card the set-up is not repeated
// and device 3 stays, and a SIOS on a serial port is not touched.
TEST_F(HardwareChoice, OpeningTheMenuAfterTheDeviceInUseFailsItsSetUpShowsSimulation)
{
    struct Case {
        InUse inUse;
        bool card;  // the check of the card repeats the set-up of the device in use
        bool setupFails;
        std::int32_t type;
        const char* outputsGoTo;
        const char* status;
    };
    const char* const usb3 = " VavuvEVA-USB#3 gew\xC3\xA4hlt.";
    const char* const sios = "Hardware: SIOS an Com 3.";
    const Case cases[] = {
        {InUse::Usb3, true, true, hwNone, "", "Hardware: Keine, Simulation"},
        {InUse::Usb3, true, false, hwVavuvEvaUsb, "USB#3", usb3},
        {InUse::Usb3, false, true, hwVavuvEvaUsb, "USB#3", usb3},
        {InUse::SiosOnCom3, true, true, hwSios, "COM3", sios},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "in use " << int(c.inUse) << ", card " << c.card << ", set-up fails "
                                        << c.setupFails);
        Use(c.inUse);
        hygro.Plug(c.card);
        // Set after Use, which needs a working set-up to take device 3, and cleared before the
        // next round does the same.
        usb.failSetup = c.setupFails;
        form->PopupMenu3->aboutToShow();
        usb.failSetup = false;

        EXPECT_EQ(GetHardwareType(), c.type);
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(WhereOutputsGo(), c.outputsGoTo);
        EXPECT_EQ(MenuItems().back(), c.card ? "Hygro-Karte USB" : "VavuvEVA #3");
    }
}

TEST_F(HardwareChoice, MenuItemsCarryTheirDeviceNumbers)
{
    usb.present = {1, 3, 100};
    hygro.Plug(true);
    form->PopupMenu3->aboutToShow();
    const QList<QAction*> items = form->PopupMenu3->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->data(), QVariant(1));
    EXPECT_EQ(items[1]->data(), QVariant(3));
    EXPECT_EQ(items[2]->data(), QVariant(100));
    EXPECT_FALSE(items[3]->data().isValid());  // the card's

    // The choice follows the number the item carries, whatever its caption says.
    items[1]->setText("VavuvEVA #1");
    items[1]->trigger();
    EXPECT_EQ(Status(), " VavuvEVA-USB#3 gew\xC3\xA4hlt.");
    EXPECT_EQ(WhereOutputsGo(), "USB#3");
}
