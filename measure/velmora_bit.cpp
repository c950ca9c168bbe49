#include "velmora_bit.h"

#include "measure/controls/DefDiagram.h"
#include "measure/devices/velmhard.h"
#include "measure/formparts.h"
#include "measure/logic/recorders.h"
#include "measure/velmora.h"
#include "platform/core/numformat.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/colorbox.h"
#include "platform/qt/textbox.h"
#include "platform/qt/trackbar.h"
#include "platform/qt/vclapp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

using namespace platform;

TBitPage::TBitPage(TForm1& form, QWidget* page)
    : form_(form), separator_(SystemDecimalSeparator())
{
    dddiagram = new TDefDiagram;
    dddiagram->setObjectName("dddiagram");
    dddiagram->SetColor(clNavy);
    dddiagram->SetColorGrid(clGray);
    dddiagram->SetColorText(clSilver);
    dddiagram->SetColorPoint(clMaroon);
    dddiagram->SetColorLine(clGreen);
    dddiagram->SetSample(false);
    dddiagram->SetCaptionX("t in Sekunden");
    dddiagram->SetCaptionY("Eing\xE4nge");
    dddiagram->SetDiaMode(mdNormal);
    dddiagram->SetDiaType(ltXLINYLIN);
    dddiagram->SetXmin(0);
    dddiagram->SetXmax(10);
    dddiagram->SetYmin(0);
    dddiagram->SetYmax(8);
    dddiagram->SetYdiv(1);
    dddiagram->OnPainted = [this](TDefDiagram*) { dddiagramPainted(); };

    // Two rows: the run's controls, then the colours.
    constexpr int kRunRow = 4, kColourRow = 29, kBarHeight = 54;
    Panel12 = Panel(nullptr, "Panel12", 0, 0, 430, kBarHeight);
    Panel12->setMinimumHeight(kBarHeight);
    Splitter4 = RecorderSplitter(page, "Splitter4", dddiagram, Panel12);

    // Vertical, 0 (running) at the top as the class library's track bar has it.
    ddstart = new TTrackBar(Qt::Vertical, Panel12);
    ddstart->setObjectName("ddstart");
    ddstart->setRange(0, 1);
    ddstart->setPageStep(1);
    ddstart->setInvertedAppearance(true);
    ddstart->setInvertedControls(true);
    ddstart->setValue(1);
    ddstart->Tag = 1;
    ddstart->setGeometry(6, 4, 22, kBarHeight - 8);
    QObject::connect(ddstart, &TTrackBar::valueChanged, ddstart, [this](int) { Guarded([this] { ddstartChange(); }); });
    Label13 = Label(Panel12, "Label13", "Start", 30, 21);

    timedd = new QComboBox(Panel12);
    timedd->setObjectName("timedd");
    for (const recorders::RunRow& row : recorders::kRunTable) timedd->addItem(QString::fromLatin1(row.Text));
    timedd->setCurrentIndex(-1);  // the form selects no item
    timedd->setGeometry(0, kRunRow, 0, 21);
    QObject::connect(timedd, &QComboBox::activated, timedd, [this](int) { Guarded([this] { timeddChange(); }); });

    bitdauer = new QCheckBox(QString::fromUtf8("&Dauer"), Panel12);
    bitdauer->setObjectName("bitdauer");
    bitdauer->setGeometry(0, kRunRow + 2, 0, 17);

    ddcolor = new TColorBox(Panel12);
    ddcolor->setObjectName("ddcolor");
    ddcolor->setGeometry(0, kColourRow, 0, 21);
    ddcolor->SetSelected(clNavy);
    ddcolor->OnChange = [this](TColorBox*) { Guarded([this] { colorddChange(); }); };

    ddcolorsel = new QComboBox(Panel12);
    ddcolorsel->setObjectName("ddcolorsel");
    for (const char* item : {"Hintergrund", "Stift", "Gitter", "Schrift"}) ddcolorsel->addItem(QString::fromUtf8(item));
    ddcolorsel->setCurrentIndex(0);
    ddcolorsel->setGeometry(0, kColourRow, 0, 21);
    const int rows = Label13->x() + Label13->width() + 4;
    SideBySide(rows, {timedd, bitdauer});
    SideBySide(rows, {ddcolor, ddcolorsel});
    QObject::connect(ddcolorsel, &QComboBox::activated, ddcolorsel, [this](int) { Guarded([this] { ddcolorselChange(); }); });

    ddmemo = new platform::TextBox(Panel12);
    ddmemo->setObjectName("ddmemo");
    ddmemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ddmemo->hide();

    ddtimer = new QTimer(&form);
    ddtimer->setObjectName("ddtimer");
    ddtimer->setTimerType(Qt::PreciseTimer);
    ddtimer->setInterval(100);
    QObject::connect(ddtimer, &QTimer::timeout, ddtimer, [this] { Guarded([this] { ddtimerTimer(); }); });

    ddmenu = new QMenu(dddiagram);
    ddmenu->setObjectName("ddmenu");
    KopierenalsBild2 = ddmenu->addAction(QString::fromUtf8("Kopieren als Bild"));
    KopierenalsBild2->setObjectName("KopierenalsBild2");
    QObject::connect(KopierenalsBild2, &QAction::triggered, ddmenu, [this] { Guarded([this] { form_.Kopieren1Click(); }); });
    MenuItem1 = ddmenu->addAction(QString::fromUtf8("Kopieren als Text"));
    MenuItem1->setObjectName("MenuItem1");
    QObject::connect(MenuItem1, &QAction::triggered, ddmenu, [this] { Guarded([this] { MenuItem1Click(); }); });
    dddiagram->SetPopupMenu(ddmenu);
}

TBitPage::~TBitPage() = default;

void TBitPage::CreateRecorder()
{
    timedd->setCurrentIndex(3);  // " 10 Sekunden", which the diagram's Xmax 10 matches
    ddcolorsel->setCurrentIndex(0);
    rec_ = std::make_unique<recorders::DDRecorder>();
    rec_->Allocate();
}

void TBitPage::FreeRecorder()
{
    ddtimer->stop();
    rec_.reset();
}

void TBitPage::timeddChange()
{
    const int i = timedd->currentIndex();
    dddiagram->SetXmax(recorders::TimeTable(i) / 1000);
    dddiagram->SetXdiv(recorders::XdivTable(i));
}

void TBitPage::ddstartChange()
{
    if (ddstart->Tag == ddstart->value()) return;
    const int i = timedd->currentIndex();
    if (ddstart->value() == 0) {
        if (rec_) rec_->Start(i);
        dddiagram->Invalidate();
        if (rec_) ddtimer->setInterval(rec_->Interval());
        timedd->setEnabled(false);
        ddtimer->start();
    } else {
        ddtimer->stop();
        timedd->setEnabled(true);
    }
    ddstart->Tag = ddstart->value();
}

void TBitPage::ddtimerTimer()
{
    if (!rec_) return;
    RecorderDiagram diagram(*dddiagram);
    const recorders::TickResult result = rec_->Tick(velmhard::Hardware(), diagram);
    if (result == recorders::TickResult::ReadFailed) {
        form_.NoHardClick();
        return;
    }
    if (result != recorders::TickResult::RunEnded) return;
    ddtimer->stop();
    ddstart->setValue(1);  // the stop branch runs
    timedd->setEnabled(true);
    if (bitdauer->isChecked()) {
        // Through the switch, so that the start branch begins the next run.
        ddstart->setValue(1);
        ddstart->setValue(0);
    }
}

void TBitPage::dddiagramPainted()
{
    if (!rec_) return;
    RecorderDiagram diagram(*dddiagram);
    rec_->Redraw(diagram);
}

void TBitPage::ddcolorselChange()
{
    switch (ddcolorsel->currentIndex()) {
    case 0: ddcolor->SetSelected(dddiagram->Color()); break;
    case 1:
        if (rec_) ddcolor->SetSelected(rec_->PenColor);
        break;
    case 2: ddcolor->SetSelected(dddiagram->ColorGrid()); break;
    case 3: ddcolor->SetSelected(dddiagram->ColorText()); break;
    default: break;
    }
}

void TBitPage::colorddChange()
{
    const TColor color = ddcolor->Selected();
    switch (ddcolorsel->currentIndex()) {
    case 0: dddiagram->SetColor(color); break;
    case 1:
        if (rec_) rec_->PenColor = color;
        // During a run the new colour takes the next segments; the whole
        // record at the next repaint.
        if (!ddtimer->isActive()) dddiagram->Invalidate();
        break;
    case 2: dddiagram->SetColorGrid(color); break;
    case 3: dddiagram->SetColorText(color); break;
    default: break;
    }
}

void TBitPage::MenuItem1Click()
{
    ddmemo->clear();
    if (rec_) ClipboardSetText(rec_->CopyText(separator_));
}
