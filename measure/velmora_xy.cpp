#include "velmora_xy.h"

#include "measure/controls/DefAmm.h"
#include "measure/controls/DefDiagram.h"
#include "measure/devices/velmhard.h"
#include "measure/formparts.h"
#include "measure/velmora.h"
#include "platform/core/numformat.h"
#include "platform/qt/canvas.h"
#include "platform/qt/qcodepages.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/colorbox.h"
#include "platform/qt/textbox.h"
#include "platform/qt/trackbar.h"
#include "platform/qt/vclapp.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

using namespace platform;

namespace {

const char* const kIntervals[] = {"Sehr Schnell", "Schnell", "Mittel", "Langsam", "Sehr Langsam"};
const char* const kInputs[] = {"A-Eingang", "B-Eingang", "C-Eingang", "D-Eingang"};

int IntervalOf(int item)
{
    switch (item) {
    case 0: return 10;
    case 2: return 1000;
    case 3: return 5000;
    case 4: return 60000;
    default: return 100;
    }
}

// A drop-down list on the row at y; its column and width come with the rest of its row.
QComboBox* DropDown(QWidget* parent, const char* name, std::initializer_list<const char*> items, int y)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const char* item : items) box->addItem(QString::fromUtf8(item));
    box->setGeometry(0, y, 0, 21);
    return box;
}

}  // namespace

// What the recorder draws on and changes: this page's controls.
class TXYPage::View final : public xyrec::XYView {
public:
    explicit View(TXYPage& page) : p_(page) {}
    void NoHardware() override { p_.form_.NoHardClick(); }
    void SetLabels(const std::string& x, const std::string& y) override
    {
        p_.LabelX->setText(FromAnsi(x));
        p_.LabelY->setText(FromAnsi(y));
    }
    void SetXorPen(bool on) override { p_.xydiagram->GetCanvas().Pen().Mode = on ? pmXor : pmCopy; }
    void SetLineColor(TColor color) override { p_.xydiagram->SetColorLine(color); }
    void DrawLine(double x1, double y1, double x2, double y2) override { p_.xydiagram->DrawLine(x1, y1, x2, y2); }
    void DrawPoint(double x, double y) override { p_.xydiagram->DrawPoint(x, y); }
    void SetBarPosition(std::int32_t position) override { p_.xybar->setValue(position); }
    void StopRecording() override { p_.xystart->setValue(1); }

private:
    TXYPage& p_;
};

TXYPage::TXYPage(TForm1& form, QWidget* page)
    : form_(form), view_(std::make_unique<View>(*this)), separator_(SystemDecimalSeparator())
{
    xydiagram = new TDefDiagram;
    xydiagram->setObjectName("xydiagram");
    xydiagram->SetColor(clNavy);
    xydiagram->SetColorGrid(clGray);
    xydiagram->SetColorText(clSilver);
    xydiagram->SetColorPoint(clYellow);
    xydiagram->SetColorLine(clLime);
    xydiagram->SetSample(false);
    xydiagram->SetCaptionX("U1 in Volt");
    xydiagram->SetCaptionY("U2 in Volt");
    xydiagram->SetDiaMode(mdNormal);
    xydiagram->SetDiaType(ltXLINYLIN);
    xydiagram->SetXmin(0);
    xydiagram->SetXmax(5);
    xydiagram->SetYmin(0);
    xydiagram->SetYmax(5);
    xydiagram->OnPainted = [this](TDefDiagram*) { xydiagramPainted(); };

    constexpr int kPanelWidth = 430;
    xypanel = Panel(nullptr, "xypanel", 0, 0, kPanelWidth, 81);
    xypanel->setMinimumHeight(81);
    SplitterXY = RecorderSplitter(page, "SplitterXY", xydiagram, xypanel);

    xytime = DropDown(xypanel, "xytime", {kIntervals[0], kIntervals[1], kIntervals[2], kIntervals[3], kIntervals[4]}, 4);
    xytime->setToolTip(QString::fromUtf8("Messfolge"));
    QObject::connect(xytime, &QComboBox::activated, xytime, [this](int) { Guarded([this] { xytimeChange(); }); });

    // Vertical, 0 at the top as the class library's track bar has it.
    xystart = new TTrackBar(Qt::Vertical, xypanel);
    xystart->setObjectName("xystart");
    xystart->setRange(0, 1);
    xystart->setPageStep(1);
    xystart->setInvertedAppearance(true);
    xystart->setInvertedControls(true);
    xystart->setValue(1);
    xystart->Tag = 0;
    xystart->setGeometry(10, 30, 22, 45);
    QObject::connect(xystart, &TTrackBar::valueChanged, xystart, [this](int) { Guarded([this] { xystartChange(); }); });
    Label14 = Label(xypanel, "Label14", "Start/Stop", 36, 44);

    LabelXAchse = Label(xypanel, "Label15", "X-Achse:", 0, 8);
    LabelYAchse = Label(xypanel, "Label16", "Y-Achse:", 0, 40);
    ComboBoxXYX = DropDown(xypanel, "ComboBoxXYX", {kInputs[0], kInputs[1], kInputs[2], kInputs[3]}, 4);
    ComboBoxXYY = DropDown(xypanel, "ComboBoxXYY", {kInputs[0], kInputs[1], kInputs[2], kInputs[3]}, 36);
    ComboBoxXYX->setCurrentIndex(0);
    ComboBoxXYY->setCurrentIndex(1);
    for (QComboBox* box : {ComboBoxXYX, ComboBoxXYY})
        QObject::connect(box, &QComboBox::activated, box, [this](int) { Guarded([this] { ComboBoxXYYChange(); }); });
    LabelX = new QLabel(xypanel);
    LabelX->setObjectName("LabelX");
    LabelY = new QLabel(xypanel);
    LabelY->setObjectName("LabelY");
    LabelX->setGeometry(0, 8, 0, 16);
    LabelY->setGeometry(0, 40, 0, 16);
    for (QLabel* l : {LabelX, LabelY}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    xycolor = new TColorBox(xypanel, TColorBox::kAllColors | TColorBox::cbIncludeDefault | TColorBox::cbCustomColor);
    xycolor->setObjectName("xycolor");
    xycolor->setGeometry(0, 4, 0, 21);
    xycolor->SetSelected(clNavy);
    xycolor->setToolTip(QString::fromUtf8("Auswahlmenü..."));
    xycolor->OnChange = [this](TColorBox*) { Guarded([this] { xycolorChange(); }); };
    xybar = new QProgressBar(xypanel);
    xybar->setObjectName("xybar");
    xybar->setGeometry(0, 40, 0, 16);
    xybar->setTextVisible(false);
    xybar->setRange(0, 100);
    xybar->setValue(0);
    xybar->setToolTip(QString::fromUtf8("Messdatenspeicher"));

    // Every choice reads whole: the interval, the inputs, and on the right the
    // colour box above the memory bar; the two values take the room between.
    const int axes = SideBySide(4, {xytime}) + 4;
    SideBySide(axes, {LabelXAchse, ComboBoxXYX}, 3);
    const int values = SideBySide(axes, {LabelYAchse, ComboBoxXYY}, 3) + 2;
    const int colours = kPanelWidth - xycolor->minimumSizeHint().width();
    for (QWidget* w : {static_cast<QWidget*>(xycolor), static_cast<QWidget*>(xybar)})
        w->setGeometry(colours, w->y(), kPanelWidth - colours, w->height());
    for (QLabel* l : {LabelX, LabelY}) l->setGeometry(values, l->y(), colours - 4 - values, l->height());

    xymemo = new platform::TextBox(xypanel);
    xymemo->setObjectName("xymemo");
    xymemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    xymemo->hide();

    xymenu = new QMenu(xydiagram);
    xymenu->setObjectName("xymenu");
    KopierenalsBild1 = xymenu->addAction(QString::fromUtf8("Kopieren als Bild"));
    KopierenalsBild1->setObjectName("KopierenalsBild1");
    QObject::connect(KopierenalsBild1, &QAction::triggered, xymenu, [this] { Guarded([this] { form_.Kopieren1Click(); }); });
    KopierenalsText2 = xymenu->addAction(QString::fromUtf8("Kopieren als Text"));
    KopierenalsText2->setObjectName("KopierenalsText2");
    QObject::connect(KopierenalsText2, &QAction::triggered, xymenu, [this] { Guarded([this] { KopierenalsText2Click(); }); });
    xydiagram->SetPopupMenu(xymenu);

    xypop = new QMenu(xycolor);
    xypop->setObjectName("xypop");
    struct Item {
        QAction** action;
        const char* name;
        const char* caption;
        void (TXYPage::*handler)();
    };
    const Item items[] = {
        {&Hintergrund1, "Hintergrund1", "Hintergrund", &TXYPage::Hintergrund1Click},
        {&Gitter1, "Gitter1", "Punkt", &TXYPage::Gitter1Click},
        {&StiftA1, "StiftA1", "Stift", &TXYPage::StiftA1Click},
        {&StiftB1, "StiftB1", "Gitter", &TXYPage::StiftB1Click},
        {&Schrift1, "Schrift1", "Schrift", &TXYPage::Schrift1Click},
    };
    for (const Item& item : items) {
        *item.action = xypop->addAction(QString::fromUtf8(item.caption));
        (*item.action)->setObjectName(item.name);
        const auto handler = item.handler;
        QObject::connect(*item.action, &QAction::triggered, xypop, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    }
    xycolor->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(xycolor, &QWidget::customContextMenuRequested, xypop,
                     [this](const QPoint& at) { xypop->popup(xycolor->mapToGlobal(at)); });

    // On from start-up to shut-down, on every page; only its interval changes.
    xytimer = new QTimer(&form);
    xytimer->setObjectName("xytimer");
    xytimer->setTimerType(Qt::PreciseTimer);
    xytimer->setInterval(100);
    QObject::connect(xytimer, &QTimer::timeout, xytimer, [this] { Guarded([this] { xytimerTimer(); }); });
    xytimer->start();
}

TXYPage::~TXYPage() = default;

void TXYPage::CreateRecorder()
{
    xytime->setCurrentIndex(1);  // "Schnell", the timer's 100 ms
    rec_ = std::make_unique<xyrec::XYRecorder>();
}

void TXYPage::FillMemoryBar()
{
    xybar->setMaximum(xyrec::kBarMax);
    xybar->setValue(xyrec::kBarMax);
}

void TXYPage::FreeRecorder()
{
    xytimer->stop();
    rec_.reset();
}

bool TXYPage::TestDef(int n) const
{
    const auto& meters = form_.Meters;
    return n >= 1 && n <= 4 && meters[n - 1]->IsDef();
}

xyrec::Choice TXYPage::CurrentChoice() const
{
    xyrec::Choice c;
    c.x = ComboBoxXYX->currentIndex() + 1;
    c.y = ComboBoxXYY->currentIndex() + 1;
    auto conversion = [this](int n) {
        xyrec::Conversion conv;
        conv.isDef = TestDef(n);
        if (conv.isDef) conv.def = &defunit::Defs()[n];
        conv.countsPerVolt = CountsPerVolt;
        return conv;
    };
    c.cx = conversion(c.x);
    c.cy = conversion(c.y);
    c.separator = separator_;
    return c;
}

void TXYPage::xytimeChange() { xytimer->setInterval(IntervalOf(xytime->currentIndex())); }

void TXYPage::xytimerTimer()
{
    if (rec_) rec_->Tick(velmhard::Hardware(), CurrentChoice(), xystart->value() == 0, *view_);
}

void TXYPage::xydiagramPainted()
{
    if (rec_) rec_->Redraw(CurrentChoice(), *view_);
}

void TXYPage::xystartChange()
{
    if (xystart->Tag == xystart->value()) return;
    if (rec_) rec_->Clear();
    xydiagram->Invalidate();
    xybar->setMaximum(xyrec::kBarMax);
    xybar->setValue(0);
    xystart->Tag = xystart->value();
}

void TXYPage::ComboBoxXYYChange()
{
    const int x = ComboBoxXYX->currentIndex() + 1;
    const int y = ComboBoxXYY->currentIndex() + 1;
    const xyrec::Axes a = xyrec::ChooseAxes(x, y, TestDef(x), TestDef(y), velmhard::Hardware().GetHardwareType());
    if (a.captionX) xydiagram->SetCaptionX(*a.captionX);
    if (a.captionY) xydiagram->SetCaptionY(*a.captionY);
    xydiagram->SetXmax(a.xmax);
    xydiagram->SetYmax(a.ymax);
    if (a.xDef) xydiagram->SetXDavadiziru(defunit::Defs()[x]);
    if (a.yDef) xydiagram->SetYDavadiziru(defunit::Defs()[y]);
    xydiagram->SetDiaType(a.type);
    xydiagram->Invalidate();
}

void TXYPage::Hintergrund1Click()
{
    if (rec_) rec_->ColorTarget = 0;
    xycolorselChange();
}

void TXYPage::Gitter1Click()
{
    if (rec_) rec_->ColorTarget = 1;
    xycolorselChange();
}

void TXYPage::StiftA1Click()
{
    if (rec_) rec_->ColorTarget = 2;
    xycolorselChange();
}

void TXYPage::StiftB1Click()
{
    if (rec_) rec_->ColorTarget = 3;
    xycolorselChange();
}

void TXYPage::Schrift1Click()
{
    if (rec_) rec_->ColorTarget = 4;
    xycolorselChange();
}

void TXYPage::xycolorselChange()
{
    if (!rec_) return;
    switch (rec_->ColorTarget) {
    case 0: xycolor->SetSelected(xydiagram->Color()); break;
    case 1: xycolor->SetSelected(xydiagram->ColorPoint()); break;
    case 2: xycolor->SetSelected(rec_->PenColor); break;
    case 3: xycolor->SetSelected(xydiagram->ColorGrid()); break;
    case 4: xycolor->SetSelected(xydiagram->ColorText()); break;
    default: break;
    }
}

void TXYPage::xycolorChange()
{
    if (!rec_) return;
    const TColor color = xycolor->Selected();
    switch (rec_->ColorTarget) {
    case 0: xydiagram->SetColor(color); break;
    case 1:
        // The repaint forgets the cursor, so the old one is never XORed in the new colour.
        xydiagram->SetColorPoint(color);
        xydiagram->Invalidate();
        break;
    case 2: rec_->PenColor = color; break;
    case 3: xydiagram->SetColorGrid(color); break;
    case 4: xydiagram->SetColorText(color); break;
    default: break;
    }
}

void TXYPage::KopierenalsText2Click()
{
    // The memo only carried the text to the clipboard and is left empty.
    xymemo->clear();
    if (rec_) ClipboardSetText(rec_->TextCopy(CurrentChoice()));
}
