// The measurement window headless: start-up, the end of the run once the
// window has closed, the input/output poll with its output mirror, the
// switches, the fall-back to simulation, pastes into the text boxes, and the
// recorders' bottom bars at the window's first size.
#include "measure/controls/AMAdvLed.h"
#include "measure/controls/Counter.h"
#include "measure/controls/DefAmm.h"
#include "measure/controls/DefDiagram.h"
#include "measure/velmora.h"
#include "measure/velmora_bit.h"
#include "measure/velmora_xy.h"
#include "measure/velmora_yt.h"
#include "platform/qt/rxswitch.h"
#include "platform/qt/textbox.h"
#include "platform/qt/vclapp.h"
#include "support/qtapp.h"
#include "support/runend.h"
#include "support/textinput.h"
#include "support/velmhardfixture.h"
#include "support/windowfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

using testsupport::SimInterface;
using testsupport::SimKind;

namespace {

// The helpers read what the widgets show and what went down the line, not the program's own state,
// so that a test can set one against the other, such as the switches against `GetLastOutputs`.
class Window : public testsupport::WindowFixture {
protected:

    // `i` counts from 0 to 3 and is not checked, while `ReadAnalogIn` counts channels from 1:
    // `Meter(c)` belongs to `ReadAnalogIn(c + 1)`.
    std::int32_t Meter(int i) const
    {
        const TDefAnal* meters[] = {form->Anal1, form->Anal2, form->Anal3, form->Anal4};
        return meters[i]->Value();
    }
    int LedPattern() const
    {
        // Each LED's Tag is its bit value, so the order of `Leds` does not matter. With every LED
        // on but the one tagged 128, the result is 127.
        int bits = 0;
        for (const TAMAdvLed* led : form->Leds)
            if (led->LedOn()) bits |= led->Tag;
        return bits;
    }
    int SwitchPattern() const
    {
        // Tags are bit values here too: RxSwitch1 alone gives 1, and with RxSwitch4 (8) also on
        // the sum is 9.
        int bits = 0;
        for (const TRxSwitch* sw : form->Switches)
            if (sw->StateOn()) bits |= sw->Tag;
        return bits;
    }
    // The output bytes the SIOS received (each after its command 16).
    std::vector<int> OutputWrites() const
    {
        std::vector<int> writes;
        const auto sent = line->SentBytes();
        // The inner `++i` steps over the value, so that a value of 16 is not taken for the next
        // command: 16 16 16 48 gives 16 and 48, not 16, 16 and 48. The bound drops a command 16 at
        // the very end that has no value after it.
        for (std::size_t i = 0; i + 1 < sent.size(); ++i)
            if (sent[i] == 16) writes.push_back(sent[++i]);
        return writes;
    }

};

// The width a closed combo box needs to show item `index` whole: its text,
// the swatch of an entry that has one, and the style's frame and arrow.
int WidthFor(const QComboBox& box, int index)
{
    // `initFrom` copies only what all widgets have, such as state and font metrics; the fields
    // special to a combo box are filled in by hand, as the style reckons with them.
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.frame = box.hasFrame();
    option.iconSize = box.iconSize();
    const QFontMetrics metrics = box.fontMetrics();
    QSize contents(metrics.horizontalAdvance(box.itemText(index)), metrics.height());
    if (!box.itemIcon(index).isNull()) contents.rwidth() += box.iconSize().width() + 4;
    // The style adds its frame and arrow to the bare contents, which makes the result comparable
    // with the box's whole `width()`.
    return box.style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, &box).width();
}

}  // namespace

TEST_F(Window, EveryChoiceInTheRecordersBottomBarsReadsWholeAtTheFirstSize)
{
    // The window must be up before anything is measured: children of a window not shown report
    // `isVisible()` false, and the overlap check below would then have nothing to compare.
    form->show();
    struct Bar {
        QWidget* page;
        QWidget* bar;
    };
    const Bar bars[] = {
        {form->TabSheet3, form->YtPage->YTBar},
        {form->TabSheet4, form->XYPage->xypanel},
        {form->TabSheet5, form->BitPage->Panel12},
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.bar->objectName().toStdString());
        // Only the active page's children count as visible, so each page is brought to the front,
        // and pending layout events are run, before its bar is measured.
        form->SetActivePage(b.page);
        QApplication::processEvents();
        const QList<QComboBox*> boxes = b.bar->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly);
        // Guards against a pass on nothing: were the boxes moved into another panel, the
        // direct-children search would find none and the loop would check nothing.
        EXPECT_GE(boxes.size(), 3);
        for (const QComboBox* box : boxes) {
            // Keeps the index, not the width, so that a failure can name the entry that does not
            // fit. Entry 0 is the starting candidate, hence the loop from 1.
            int widest = 0;
            for (int i = 1; i < box->count(); ++i)
                if (WidthFor(*box, i) > WidthFor(*box, widest)) widest = i;
            EXPECT_LE(WidthFor(*box, widest), box->width())
                << box->objectName().toStdString() << ": " << box->itemText(widest).toStdString();
        }

        // Each control whole inside the bar and none on another.
        std::vector<QWidget*> shown;
        // Hidden children are left out, since they may lie over others without harm.
        for (QWidget* w : b.bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible()) shown.push_back(w);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const QRect at = shown[i]->geometry();
            EXPECT_TRUE(b.bar->contentsRect().contains(at)) << shown[i]->objectName().toStdString();
            // Starting at `i + 1` compares each pair once and no control with itself. Controls
            // that merely touch pass: `intersects` needs a shared pixel.
            for (std::size_t k = i + 1; k < shown.size(); ++k)
                EXPECT_FALSE(at.intersects(shown[k]->geometry()))
                    << shown[i]->objectName().toStdString() << " " << shown[k]->objectName().toStdString();
        }
    }
    // The X-Y values keep room for a 10 V range's highest reading.
    for (const QLabel* value : {form->XYPage->LabelX, form->XYPage->LabelY})
        EXPECT_GE(value->width(), value->fontMetrics().horizontalAdvance("10,00"));
}

TEST_F(Window, StartsOnTheInputOutputPageWithAnEmptyStatusBar)
{
    // A window of its own shows the timer as the constructor leaves it, whatever the fixture did
    // to the timer of `form`.
    std::unique_ptr<TForm1> fresh = std::make_unique<TForm1>();
    EXPECT_EQ(fresh->windowTitle().toStdString(), "VelmoraDavadiziru");
    EXPECT_TRUE(fresh->Timer1->isActive());
    EXPECT_EQ(fresh->Timer1->interval(), 10);
    fresh.reset();

    const char* captions[] = {"Velmora", "Ein-/Ausgänge", "TY-Schreiber", "XY-Schreiber", "Bit-Schreiber", "Programm"};
    ASSERT_EQ(form->PageControl1->count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(form->PageControl1->tabText(i).toStdString(), captions[i]);
        EXPECT_EQ(form->PageControl1->widget(i)->objectName().toStdString(), "TabSheet" + std::to_string(i + 1));
    }
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet2);
    EXPECT_TRUE(form->SimpleText().isEmpty());
    EXPECT_EQ(form->Counterin->Value(), "0");
    EXPECT_EQ(form->Counterout->Value(), "0");
    EXPECT_EQ(form->NoHard->text().toStdString(), "Hardware &ignorieren");
    EXPECT_EQ(form->HardFind->text().toStdString(), "Hardware &suchen");

    for (const char* name : {"Anal1", "Anal4", "AMAdvLed2", "AMAdvLed9", "Counterin", "Counterout", "RxSwitch1",
                             "RxSwitch8", "PIN", "Pout", "Panel10", "Panel3", "StatusBar1", "RxLabel1", "RxLabel2"})
        EXPECT_NE(form->findChild<QWidget*>(name), nullptr) << name;
    // The meters A to D, in order, as the pages reach them.
    EXPECT_EQ(form->Meters, (std::array<TDefAnal*, 4>{form->Anal1, form->Anal2, form->Anal3, form->Anal4}));
    // The LEDs' names run against their bits, from 2 for the highest to 9 for the lowest, while
    // the switches' names run with them. Captions count from 0, so RxSwitch8 reads "&7".
    EXPECT_EQ(form->findChild<TAMAdvLed*>("AMAdvLed2")->Tag, 128);
    EXPECT_EQ(form->findChild<TAMAdvLed*>("AMAdvLed9")->Tag, 1);
    EXPECT_EQ(form->findChild<TRxSwitch*>("RxSwitch1")->Tag, 1);
    EXPECT_EQ(form->findChild<TRxSwitch*>("RxSwitch8")->Caption().toStdString(), "&7");
}

// The close box with a click or a dialog in the same turn of the event loop:
// the run ends, and the closed window opens nothing on input still queued
// behind its close.
TEST_F(Window, TheRunEndsOnceTheWindowHasClosed)
{
    // Declared outside the cases because their functions hold it by reference; each case acts on
    // the window made for it in the loop.
    std::unique_ptr<TForm1> closing;
    struct Case {
        const char* what;
        std::function<void()> turn;
        bool byInput;  // what follows the close is input, which the closed window ignores
    };
    const Case cases[] = {
        {"a click on the Y-t page's \"10 Sekunden\" box",
         [&] {
             closing->close();
             QTest::mouseClick(closing->YtPage->Timeyt, Qt::LeftButton);
         },
         true},
        {"a right click on the Y-t diagram",
         [&] {
             closing->close();
             QWidget* diagram = closing->YTDiagram;
             const QPoint at = diagram->rect().center();
             QTest::mousePress(diagram, Qt::RightButton, {}, at);
             // `QTest::mousePress` sends the press alone, so the context menu event that a real
             // right click brings along is sent by hand.
             QContextMenuEvent menu(QContextMenuEvent::Mouse, at, diagram->mapToGlobal(at));
             QCoreApplication::sendEvent(diagram, &menu);
             QTest::mouseRelease(diagram, Qt::RightButton, {}, at);
         },
         true},
        // Opened by code, not by input: the end of the run closes it.
        {"a message box queued ahead of the close",
         [&] {
             testsupport::Later(closing.get(), [] {
                 platform::AppMessageBox("Hallo", "Velmora Davadiziru", platform::MsgButtons::Ok);
             });
             closing->close();
         },
         false},
    };
    // The responder set before is kept and put back at the end, as the setting would otherwise
    // carry over into later tests.
    const auto previous = platform::SetMessageBoxResponder({});
    for (const Case& c : cases) {
        closing = std::make_unique<TForm1>();
        closing->show();
        // Both input cases aim at widgets of the Y-t page, so that page has to be the one in
        // front.
        closing->SetActivePage(closing->TabSheet3);
        // Made only after the window is up, so that the window itself is not among the names,
        // which must stay empty for the input cases.
        testsupport::ShownWindows shown;
        EXPECT_TRUE(testsupport::RunEnds(c.turn)) << c.what;
        EXPECT_FALSE(closing->isVisible()) << c.what;
        if (c.byInput) {
            EXPECT_EQ(shown.names.join(", ").toStdString(), "") << c.what;
        }
        // Assigning a new window would build it before the old one is destroyed; the reset keeps
        // two from existing at once.
        closing.reset();
    }
    platform::SetMessageBoxResponder(previous);
}

TEST_F(Window, CaptionIsExactlyTheWindowsOwnAndTheTitleCaptionsTheBoxes)
{
    // The title has a space that the window's caption lacks, so neither can pass for the other
    // below.
    platform::SetApplicationTitle(QString::fromUtf8("Velmora Davadiziru"));
    TForm1 shown;
    shown.Timer1->stop();
    // `windowHandle()` is null until the native window exists, which showing it ensures.
    shown.show();
    EXPECT_EQ(shown.windowTitle().toStdString(), "VelmoraDavadiziru");
    EXPECT_EQ(shown.windowHandle()->title().toStdString(), "VelmoraDavadiziru");
    // Qt's platforms append an application display name to every caption;
    // none is set, so there is nothing to append.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_EQ(platform::ApplicationTitle().toStdString(), "Velmora Davadiziru");
}

TEST_F(Window, FirstTickShowsSimulatedValues)
{
    clock.SetMs(10000);  // channel 1 at a quarter period: 127
    form->Timer1Timer();
    EXPECT_EQ(Meter(0), 127);
    // The clock stands still, so reading a channel again gives the value that the tick put on its
    // meter.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Meter(c), ReadAnalogIn(c + 1)) << c;
    EXPECT_EQ(LedPattern(), 127);
    EXPECT_EQ(form->Counterin->Value(), "127");
    EXPECT_TRUE(form->SimpleText().isEmpty());
}

TEST_F(Window, MirrorWritesThePatternOfEachSwitchItChanges)
{
    struct Case {
        int before;  // pattern the switches show
        int kept;    // byte a program step wrote
        std::vector<int> writes;
    };
    // The switches change one at a time, lowest bit first, and each change writes the pattern
    // reached so far. From 15 to 240, bits 0 to 3 go off (14, 12, 8, 0), then bits 4 to 7 come on
    // (16, 48, 112, 240). Equal patterns change no switch and write nothing.
    const Case cases[] = {
        {0, 129, {1, 129}},
        {15, 240, {14, 12, 8, 0, 16, 48, 112, 240}},
        {0x55, 0x55, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        Connect(SimKind::Sios, hwSios, 19200);
        WriteOutputs(c.before);
        form->Timer1Timer();  // the switches take `before`
        WriteOutputs(c.kept);
        // Drops the writes of the setup, including the direct one of `kept`, so that only those of
        // the next tick are compared.
        line->ClearLog();
        form->Timer1Timer();
        EXPECT_EQ(OutputWrites(), c.writes);
        EXPECT_EQ(SwitchPattern(), c.kept);
        EXPECT_EQ(form->Counterout->Value(), std::to_string(c.kept));
        // The steps in between overwrite the program's byte for a moment; the last one restores
        // it.
        EXPECT_EQ(GetLastOutputs(), c.kept);
    }
}

TEST_F(Window, ClickOnASwitchWritesTheSumOfTheSwitchesOn)
{
    auto sios = Connect(SimKind::Sios, hwSios, 19200);
    TRxSwitch* three = form->findChild<TRxSwitch*>("RxSwitch4");
    // The caption is the bit number, one less than the number in the name: bit 3 has the value 8
    // expected below.
    ASSERT_EQ(three->Caption().toStdString(), "&3");
    QTest::mouseClick(three, Qt::LeftButton, {}, QPoint(10, 25));
    EXPECT_EQ(form->Counterout->Value(), "8");
    EXPECT_EQ(OutputWrites(), std::vector<int>{8});
    EXPECT_EQ(sios->outputs, 8);
    QTest::mouseClick(form->Switches[0], Qt::LeftButton, {}, QPoint(10, 25));
    EXPECT_EQ(form->Counterout->Value(), "9");
    EXPECT_EQ(GetLastOutputs(), 9);
}

TEST_F(Window, FailedInputByteFallsBackAndKeepsTheDisplay)
{
    clock.SetMs(10000);
    form->Timer1Timer();
    const int leds = LedPattern();
    const std::string counter = form->Counterin->Value();
    std::int32_t meters[4];
    for (int c = 0; c < 4; ++c) meters[c] = Meter(c);

    auto sios = Connect(SimKind::Sios, hwSios, 19200);
    // Silenced only after connecting, so that the failure comes in the poll and not in the
    // connection.
    sios->silent = true;
    // Moves channel 1 from a quarter to half of its period, so that a value simulated too early
    // would not look like the one kept.
    clock.SetMs(20000);
    form->Timer1Timer();
    EXPECT_EQ(form->SimpleText().toStdString(), "Hardware: Keine, Simulation");
    EXPECT_EQ(GetHardwareType(), hwNone);
    EXPECT_EQ(GetSerialPortNumber(), 0);
    EXPECT_EQ(LedPattern(), leds);
    EXPECT_EQ(form->Counterin->Value(), counter);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Meter(c), meters[c]);

    form->Timer1Timer();  // simulated from now on
    EXPECT_EQ(Meter(0), ReadAnalogIn(1));
}

TEST_F(Window, FailedThirdChannelKeepsAllFourMeters)
{
    // A maximum set by hand, so that a fall-back resetting the scales would show at the end.
    form->Anal1->SetMax(1023);  // scales stay as they were
    auto sios = Connect(SimKind::Sios, hwSios, 19200);
    sios->analog = {10, 20, 30, 40};
    sios->inputs = 0x81;
    form->Timer1Timer();
    // A good tick first: the 10, 20, 30 and 40 it leaves are the values that must survive the
    // failed one.
    ASSERT_EQ(Meter(2), 30);

    // Channel 3's command now goes unanswered.
    class Partial final : public testsupport::FakeDevice {
    public:
        void OnByte(std::uint8_t b, testsupport::DeviceLine& l) override
        {
            if (b == 32) l.Reply({0x42});
            // Channels 1 and 2 do get answers, 98 and 99, unlike the 10 and 20 on show. The meters
            // keep the old values all the same, so none is set before all four channels have been
            // read.
            if (b == 48 || b == 49) l.Reply({std::uint8_t(b + 50)});
        }
    };
    ports.Attach("COM4", std::make_shared<Partial>());
    ASSERT_TRUE(OpenSerialPort("COM4:19200,N,8,2"));
    // The port was opened directly and not through `Connect`, so the hardware type is set by hand;
    // the tick then polls the device instead of simulating.
    velmhard::Hardware().state.hardwareType = hwSios;
    form->Timer1Timer();
    EXPECT_EQ(form->SimpleText().toStdString(), "Hardware: Keine, Simulation");
    EXPECT_EQ(LedPattern(), 0x42);  // the inputs came before the failure
    EXPECT_EQ(Meter(0), 10);
    EXPECT_EQ(Meter(1), 20);
    EXPECT_EQ(Meter(2), 30);
    EXPECT_EQ(Meter(3), 40);
    EXPECT_EQ(form->Anal1->Max(), 1023);
}

TEST_F(Window, PollRunsOnlyOnTheInputOutputPageOnceTheUserChangesPages)
{
    // A page set by the program leaves the poll running.
    form->Timer1->start();
    form->SetActivePage(form->TabSheet6);
    EXPECT_TRUE(form->Timer1->isActive());

    // The last page is in front at this point, so the step to page 0 is a real change, as is each
    // one after it; `QTabWidget` signals nothing when the index stays the same.
    for (int page = 0; page < 6; ++page) {
        form->PageControl1->setCurrentIndex(page);  // as the tab bar does for the user
        EXPECT_EQ(form->Timer1->isActive(), page == 1) << page;
    }
}

TEST_F(Window, IgnoreHardwareInSimulationOnlySetsTheStatusText)
{
    // A byte other than 0, so that a click that cleared the outputs would be noticed.
    WriteOutputs(5);
    form->NoHard->click();
    EXPECT_EQ(form->SimpleText().toStdString(), "Hardware: Keine, Simulation");
    EXPECT_EQ(GetLastOutputs(), 5);
    EXPECT_EQ(GetHardwareType(), hwNone);
}

TEST_F(Window, EveryTextBoxPastesTextAndNothingFromAClipboardWithoutOwner)
{
    // The program's output, the sensor definition loader's and the three
    // recorders' hidden memos.
    const QStringList boxes = {"Memo1", "DefMemo", "ytmemo", "xymemo", "ddmemo"};
    // Keeps the list above complete: a text box added to the window fails here until it is listed
    // and so tested.
    for (const QPlainTextEdit* box : form->findChildren<QPlainTextEdit*>())
        EXPECT_TRUE(boxes.contains(box->objectName()))
            << "a text box this test misses: " << box->objectName().toStdString();
    for (const QString& name : boxes) {
        auto* box = form->findChild<QPlainTextEdit*>(name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        EXPECT_NE(dynamic_cast<platform::TextBox*>(box), nullptr) << name.toStdString();
        box->setPlainText("Alt");
        // `setPlainText` leaves the cursor at the start, where pasted text would land ahead of
        // "Alt".
        box->moveCursor(QTextCursor::End);
        testsupport::ClipboardWithoutOwner();
        testsupport::PasteKeys(box);
        EXPECT_EQ(box->toPlainText(), "Alt") << name.toStdString();
        QGuiApplication::clipboard()->setText("neu");
        testsupport::PasteKeys(box);
        // One `PasteKeys` call pastes twice, hence "neu" two times; the call before it, on the
        // clipboard without owner, added nothing.
        EXPECT_EQ(box->toPlainText(), "Altneuneu") << name.toStdString();
    }
}
