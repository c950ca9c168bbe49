/*
 * Builds the kit tool's main window and ties its menus, tab pages and two timers to the serial
 * layer and the programmer. The constructor creates the widgets first and runs FormCreate last,
 * which reads the saved port number, opens that port and shows the first page. Choosing a tab
 * shows its panel and decides which timer runs. Upload and fuse handlers can let events through by
 * ProcessMessages, so busy_ holds off second runs, port changes and tab input meanwhile. A close
 * asked for in that time is remembered and carried out when the work ends.
 */
#include "Torvimos85.h"

#include "RSCOM.h"
#include "Torvimos85_controls.h"
#include "kitsettings.h"
#include "platform/qt/canvas.h"
#include "platform/qt/opendialog.h"
#include "platform/qt/qcodepages.h"
#include "platform/qt/textbox.h"
#include "platform/qt/vclapp.h"
#include "platform/qt/windowclose.h"
#include "startpicture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTextCursor>
#include <QTimer>

#include <optional>
#include <string>

namespace kit {

namespace {

constexpr int kClientWidth = 490;
constexpr int kClientHeight = 361;

// The German texts of the window, in one place.
constexpr const char* kTabCaptions[] = {"Start", "Upload", "Fuses", "Ports", "Terminal", "Interface", "Scope"};
constexpr const char* kAboutText = "Torvimo85 - Merovan Kitvor Mikrocontroller ATtiny85, Merovan 2024, Autor: das Kitvor-Team";
constexpr const char* kAboutCaption = "Torvimo85";

// One row per tab: its panel, where it lies on the tab strip, and which
// timers run while it is shown.
struct PageRow {
    const char* panel;
    // Relative to the whole tab control, not to the area below the tabs, so the top edge has to
    // leave room for the strip.
    QRect geometry;
    bool timer1;
    bool timer2;
};
// Row i belongs to caption i in kTabCaptions and to panels_[i]; a page added or moved has to
// change in all three, in the Page numbers below and in the loops that count to 7.
const PageRow kPages[] = {
    {"PanelStart", {0, 24, 481, 345}, false, false},
    {"PanelUpload", {0, 24, 489, 337}, false, false},
    {"PanelProgram", {8, 24, 473, 297}, false, false},
    {"PanelPorts", {56, 40, 353, 233}, true, false},
    {"PanelTerminal", {8, 32, 473, 305}, true, false},
    {"PanelInterface", {16, 40, 457, 281}, false, true},
    {"PanelOszi", {8, 24, 473, 313}, false, false},
};
enum Page { kTerminalPage = 4, kInterfacePage = 5, kScopePage = 6 };

// A tab strip whose pages are panels lying on it, framed as one control.
class TabControl final : public QWidget {
public:
    explicit TabControl(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this))
    {
        bar_->setObjectName("TabControl1Tabs");
        bar_->setExpanding(false);
        bar_->move(2, 0);
    }
    QTabBar* Bar() const { return bar_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(this);
        // The frame starts 2 pixels above the strip's lower edge so that the tabs sit on it
        // without a gap. With a strip 24 pixels high in a control of 377, it begins at y = 22 and
        // is 355 high, which ends at the control's bottom.
        frame.rect = QRect(0, bar_->height() - 2, width(), height() - bar_->height() + 2);
        frame.tabBarSize = bar_->size();
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
    }

private:
    QTabBar* bar_;
};

// What the programmer and the settings file report is Windows-1252.
QString Display(const std::string& text) { return platform::FromAnsi(text); }

// The class library's shape: a rectangle outlined in black and filled white;
// one pixel high, it is a black stroke.
class Shape final : public QWidget {
public:
    Shape(QWidget* parent, const char* name, QRect geometry) : QWidget(parent)
    {
        setObjectName(name);
        setGeometry(geometry);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        // A one-pixel pen draws an outline one pixel wider and higher than the rectangle given,
        // hence the - 1. A shape of 25 by 1 becomes a rectangle of 24 by 0, which covers the white
        // fill with black.
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
};

}  // namespace

// Marks the form busy for the length of one programmer handler, on a normal return as on an
// exception. Scopes must not nest, since the inner one would clear busy_ too early; the handlers
// test busy_ before they create one.
class TForm1::BusyScope {
public:
    explicit BusyScope(TForm1& form) : form_(form) { form_.busy_ = true; }
    ~BusyScope()
    {
        // Cleared before close() below, because closeEvent would otherwise refuse again and only
        // set closePending_ once more.
        form_.busy_ = false;
        if (form_.closePending_) {
            form_.closePending_ = false;
            form_.close();
        }
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TForm1& form_;
};

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), programmer_(*this, platform::ProcessClock(), kitisp::DiskFiles())
{
    // The programmer already holds a reference to this form as its view, but the view's methods
    // use widgets that exist only after BuildPages, so nothing may make it report before then.
    setObjectName("Form1");
    setWindowTitle(kCaption);
    QFont font("Liberation Sans");
    font.setPointSize(8);
    setFont(font);

    auto* client = new QWidget(this);
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);
    auto* tabControl = new TabControl(client);
    tabControl->setObjectName("TabControl1");
    // Larger than the client area of 490 by 361, so the right 7 and the bottom 16 pixels of the
    // control are cut off.
    tabControl->setGeometry(0, 0, 497, 377);
    tabs_ = tabControl->Bar();
    // The first tab added makes the strip report a change to index 0. That signal is connected
    // only further down, when the panels and timers that TabControl1Change uses exist.
    for (const char* caption : kTabCaptions) tabs_->addTab(caption);
    tabs_->adjustSize();
    tabs_->installEventFilter(this);
    for (int i = 0; i < 7; ++i) {
        auto* panel = new QWidget(tabControl);
        panel->setObjectName(kPages[i].panel);
        panel->setGeometry(kPages[i].geometry);
        panels_[i] = panel;
    }
    BuildPages();
    BuildMenus();
    openDialog1_ = platform::MakeFileDialog(this, "OpenDialog1");
    openDialog1_->Filter = std::string(kitisp::kHexPattern) + "|" + kitisp::kHexPattern;

    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    timer1_->setInterval(100);
    platform::Connect(timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
    timer2_ = new QTimer(this);
    timer2_->setObjectName("Timer2");
    timer2_->setInterval(1000);
    platform::Connect(timer2_, &QTimer::timeout, this, [this] { Timer2Timer(); });

    platform::Connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { TabControl1Change(index); });
    // The window takes its size from the fixed client area plus the menu bar, and the user cannot
    // resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(421, 177);
    // Has to come last: it uses the COM menu items, the baud box and the panels made above.
    FormCreate();
}

// Defined here and not in the header, where FileDialog is only declared: destroying the unique_ptr
// needs the complete type.
TForm1::~TForm1() = default;

void TForm1::BuildMenus()
{
    QMenu* datei = menuBar()->addMenu("Datei");
    QAction* beenden = datei->addAction("Beenden");
    beenden->setObjectName("beenden1");
    platform::Connect(beenden, &QAction::triggered, this, [this] { beenden1Click(); });

    QMenu* com = menuBar()->addMenu("COM");
    for (int k = 1; k <= 9; ++k) {
        QAction* item = com->addAction(QString("COM%1:").arg(k));
        // The trailing 1 is part of the object name and not of the port: port 2 gives "COM21",
        // while port 1 has the different spelling "Com11".
        item->setObjectName(k == 1 ? QString("Com11") : QString("COM%1").arg(k) + "1");
        item->setCheckable(true);
        platform::Connect(item, &QAction::triggered, this, [this, k] { ComClick(k); });
        comItems_[k - 1] = item;
    }

    QMenu* hilfe = menuBar()->addMenu("Hilfe");
    QAction* about = hilfe->addAction(QString::fromUtf8("über..."));
    about->setObjectName("ber1");
    platform::Connect(about, &QAction::triggered, this, [this] { ber1Click(); });
}

void TForm1::BuildPages()
{
    auto* image1 = new QLabel(panels_[0]);
    image1->setObjectName("Image1");
    image1->setGeometry(32, 16, 433, 329);
    image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image1->setPixmap(QPixmap::fromImage(DrawStartPicture()));

    QWidget* upload = panels_[1];
    memo1_ = new platform::TextBox(upload);
    memo1_->setObjectName("Memo1");
    memo1_->setGeometry(24, 16, 441, 225);
    QFont courier("Courier");
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSize(9);
    memo1_->setFont(courier);
    memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    progressBar2_ = new QProgressBar(upload);
    progressBar2_->setObjectName("ProgressBar2");
    progressBar2_->setGeometry(24, 250, 441, 17);
    progressBar2_->setRange(0, 100);
    progressBar2_->setValue(0);
    progressBar2_->setTextVisible(false);
    platform::Connect(Button(upload, "Upload", "Load Hex", {24, 282, 97, 25}), &QPushButton::clicked, this,
                      [this] { UploadClick(); });
    platform::Connect(Button(upload, "Button7", "Reload", {136, 282, 97, 25}), &QPushButton::clicked, this,
                      [this] { Button7Click(); });
    edit6_ = StatusBox(upload, "Edit6", {344, 284, 121, 21});

    auto* group = new QGroupBox(panels_[2]);
    group->setObjectName("GroupBox1");
    group->setGeometry(48, 40, 377, 169);
    platform::Connect(Button(group, "ProgramHex", "Fuses 8 MHz, MCS Bootloader", {24, 24, 329, 33}),
                      &QPushButton::clicked, this, [this] { ProgramHexClick(); });
    platform::Connect(Button(group, "ButtonKal", "Fuses 1 MHz, Default Settings", {24, 72, 329, 33}),
                      &QPushButton::clicked, this, [this] { ButtonKalClick(); });
    edit4_ = StatusBox(group, "Edit4", {24, 124, 329, 21});

    BuildPortsPage(panels_[3]);
    BuildTerminalPage(panels_[4]);
    BuildInterfacePage(panels_[5]);
    BuildScopePage(panels_[6]);
}

void TForm1::BuildPortsPage(QWidget* panel)
{
    new Shape(panel, "Shape1", {152, 40, 49, 81});
    new Shape(panel, "Shape2", {120, 56, 25, 1});
    new Shape(panel, "Shape3", {120, 104, 25, 1});
    new Shape(panel, "Shape4", {208, 80, 25, 1});
    // Checked means pin level 1: RTS and the break both cleared, as after an open.
    checkBoxDtr_ = CheckBox(panel, "CheckBoxDTR", "PB0 (RTS)", {40, 48, 81, 17});
    // Checked before the toggled signals are connected below, so that building the page drives no
    // pin while no port is open yet.
    checkBoxDtr_->setChecked(true);
    checkBoxTxd_ = CheckBox(panel, "CheckBoxTXD", "PB2 (TXD)", {40, 96, 81, 17});
    checkBoxTxd_->setChecked(true);
    // Set by Timer1Timer from PB1.
    checkBoxCts_ = CheckBox(panel, "CheckBoxCTS", "PB1 (CTS)", {240, 72, 97, 17});
    // Also when code changes the box, as "Load Hex" does.
    platform::Connect(checkBoxDtr_, &QCheckBox::toggled, this, [this] { CheckBoxDTRClick(); });
    platform::Connect(checkBoxTxd_, &QCheckBox::toggled, this, [this] { CheckBoxTXDClick(); });
}

void TForm1::FormCreate()
{
    programmer_.SetFuses(kitisp::FusePreset::Mhz1Default);
    PortNumber = kitsettings::ReadPortNumber();
    {
        // "9600", set from code: the box's change handler does not run.
        const QSignalBlocker quiet(baudSel_);
        baudSel_->setCurrentIndex(5);
    }
    // The result is not used: if the port does not open at start-up, PortNumber keeps the number
    // read and closing writes the same one back. Only a failed choice in the menu sets it to 0.
    OpenSelectedPort();
    TypedNumber = 0;
    ClockInit();
    // The strip already stands on index 0 and reports no change, so the first page is shown here
    // by hand. Neither timer runs until a tab is chosen.
    for (int i = 0; i < 7; ++i) panels_[i]->setVisible(i == 0);
}

// Closes whatever is open and opens PortNumber, returning 1 on success and 0 otherwise, also for
// PortNumber 0. With 3 the text is "COM3:9600,N,8,1". It leaves PortNumber alone; only comChecked_
// tells which port is really open.
std::int32_t TForm1::OpenSelectedPort()
{
    PortClose();
    comChecked_ = 0;
    std::int32_t result = 0;
    if (PortNumber >= 1 && PortNumber <= 9) {
        result = PortOpen("COM" + std::to_string(PortNumber) + ":9600,N,8,1");
        if (result == 1) comChecked_ = PortNumber;
    }
    ShowComChecks();
    // Does nothing when no port was opened, so both outcomes can share this path.
    PortSetTimeouts(300);
    kitisp::SetPin(kitisp::kPb0, 1);
    return result;
}

// A port that does not open leaves PortNumber at 0, and that is what the settings file then gets.
void TForm1::ComClick(int k)
{
    if (!busy_) {
        PortNumber = k;
        if (OpenSelectedPort() == 0) PortNumber = 0;
    }
    // Needed even when the click is ignored: Qt has already flipped the check mark of the item
    // clicked, and this puts the marks back to the open port.
    ShowComChecks();
}

void TForm1::ShowComChecks()
{
    // Setting a mark from code emits toggled but not triggered, so this does not lead back into
    // ComClick.
    for (int k = 1; k <= 9; ++k) comItems_[k - 1]->setChecked(k == comChecked_);
}

// Serves two kinds of watched objects: the tab strip, whose input is swallowed while busy, and
// others, whose key presses go to TerminalKeyPress. Those keys are still passed on afterwards.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // The tab strip takes no input while the programmer works.
    if (watched == tabs_ && busy_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return true;
        default: break;
        }
    }
    if (watched != tabs_ && event->type() == QEvent::KeyPress)
        platform::Guarded([&] { TerminalKeyPress(watched, *static_cast<QKeyEvent*>(event)); });
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::TabControl1Change(int index)
{
    // Qt reports -1 when no tab is current.
    if (index < 0 || index >= 7) return;
    for (int i = 0; i < 7; ++i) panels_[i]->setVisible(i == index);
    const PageRow& page = kPages[index];
    if (page.timer1) timer1_->start();
    else timer1_->stop();
    // Stopped for each page, so that the entry routines below run without its tick. For index 5
    // the order is timer off, InterfacePageEntry, timer on, with the first poll a full 1000 ms
    // later.
    timer2_->stop();
    switch (index) {
    case kTerminalPage: TerminalPageEntry(); break;
    case kInterfacePage: InterfacePageEntry(); break;
    case kScopePage: ScopePageEntry(); break;
    default: break;
    }
    // After the entry's own bytes, so that no poll comes between them.
    if (page.timer2) timer2_->start();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The window stays open while a handler further up the call stack still uses the form;
    // BusyScope calls close() again when that handler ends.
    if (busy_) {
        closePending_ = true;
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    platform::EndRunAfterClose(this);
}

void TForm1::FormClose() { WriteSettings(); }

// A file that cannot be made is passed over in silence; one that was made
// but could not be written is reported, as the class library reports an
// input/output error.
void TForm1::WriteSettings()
{
    if (kitsettings::WritePortNumber(PortNumber) == kitsettings::WriteResult::IoError)
        platform::AppMessageBox(Display(kitsettings::WriteErrorText()), kAboutCaption, platform::MsgButtons::Ok,
                                platform::MsgIcon::Error);
}

void TForm1::beenden1Click()
{
    // The settings need no writing here: the postponed close passes through closeEvent, which does
    // it.
    if (busy_) {
        closePending_ = true;
        return;
    }
    WriteSettings();
    close();
}

void TForm1::ber1Click()
{
    QMessageBox box(QMessageBox::NoIcon, kAboutCaption, kAboutText, QMessageBox::Ok, this);
    box.exec();
}

void TForm1::PrepareUpload()
{
    timer1_->stop();
    // The chip runs until the programmer takes it.
    kitisp::SetPin(kitisp::kPb0, 1);
    kitisp::SetPin(kitisp::Pin::Reset, 1);
    kitisp::SetPin(kitisp::kPb2, 1);
    // Clearing a checked box emits toggled, so CheckBoxDTRClick takes PB0 from the 1 set above to
    // 0; the next line does the same for PB2.
    checkBoxDtr_->setChecked(false);
    checkBoxTxd_->setChecked(false);
    edit6_->setText(" ");
}

void TForm1::UploadClick()
{
    if (busy_) return;
    // Created before the dialog opens, so that a close request is also put off while the user is
    // choosing a file.
    BusyScope busy(*this);
    PrepareUpload();
    // The name offered is the pattern; the dialog filters by it.
    openDialog1_->SetFileName(kitisp::kHexPattern);
    const bool chosen = openDialog1_->Execute();
    const std::string& path = openDialog1_->FileName();
    setWindowTitle(chosen ? platform::PathText(path) : QString(kitisp::kHexPattern));
    // A cancelled dialog still reaches the programmer, as an empty optional, and the title then
    // shows the pattern in place of a path.
    programmer_.LoadHexFile(chosen ? std::optional<std::string>(path) : std::nullopt);
}

void TForm1::Button7Click()
{
    if (busy_) return;
    BusyScope busy(*this);
    PrepareUpload();
    programmer_.ReloadHexFile();
}

void TForm1::ProgramHexClick()
{
    if (busy_) return;
    BusyScope busy(*this);
    programmer_.PresetFuses(kitisp::FusePreset::Mhz8Bootloader);
}

void TForm1::ButtonKalClick()
{
    if (busy_) return;
    BusyScope busy(*this);
    programmer_.PresetFuses(kitisp::FusePreset::Mhz1Default);
}

// The box is named for DTR, but it drives PB0, which its caption gives as the RTS line.
void TForm1::CheckBoxDTRClick() { kitisp::SetPin(kitisp::kPb0, checkBoxDtr_->isChecked() ? 1 : 0); }

void TForm1::CheckBoxTXDClick() { kitisp::SetPin(kitisp::kPb2, checkBoxTxd_->isChecked() ? 1 : 0); }

void TForm1::ShowListing(const std::string& text)
{
    memo1_->setPlainText(Display(text));
    // Replacing the text puts the cursor at the start; moving it to the end brings the last lines
    // of a long listing into view.
    memo1_->moveCursor(QTextCursor::End);
}

void TForm1::ShowFuseStatus(const std::string& text) { edit4_->setText(Display(text)); }

void TForm1::ShowUploadStatus(const std::string& text) { edit6_->setText(Display(text)); }

void TForm1::SetProgressMax(int max) { progressBar2_->setMaximum(max); }

void TForm1::SetProgress(int position) { progressBar2_->setValue(position); }

// Runs waiting events inside the programmer's call, so clicks, timers and close requests can
// arrive in the middle of a handler. A new handler that touches the port or the chip has to test
// busy_ as the others do.
void TForm1::ProcessMessages() { QCoreApplication::processEvents(); }

}  // namespace kit
