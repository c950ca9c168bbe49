#include "velmora.h"

#include "measure/controls/AMAdvLed.h"
#include "measure/controls/Counter.h"
#include "measure/controls/DefAmm.h"
#include "measure/devices/velmhard.h"
#include "measure/formparts.h"
#include "measure/velmora_bit.h"
#include "measure/velmora_defs.h"
#include "measure/velmora_hardware.h"
#include "measure/velmora_program.h"
#include "measure/velmora_xy.h"
#include "measure/velmora_yt.h"
#include "platform/core/commandline.h"
#include "platform/qt/canvas.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/filedrops.h"
#include "platform/qt/rxlabel.h"
#include "platform/qt/rxswitch.h"
#include "platform/qt/vclapp.h"
#include "platform/qt/windowclose.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <string>

using namespace platform;

double CountsPerVolt = velmhard::FactsOf(hwNone).countsPerVolt;

namespace {

// The measurement interface in use; looked up at each use, since tests put
// a fresh hardware layer in place.
velmhard::Devices& Dev() { return velmhard::Hardware(); }

// The address behind the about page's link label.
constexpr const char* kAuthorWebPage = "https://quendal.example.org/";

// In the order of TabSheet1 to TabSheet6; the constructor pairs caption and page by index.
const char* const kPageCaptions[6] = {"Velmora", "Ein-/Ausgänge", "TY-Schreiber", "XY-Schreiber",
                                      "Bit-Schreiber", "Programm"};

// Tabs as narrow as the class library draws them, so that the six pages fit
// in one row of the window's width.
class NarrowTabs final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_TabBarTabHSpace) return 12;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("Form1");
    setWindowTitle(kCaption);
    // MS Sans Serif 8 pt on the fixed button face colour, so that the window
    // and the controls that take their parent's colour look alike everywhere.
    TFont formFont;
    formFont.SetSize(8);
    setFont(QtFontFor(formFont));
    QPalette pal = palette();
    for (auto role : {QPalette::Window, QPalette::Button})
        pal.setColor(role, QColor::fromRgb(ToQRgb(clBtnFace)));
    pal.setColor(QPalette::Base, QColor::fromRgb(ToQRgb(clWindow)));
    setPalette(pal);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    auto* tabStyle = new NarrowTabs;
    tabStyle->setParent(PageControl1);
    PageControl1->tabBar()->setStyle(tabStyle);
    QWidget** pages[6] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5, &TabSheet6};
    for (int i = 0; i < 6; ++i) {
        *pages[i] = new QWidget;
        (*pages[i])->setObjectName(QString("TabSheet%1").arg(i + 1));
        PageControl1->addTab(*pages[i], QString::fromUtf8(kPageCaptions[i]));
    }
    setCentralWidget(PageControl1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusText = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusText, 1);
    setStatusBar(StatusBar1);
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    StatusBar1->setContextMenuPolicy(Qt::CustomContextMenu);
    Connect(StatusBar1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu3->popup(StatusBar1->mapToGlobal(pos)); });
    Connect(PopupMenu3, &QMenu::aboutToShow, this, [this] { HardwareChoice->PopupMenu3Popup(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(10);
    Connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    CreateAboutPage();
    CreateInOutPage();
    HardwareChoice = std::make_unique<THardwareChoice>(*this);
    YtPage = std::make_unique<TYtPage>(*this, TabSheet3);
    YTDiagram = YtPage->YTDiagram;
    XYPage = std::make_unique<TXYPage>(*this, TabSheet4);
    xydiagram = XYPage->xydiagram;
    BitPage = std::make_unique<TBitPage>(*this, TabSheet5);
    DefMenus = std::make_unique<TDefMenus>(*this);
    Program = std::make_unique<TProgramPage>(*this, TabSheet6);

    PageControl1->setCurrentWidget(TabSheet2);
    Connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!pageSetByProgram_) PageControl1Change();
    });

    // Outer size 446 x 494 on the usual frame; the client area is what the pages need.
    resize(438, 467);
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());

    Timer1->start();
    FormCreate();
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::CreateAboutPage()
{
    RxLabel1 = new TRxLabel(TabSheet1);
    RxLabel1->setObjectName("RxLabel1");
    TFont title;
    title.Name = "Arial";
    title.Height = 64;
    title.Bold = true;
    title.Italic = true;
    RxLabel1->setFont(QtFontFor(title));
    RxLabel1->SetCaption("\nVelmora\nDavadiziru");
    RxLabel1->SetTextColor(QColor::fromRgb(ToQRgb(clActiveCaption)));
    RxLabel1->SetShadow(QColor::fromRgb(ToQRgb(clBtnShadow)), 2);

    RxLabel2 = new TRxLabel(TabSheet1);
    RxLabel2->setObjectName("RxLabel2");
    QFont link = font();
    link.setUnderline(true);
    RxLabel2->setFont(link);
    RxLabel2->SetTextColor(QColor::fromRgb(ToQRgb(clNavy)));
    RxLabel2->SetCaption(QString::fromUtf8("Version 1.0 für Linux\nQuendal-Team"));
    RxLabel2->setCursor(Qt::PointingHandCursor);
    Connect(RxLabel2->OnClick, [this] { RxLabel2Click(); });

    auto* layout = new QVBoxLayout(TabSheet1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(RxLabel1, 1);
    RxLabel2->setFixedHeight(29);
    layout->addWidget(RxLabel2);
}

void TForm1::CreateInOutPage()
{
    QWidget* page = TabSheet2;
    Label1 = Label(page, "Label1", "Analog 1", 8, 16);
    Label2 = Label(page, "Label2", "Analog 2", 224, 16);
    Label46 = Label(page, "Label46", "Analog 3", 8, 256);
    Label47 = Label(page, "Label47", "Analog 4", 224, 256);

    struct MeterPlace {
        QFrame** panel;
        const char* panelName;
        TDefAnal** meter;
        const char* name;
        int tag, x, y;
        const char* caption;
    };
    const MeterPlace meters[] = {
        {&Panel1, "Panel1", &Anal1, "Anal1", 1, 4, 32, "A-Eingang"},
        {&Panel2, "Panel2", &Anal2, "Anal2", 2, 220, 32, "B-Eingang"},
        {&Panel7, "Panel7", &Anal3, "Anal3", 3, 4, 272, "C-Eingang"},
        {&Panel8, "Panel8", &Anal4, "Anal4", 4, 220, 272, "D-Eingang"},
    };
    for (const auto& m : meters) {
        *m.panel = Panel(page, m.panelName, m.x, m.y, 205, 137);
        auto* meter = new TDefAnal(*m.panel);
        meter->setObjectName(m.name);
        meter->setGeometry(4, 4, 197, 129);
        meter->Tag = m.tag;
        meter->SetBKColor(clWindow);
        meter->SetBBColor(clAppWorkSpace);
        meter->SetNeedleColor(clBlack);
        meter->SetMax(255);
        meter->SetMinor(1);
        meter->SetScale("0;1;2;3;4;5");
        meter->SetCaption(m.caption);
        *m.meter = meter;
    }
    Meters = {Anal1, Anal2, Anal3, Anal4};

    PIN = Panel(page, "PIN", 4, 172, 205, 53);
    for (int i = 0; i < 8; ++i) {
        auto* led = new TAMAdvLed(PIN);
        led->setObjectName(QString("AMAdvLed%1").arg(i + 2));
        led->Tag = 128 >> i;
        led->move(i < 4 ? 4 + 16 * i : 136 + 16 * (i - 4), 28);
        led->SetLedColor(0, clBlack);
        led->SetLedColor(1, clYellow);
        Leds[std::size_t(i)] = led;
    }
    Panel10 = Panel(PIN, "Panel10", 68, 12, 61, 33, QFrame::Sunken);
    Counterin = new TCounter(Panel10);
    Counterin->setObjectName("Counterin");

    Pout = Panel(page, "Pout", 220, 172, 205, 53);
    for (int i = 0; i < 8; ++i) {
        // RxSwitch1 (bit 0) sits at the right, RxSwitch8 (bit 7) at the left.
        auto* sw = new TRxSwitch(Pout);
        sw->setObjectName(QString("RxSwitch%1").arg(i + 1));
        sw->Tag = 1 << i;
        sw->SetCaption(QString("&%1").arg(i));
        sw->SetTextPosition(TRxSwitch::tpAbove);
        const int slot = 7 - i;
        sw->setGeometry(slot < 4 ? 1 + 16 * slot : 129 + 16 * (slot - 4), 5, 20, 40);
        Connect(sw->OnOn, [this] { RxSwitch1Off(); });
        Connect(sw->OnOff, [this] { RxSwitch1Off(); });
        Switches[std::size_t(i)] = sw;
    }
    Panel3 = Panel(Pout, "Panel3", 68, 12, 61, 33, QFrame::Sunken);
    Counterout = new TCounter(Panel3);
    Counterout->setObjectName("Counterout");

    for (TCounter* c : {Counterin, Counterout}) {
        c->SetCounterType(ctLed);
        c->SetNumDigits(3);
        c->SetValue("0");
        c->setGeometry(3, 4, 54, 24);
    }

    NoHard = new QPushButton(QString::fromUtf8("Hardware &ignorieren"), page);
    NoHard->setObjectName("NoHard");
    NoHard->setGeometry(4, 228, 205, 25);
    Connect(NoHard, &QPushButton::clicked, this, [this] { NoHardClick(); });
    HardFind = new QPushButton(QString::fromUtf8("Hardware &suchen"), page);
    HardFind->setObjectName("HardFind");
    HardFind->setGeometry(220, 228, 205, 25);
    Connect(HardFind, &QPushButton::clicked, this, [this] { HardwareChoice->HardFindClick(); });
}

void TForm1::SetSimpleText(const QString& text) { StatusText->setText(text); }
QString TForm1::SimpleText() const { return StatusText->text(); }

// setCurrentWidget emits currentChanged before it returns, so the flag needs to be up only around
// this call. As the handler is skipped, Timer1 keeps running or stays stopped as it was.
void TForm1::SetActivePage(QWidget* page)
{
    pageSetByProgram_ = true;
    PageControl1->setCurrentWidget(page);
    pageSetByProgram_ = false;
}

void TForm1::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Once, when the window first appears; not again after it was minimised.
    if (shown_) return;
    // Set before FormShow, so a further show event during it does not start it again.
    shown_ = true;
    platform::Guarded([this] { FormShow(); });
}

void TForm1::closeEvent(QCloseEvent* e)
{
    QMainWindow::closeEvent(e);
    // FormDestroy runs when the run has ended and the window goes.
    if (e->isAccepted()) platform::EndRunAfterClose(this);
}

void TForm1::FormCreate()
{
    // 1. Y-t recorder: the range and colour-element choices, the sample buffer.
    YtPage->FormCreateStep();
    // 2. X-Y recorder: the interval choice, the point buffer and its count.
    XYPage->FormCreateStep();
    // 3. Bit recorder: the range and colour-element choices, the sample buffer.
    BitPage->FormCreateStep();
    // 4. The program runner, paused.
    Program->CreateRunner();
    // 5. Files dropped anywhere on the window, over its controls too.
    platform::AcceptDroppedFiles(this);
    // 6. The X-Y recorder's memory bar.
    XYPage->FillMemoryBar();
}

void TForm1::FormShow()
{
    // The command pages' boxes, the empty program, the program-file dialogs'
    // folder and the program named on the command line.
    Program->ResetCommandPages();
    Program->PutEmptyProgram();
    Program->SetDialogFolders(QCoreApplication::applicationDirPath());
    Program->LoadCommandLineProgram(platform::CommandLine());
}

void TForm1::FormDestroy()
{
    // 1. The runner stops before the controls it uses go.
    Program->StopRunner();
    // 2. The buffers: Y-t, X-Y, bit, in this order.
    YtPage->FormDestroyStep();
    XYPage->FormDestroyStep();
    BitPage->FormDestroyStep();
}

void TForm1::dragEnterEvent(QDragEnterEvent* e)
{
    // Taken for any URL; dropEvent sorts out those that are not local files.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* e)
{
    const std::vector<std::string> paths = platform::DroppedFilePaths(*e->mimeData());
    e->acceptProposedAction();
    platform::Guarded([&] { Program->DropFiles(paths); });
}

void TForm1::Timer1Timer()
{
    // The mirror first: outputs that a program step wrote show on the switches,
    // and each switch it changes writes the pattern as it then stands.
    const std::int32_t kept = Dev().GetLastOutputs();
    for (TRxSwitch* sw : Switches) sw->SetStateOn((sw->Tag & kept) != 0);

    const std::int32_t inputs = Dev().ReadInputs();
    if (inputs < 0) {
        NoHardClick();
        return;
    }
    for (TAMAdvLed* led : Leds) led->SetLedOn((led->Tag & inputs) != 0);
    Counterin->SetValue(std::to_string(inputs));

    std::array<std::int32_t, 4> a{};
    for (std::size_t c = 0; c < a.size(); ++c) {
        a[c] = Dev().ReadAnalogIn(std::int32_t(c) + 1);
        if (a[c] < 0) {
            NoHardClick();
            return;
        }
    }
    for (std::size_t c = 0; c < a.size(); ++c) Meters[c]->SetValue(a[c]);
}

void TForm1::PageControl1Change()
{
    const bool enabled = PageControl1->currentWidget() == TabSheet2;
    // start() on a running timer would begin its interval anew, hence the test.
    if (enabled && !Timer1->isActive()) Timer1->start();
    if (!enabled) Timer1->stop();
}

void TForm1::RxSwitch1Off()
{
    // The tags are distinct powers of two, so the sum is the bit pattern, 0 to 255: RxSwitch1 and
    // RxSwitch3 on give 1 + 4 = 5.
    std::int32_t sum = 0;
    for (TRxSwitch* sw : Switches)
        if (sw->StateOn()) sum += sw->Tag;
    Counterout->SetValue(std::to_string(sum));
    Dev().WriteOutputs(sum);
}

// The common way into simulation: the button, a failed poll and the bit recorder come here. Timer1
// is left alone, so a running poll goes on with the next tick.
void TForm1::NoHardClick()
{
    Dev().CloseHardware();
    SetSimpleText(kNoHardwareText);
}

void TForm1::RxLabel2Click() { QDesktopServices::openUrl(QUrl(kAuthorWebPage)); }

void TForm1::Kopieren1Click() { ClipboardSetImage(FormImage(this)); }
