// The kit tool's "Ports", "Terminal", "Interface" and "Scope" pages end to
// end, headless, on fake ports with the simulated kit firmware behind them.
#include "kitwindowfixture.h"
#include "support/envguard.h"
#include "support/kitfirmwaresim.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using testsupport::KitFirmwareSim;
using testsupport::LineEvent;

namespace {

enum Tab { kStart = 0, kPorts = 3, kTerminal = 4, kInterface = 5, kScope = 6 };

class KitPages : public kittest::KitWindow {
protected:
    void SetUp() override
    {
        KitWindow::SetUp();
        env.Set("LC_ALL", "C");
        firmware = std::make_shared<KitFirmwareSim>();
        com = &ports.Attach("COM2", firmware);
        Start();
        com->ClearLog();
    }
    // The bytes sent since the last call.
    std::vector<std::uint8_t> Sent()
    {
        auto bytes = com->SentBytes();
        com->ClearLog();
        return bytes;
    }
    QString Text(const char* memo) { return Find<QPlainTextEdit>(memo)->toPlainText(); }

    testsupport::EnvGuard env;
    std::shared_ptr<KitFirmwareSim> firmware;
    testsupport::FakeLine* com = nullptr;
};

}  // namespace

TEST_F(KitPages, TerminalSendsTypedNumbersAndTypedCharacters)
{
    ShowPage(kTerminal);
    auto* binOut = Find<QPlainTextEdit>("MemoBinOut");
    struct Case {
        const char* digits;
        std::vector<std::uint8_t> sent;
    };
    const Case cases[] = {{"65", {65}}, {"300", {255}}, {"", {0}}, {"123456789012", {255}}};
    for (const auto& c : cases) {
        QTest::keyClicks(binOut, c.digits);
        if (std::string(c.digits).size() == 12) {
            EXPECT_EQ(form->TypedNumber, 255);
        }
        EXPECT_TRUE(Sent().empty()) << c.digits;
        QTest::keyClick(binOut, Qt::Key_Return);
        EXPECT_EQ(Sent(), c.sent) << c.digits;
        EXPECT_EQ(form->TypedNumber, 0);
    }
    // The memo keeps what was typed.
    EXPECT_TRUE(binOut->toPlainText().startsWith("65\n300\n\n123456789012"));

    auto* textOut = Find<QPlainTextEdit>("MemoTextOut");
    QTest::keyClicks(textOut, "Hi");
    QTest::keyClick(textOut, Qt::Key_Return);
    QTest::keyClick(textOut, Qt::Key_Backspace);
    QTest::keyClick(textOut, Qt::Key_Delete);
    QTest::keyClick(textOut, Qt::Key_Left);
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Adiaeresis, Qt::NoModifier, QString::fromUtf8("ä"));
    QApplication::sendEvent(textOut, &umlaut);
    EXPECT_EQ(Sent(), (std::vector<std::uint8_t>{'H', 'i', 13, 8, 0xE4}));
}

TEST_F(KitPages, TerminalShowsReceivedBytesAsNumbersAndText)
{
    ShowPage(kTerminal);
    EXPECT_TRUE(Find<QTimer>("Timer1")->isActive());
    com->Reply({72, 105, 13, 10}, 0);
    form->Timer1Timer();
    EXPECT_EQ(Text("MemoBinIn"), "72 105 13 10 ");
    EXPECT_EQ(Text("MemoTextIn"), "Hi\n");  // the carriage return ends the line
    EXPECT_EQ(form->BinLine(), 0);
    EXPECT_EQ(form->TextLine(), 1);

    // Eleven bytes of 200 fill the line; the twelfth starts the next.
    Find<QPushButton>("Clear")->click();
    EXPECT_EQ(Text("MemoBinIn"), "");
    EXPECT_EQ(form->TextLine(), 0);
    com->Reply(std::vector<std::uint8_t>(12, 200), 0);
    form->Timer1Timer();
    EXPECT_EQ(Text("MemoBinIn"), QString("200 ").repeated(11) + "\n200 ");
    EXPECT_EQ(form->BinLine(), 1);
    EXPECT_EQ(Text("MemoTextIn"), QString::fromUtf8("È").repeated(12));

    // A burst of more than 500: one byte shown, the rest purged.
    Find<QPushButton>("Clear")->click();
    com->Reply(std::vector<std::uint8_t>(600, '7'), 0);
    form->Timer1Timer();
    EXPECT_EQ(Text("MemoBinIn"), "55 ");
    EXPECT_EQ(com->Pending(), 0u);

    // Coming back to the page empties all four memos and purges.
    ShowPage(kPorts);
    com->Reply({1}, 0);
    ShowPage(kTerminal);
    EXPECT_EQ(Text("MemoBinIn"), "");
    EXPECT_EQ(Text("MemoTextIn"), "");
    EXPECT_EQ(Text("MemoBinOut"), "");
    EXPECT_EQ(Text("MemoTextOut"), "");
    EXPECT_EQ(com->Pending(), 0u);
}

TEST_F(KitPages, BothPagesShowCtsTheTerminalAsTheLineThePortsPageAsPb1)
{
    auto* ctsIn = Find<QCheckBox>("CTSin");
    auto* pb1 = Find<QCheckBox>("CheckBoxCTS");
    ShowPage(kPorts);
    EXPECT_TRUE(Find<QTimer>("Timer1")->isActive());
    com->SetCts(true);  // PB1 at 0
    form->Timer1Timer();
    EXPECT_TRUE(ctsIn->isChecked());
    EXPECT_FALSE(pb1->isChecked());
    com->SetCts(false);
    form->Timer1Timer();
    EXPECT_FALSE(ctsIn->isChecked());
    EXPECT_TRUE(pb1->isChecked());
    // Bytes that come while the "Ports" page is shown go to the terminal's memos.
    com->Reply({65}, 0);
    form->Timer1Timer();
    EXPECT_EQ(Text("MemoTextIn"), "A");
}

TEST_F(KitPages, PortsPageBoxesDrivePb0AndPb2)
{
    ShowPage(kPorts);
    EXPECT_TRUE(com->Log().empty());  // opening the page sends nothing
    auto* pb0 = Find<QCheckBox>("CheckBoxDTR");
    auto* pb2 = Find<QCheckBox>("CheckBoxTXD");
    EXPECT_TRUE(pb0->isChecked() && pb2->isChecked());
    pb0->click();
    EXPECT_TRUE(com->Rts());  // PB0 = 0
    pb2->click();
    EXPECT_TRUE(com->Break());  // PB2 = 0
    pb0->click();
    pb2->click();
    EXPECT_FALSE(com->Rts());
    EXPECT_FALSE(com->Break());
}

TEST_F(KitPages, ABaudChangeReopensThePortWithTheCheckedLinesSet)
{
    ShowPage(kTerminal);
    Find<QCheckBox>("DTRsel")->click();
    EXPECT_TRUE(com->Dtr());
    Find<QCheckBox>("TXDsel")->click();
    Find<QCheckBox>("TXDsel")->click();  // unchecked again
    auto* baud = Find<QComboBox>("BaudSel");
    EXPECT_EQ(baud->currentText(), "9600");
    EXPECT_EQ(baud->count(), 9);
    com->ClearLog();

    baud->setCurrentIndex(8);
    EXPECT_EQ(com->Settings().baud, 115200u);
    EXPECT_TRUE(com->Dtr());
    EXPECT_FALSE(com->Rts());
    EXPECT_FALSE(com->Break());
    EXPECT_EQ(com->Log().back().kind, LineEvent::Timeouts);
    EXPECT_EQ(com->Log().back().value, 2u);
    // Reads now give up after 3 ms, on every page.
    const auto t0 = clock.NowNs();
    EXPECT_EQ(PortGetByte(), -1);
    EXPECT_EQ(clock.NowNs() - t0, 3000000u);

    // A rate typed into the box goes to the port as it stands, key by key.
    com->ClearLog();
    baud->lineEdit()->selectAll();
    QTest::keyClicks(baud->lineEdit(), "31250");
    std::vector<std::uint32_t> rates;
    for (const auto& e : com->Log())
        if (e.kind == LineEvent::Settings) rates.push_back(e.value);
    EXPECT_EQ(rates, (std::vector<std::uint32_t>{3, 31, 312, 3125, 31250}));
    EXPECT_TRUE(com->Dtr());

    // The COM menu opens at 9600 again, with 300 ms reads; the box keeps its text.
    Find<QAction>("Com11")->trigger();
    Find<QAction>("COM21")->trigger();
    EXPECT_EQ(com->Settings().baud, 9600u);
    EXPECT_EQ(baud->currentText(), "31250");
}

TEST_F(KitPages, InterfaceBoxesAndSliderSendTheFirmwareItsBits)
{
    const auto boxes = [&](int n) { return Find<QCheckBox>(("CheckBox" + std::to_string(n)).c_str()); };
    // Unchecked boxes: entering the page purges and sends nothing.
    ShowPage(kInterface);
    EXPECT_EQ(com->Log().size(), 1u);
    EXPECT_EQ(com->Log().front().kind, LineEvent::Purged);
    EXPECT_TRUE(Find<QTimer>("Timer2")->isActive());
    com->ClearLog();

    boxes(1)->click();  // ddrb.0
    EXPECT_EQ(Sent(), (std::vector<std::uint8_t>{0x11, 0x01, 0x10, 0x00}));
    boxes(5)->click();  // portb.3
    const auto log = com->Log();
    EXPECT_EQ(Sent(), (std::vector<std::uint8_t>{0x10, 0x08, 0x11, 0x01}));
    for (std::size_t i = 1; i < log.size(); ++i) EXPECT_GE(log[i].timeNs - log[i - 1].timeNs, 5000000u);
    EXPECT_EQ(firmware->portB, 8);
    EXPECT_EQ(firmware->ddrB, 1);
    EXPECT_EQ(form->DdrB, 1);
    EXPECT_EQ(form->PortB, 8);

    Find<QScrollBar>("ScrollBar1")->setValue(200);
    EXPECT_EQ(Find<QLabel>("Label13")->text(), "200");
    EXPECT_EQ(Sent(), (std::vector<std::uint8_t>{0x40, 0xC8}));
    EXPECT_EQ(firmware->pwm, 200);

    // "PWM initialisieren " with "ddrb.0" unchecked checks it, which sends the bits.
    boxes(1)->click();
    Sent();
    Find<QPushButton>("Button3")->click();
    EXPECT_EQ(Sent(), (std::vector<std::uint8_t>{0x12, 0x11, 0x01, 0x10, 0x08, 0x40, 200}));
    EXPECT_TRUE(boxes(1)->isChecked());
    EXPECT_TRUE(firmware->pwmReady);

    // Entering the page again with "portb.3" and "ddrb.0" checked: each box
    // that is unchecked sends its row's byte first.
    ShowPage(kStart);
    com->ClearLog();
    ShowPage(kInterface);
    EXPECT_EQ(com->Log().front().kind, LineEvent::Purged);
    EXPECT_EQ(Sent(), (std::vector<std::uint8_t>{0x11, 0x00, 0x10, 0x08, 0x10, 0x00, 0x11, 0x00}));
    EXPECT_EQ(firmware->portB, 0);
    EXPECT_EQ(firmware->ddrB, 0);
    EXPECT_TRUE(firmware->unknown.empty());
}

TEST_F(KitPages, EachBitBoxSendsItsRowFirstThenTheOtherRow)
{
    struct Case {
        const char* box;
        std::vector<std::uint8_t> sent;  // from all six boxes unchecked
    };
    const Case cases[] = {
        {"CheckBox1", {0x11, 0x01, 0x10, 0x00}}, {"CheckBox2", {0x11, 0x08, 0x10, 0x00}},
        {"CheckBox3", {0x11, 0x10, 0x10, 0x00}}, {"CheckBox4", {0x10, 0x01, 0x11, 0x00}},
        {"CheckBox5", {0x10, 0x08, 0x11, 0x00}}, {"CheckBox6", {0x10, 0x10, 0x11, 0x00}},
    };
    ShowPage(kInterface);
    for (const auto& c : cases) {
        Sent();
        auto* box = Find<QCheckBox>(c.box);
        box->click();
        const auto log = com->Log();
        EXPECT_EQ(Sent(), c.sent) << c.box;
        // At least 5 ms after each byte before the next one.
        for (std::size_t i = 1; i < log.size(); ++i) EXPECT_GE(log[i].timeNs - log[i - 1].timeNs, 5000000u) << c.box;
        box->click();
    }
}

TEST_F(KitPages, Timer2ShowsThePinsAndTheTwoVoltages)
{
    ShowPage(kInterface);
    firmware->pinInputs = 0x19;
    firmware->adc2 = 128;
    firmware->adc3 = 254;
    form->Timer2Timer();
    for (const char* pin : {"CheckBox7", "CheckBox8", "CheckBox9"}) EXPECT_TRUE(Find<QCheckBox>(pin)->isChecked());
    EXPECT_EQ(Find<QLineEdit>("Edit2")->text(), " 2.5 V");  // the C locale's point
    EXPECT_EQ(Find<QLineEdit>("Edit3")->text(), " 4.98 V");

    firmware->pinInputs = 0x02;
    firmware->silent = true;  // and then no answer at all
    form->Timer2Timer();
    for (const char* pin : {"CheckBox7", "CheckBox8", "CheckBox9"}) EXPECT_FALSE(Find<QCheckBox>(pin)->isChecked());
    EXPECT_EQ(Find<QLineEdit>("Edit2")->text(), " 0 V");
    firmware->silent = false;
    form->Timer2Timer();
    for (const char* pin : {"CheckBox7", "CheckBox8", "CheckBox9"}) EXPECT_FALSE(Find<QCheckBox>(pin)->isChecked());
}

TEST_F(KitPages, ScopeCapturesArePlottedOnTheFramedWhiteArea)
{
    EXPECT_TRUE(form->PlotPicture().isNull());
    ShowPage(kScope);
    QImage plot = form->PlotPicture();
    ASSERT_EQ(plot.size(), QSize(363, 258));
    const auto black = [&](int x, int y) { return (plot.pixel(x, y) & 0xFFFFFF) == 0; };
    EXPECT_TRUE(black(0, 0) && black(362, 0) && black(0, 257) && black(362, 257));
    EXPECT_FALSE(black(1, 1));
    EXPECT_FALSE(black(100, 200));

    // One channel: a ramp 0, 1, 2, ... drawn from (1, 256) up to (256, 1).
    for (int i = 0; i < 361; ++i) firmware->captureOne.push_back(std::uint8_t(i));
    Find<QPushButton>("Button4")->click();
    plot = form->PlotPicture();
    EXPECT_EQ(com->SentBytes().back(), 0x64);
    for (int x : {1, 50, 200, 255}) EXPECT_TRUE(black(x, 257 - x)) << x;
    EXPECT_FALSE(black(50, 256 - 50));
    EXPECT_TRUE(black(258, 255));  // after 255 comes 0: (257, 256) then the ramp again

    // Two channels alternating 0 and 255: A along y = 256, B along y = 1.
    firmware->captureTwo.clear();
    for (int i = 0; i < 362; ++i) firmware->captureTwo.push_back(i % 2 ? 255 : 0);
    Find<QPushButton>("Button5")->click();
    plot = form->PlotPicture();
    EXPECT_EQ(com->SentBytes().back(), 0x65);
    for (int x : {1, 2, 100, 360}) {
        EXPECT_TRUE(black(x, 256)) << x;
        EXPECT_TRUE(black(x, 1)) << x;
    }
    EXPECT_FALSE(black(100, 128));  // the ramp of the capture before is gone
    EXPECT_FALSE(black(361, 256));  // each line leaves its end pixel out
}

namespace {

// The ports of `ports`, with a call before every read.
class ReadWatch final : public platform::PortProvider {
public:
    explicit ReadWatch(platform::PortProvider& ports) : ports_(ports) {}
    struct Port final : platform::SerialPort {
        Port(std::unique_ptr<platform::SerialPort> p, ReadWatch& w) : port(std::move(p)), watch(w) {}
        bool SetLineSettings(const platform::LineSettings& s) override { return port->SetLineSettings(s); }
        bool SetTimeouts(const platform::CommTimeouts& t) override { return port->SetTimeouts(t); }
        std::size_t Write(const std::uint8_t* d, std::size_t n) override { return port->Write(d, n); }
        std::size_t Read(std::uint8_t* d, std::size_t n) override
        {
            if (watch.beforeRead) watch.beforeRead();
            return port->Read(d, n);
        }
        bool SetRts(bool on) override { return port->SetRts(on); }
        bool SetDtr(bool on) override { return port->SetDtr(on); }
        bool SetBreak(bool on) override { return port->SetBreak(on); }
        std::optional<bool> GetCts() override { return port->GetCts(); }
        bool Purge() override { return port->Purge(); }
        std::optional<std::uint32_t> BytesWaiting() override { return port->BytesWaiting(); }
        std::unique_ptr<platform::SerialPort> port;
        ReadWatch& watch;
    };
    std::unique_ptr<platform::SerialPort> Open(std::string_view name) override
    {
        auto p = ports_.Open(name);
        if (!p) return nullptr;
        return std::make_unique<Port>(std::move(p), *this);
    }
    std::function<void()> beforeRead;

private:
    platform::PortProvider& ports_;
};

// Keeps the picture the paint box showed at its last paint.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(kit::TForm1& form) : form_(form) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) painted = form_.PlotPicture();
        return false;
    }
    QImage painted;

private:
    kit::TForm1& form_;
};

}  // namespace

// A capture with a silent board holds the window for its reads: the cleared
// plot, not the trace before it, is on the screen while they wait.
TEST_F(KitPages, TheClearedPlotIsShownBeforeTheCapturesFirstRead)
{
    ReadWatch watch(ports);
    rscom::ReplaceCom(std::make_unique<rscom::Rscom>(watch, clock));
    struct Unwatch {
        ~Unwatch() { rscom::ReplaceCom(std::make_unique<rscom::Rscom>(ports, clock)); }
        testsupport::FakePortProvider& ports;
        platform::VirtualClock& clock;
    } unwatch{ports, clock};
    ClockInit();
    Find<QAction>("COM21")->trigger();
    PaintWatch paints(*form);
    Find<QWidget>("PaintBox1")->installEventFilter(&paints);
    ShowPage(kScope);
    const QImage cleared = form->PlotPicture();

    for (const char* button : {"Button4", "Button5"}) {
        SCOPED_TRACE(button);
        firmware->captureOne.assign(361, 0);
        firmware->captureTwo.assign(362, 0);
        Find<QPushButton>(button)->click();
        QCoreApplication::processEvents();
        ASSERT_NE(paints.painted, cleared);  // the trace is on the screen

        std::optional<QImage> shownAtFirstRead;
        watch.beforeRead = [&] {
            if (!shownAtFirstRead) shownAtFirstRead = paints.painted;
        };
        Find<QPushButton>(button)->click();
        watch.beforeRead = nullptr;
        ASSERT_TRUE(shownAtFirstRead);
        EXPECT_EQ(*shownAtFirstRead, cleared);
    }
}
