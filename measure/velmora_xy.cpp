/*
 * Builds the controls of an XY recorder page and links them to Recorder, which holds the recording
 * state and does the drawing. The constructor creates the diagram, the bar, the menus and a
 * running timer. On each tick, the current choices go to Recorder.Tick, which draws through a
 * RecorderDiagram and reaches the page's controls through View. Each repaint of the diagram calls
 * Recorder.Redraw. FormCreateStep must follow construction, and FormDestroyStep stops the timer
 * before the recorder's buffer goes.
 */
#include "velmora_xy.h"

#include "measure/controls/DefAmm.h"
#include "measure/controls/DefDiagram.h"
#include "measure/devices/velmhard.h"
#include "measure/formparts.h"
#include "measure/velmora.h"
#include "platform/core/numformat.h"
#include "platform/qt/colorbox.h"
#include "platform/qt/qcodepages.h"
#include "platform/qt/trackbar.h"
#include "platform/qt/vclapp.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>

using namespace platform;

namespace {

// The order must match the cases of IntervalOf, which gets the index of the chosen entry.
const char* const kIntervals[] = {"Sehr Schnell", "Schnell", "Mittel", "Langsam", "Sehr Langsam"};
// An entry's index plus 1 is the input number used by TestDef and CurrentChoice, so "C-Eingang" at
// index 2 is input 3.
const char* const kInputs[] = {"A-Eingang", "B-Eingang", "C-Eingang", "D-Eingang"};
// The bar's rows: the X input, the Y input, the colours and the memory.
constexpr int kXRow = 4, kYRow = 30, kColourRow = 56;

// Turns the index of an interval entry into milliseconds: 3 ("Langsam") gives 5000. Index 1
// ("Schnell") has no case of its own and takes the default of 100, as does -1, the index of a
// combo box without a choice.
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

}  // namespace

// What the recorder changes besides the diagram: this page's controls.
class TXYPage::View final : public recorders::XYView {
public:
    // Holds only a reference, so a View must not outlive its page; xytimerTimer makes a new one
    // for each tick.
    explicit View(TXYPage& page) : p_(page) {}
    void SetLabels(const std::string& x, const std::string& y) override
    {
        p_.LabelX->setText(FromAnsi(x));
        p_.LabelY->setText(FromAnsi(y));
    }
    void SetBarPosition(std::int32_t position) override { p_.xybar->setValue(position); }
    // Position 1 means not recording, so the next tick passes false for the recording flag.
    void StopRecording() override { p_.xystart->setValue(1); }

private:
    TXYPage& p_;
};

// Creates the controls before the code that positions or connects them. Callbacks that capture
// this are tied to scope_, so it has to exist before the first of them is made.
TXYPage::TXYPage(TForm1& form, QWidget* page)
    : DecimalSeparator(SystemDecimalSeparator()), form_(form), scope_(std::make_unique<QObject>(&form))
{
    scope_->setObjectName("XYPage");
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
    xydiagram->OnPainted = WhileAlive<TDefDiagram*>(scope_.get(), [this] { xydiagramPainted(); });

    RecorderBar bar(page, "SplitterXY", xydiagram, "xypanel", 81, scope_.get());
    xypanel = bar.Bar();
    SplitterXY = bar.Splitter();

    // xytimeChange uses xytimer, which is created only at the end of this constructor, so the
    // first choice has to wait for FormCreateStep.
    xytime = bar.DropDownList("xytime", kIntervals, 4, [this] { xytimeChange(); });
    xytime->setToolTip(QString::fromUtf8("Messfolge"));
    xystart = bar.StartSwitch("xystart", {10, 30, 22, 45}, 0, [this] { xystartChange(); });
    Label14 = Label(xypanel, "Label14", "Start/Stop", 36, 44);

    LabelXAchse = Label(xypanel, "Label15", "X-Achse:", 0, kXRow + 4);
    LabelYAchse = Label(xypanel, "Label16", "Y-Achse:", 0, kYRow + 4);
    ComboBoxXYX = bar.DropDownList("ComboBoxXYX", kInputs, kXRow, [this] { ComboBoxXYYChange(); });
    ComboBoxXYY = bar.DropDownList("ComboBoxXYY", kInputs, kYRow, [this] { ComboBoxXYYChange(); });
    // ComboBoxXYYChange reads both boxes, so both have to exist before either one gets its choice.
    ComboBoxXYX->setCurrentIndex(0);
    ComboBoxXYY->setCurrentIndex(1);
    LabelX = new QLabel(xypanel);
    LabelX->setObjectName("LabelX");
    LabelY = new QLabel(xypanel);
    LabelY->setObjectName("LabelY");
    // Only the top and the height count here. The left edge and the width stay 0 until the widths
    // of the captions and boxes beside them are known.
    LabelX->setGeometry(0, kXRow + 2, 0, 16);
    LabelY->setGeometry(0, kYRow + 2, 0, 16);
    for (QLabel* l : {LabelX, LabelY}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    xycolor = bar.ColourBox("xycolor", kColourRow,
                            TColorBox::kAllColors | TColorBox::cbIncludeDefault | TColorBox::cbCustomColor,
                            [this] { xycolorChange(); });
    xycolor->setToolTip(QString::fromUtf8("Auswahlmenü..."));
    xybar = new QProgressBar(xypanel);
    xybar->setObjectName("xybar");
    xybar->setGeometry(0, kColourRow + 2, 0, 16);
    xybar->setTextVisible(false);
    xybar->setRange(0, 100);
    xybar->setValue(0);
    xybar->setToolTip(QString::fromUtf8("Messdatenspeicher"));

    // Every choice reads whole: the interval on the left, each input with its
    // value on a row of its own, the colour box and the memory bar below them.
    // The values take the rest of their rows, room for a definition's largest
    // number in fixed notation.
    const int axes = SideBySide(4, {xytime}) + 4;
    SideBySide(axes, {LabelXAchse, ComboBoxXYX}, 3);
    const int values = SideBySide(axes, {LabelYAchse, ComboBoxXYY}, 3) + 2;
    // Left edge plus width gives RecorderBar::kWidth, so the value labels end there however wide
    // the boxes turn out.
    for (QLabel* l : {LabelX, LabelY}) l->setGeometry(values, l->y(), RecorderBar::kWidth - values, l->height());
    const int memory = SideBySide(axes, {xycolor}) + 4;
    xybar->setGeometry(memory, xybar->y(), RecorderBar::kWidth - memory, xybar->height());

    xymemo = bar.CopyMemo("xymemo");

    const CopyMenu menu = RecorderCopyMenu(xydiagram, "xymenu", "KopierenalsBild1", "KopierenalsText2", scope_.get(),
                                           [this] { form_.Kopieren1Click(); }, [this] { KopierenalsText2Click(); });
    xymenu = menu.Menu;
    KopierenalsBild1 = menu.Picture;
    KopierenalsText2 = menu.Text;

    xypop = new QMenu(xycolor);
    xypop->setObjectName("xypop");
    struct Item {
        QAction** action;
        const char* name;
        const char* caption;
        void (TXYPage::*handler)();
    };
    // The captions, not the names, tell which colour an entry picks: StiftB1 reads "Gitter" and
    // its handler selects target 3, the grid colour, while Gitter1 reads "Punkt" and selects
    // target 1, the point colour.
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
        // Copied out of the table because the lambda runs long after items, a local array, is
        // gone.
        const auto handler = item.handler;
        platform::Connect(*item.action, &QAction::triggered, scope_.get(), [this, handler] { (this->*handler)(); });
    }
    // Without this policy Qt does not emit customContextMenuRequested, and xypop would not open.
    // The signal's position is relative to xycolor, hence the mapping to screen coordinates.
    xycolor->setContextMenuPolicy(Qt::CustomContextMenu);
    platform::Connect(xycolor, &QWidget::customContextMenuRequested, scope_.get(),
                      [this](const QPoint& at) { xypop->popup(xycolor->mapToGlobal(at)); });

    // On from start-up to shut-down, on every page; only its interval changes.
    xytimer = RecorderTimer(scope_.get(), "xytimer", [this] { xytimerTimer(); });
    xytimer->setInterval(100);
    xytimer->start();
}

// Defined here because deleting scope_ needs the complete QObject type, which the header only
// declares. Its deletion also ends the page's connections and its timer.
TXYPage::~TXYPage() = default;

void TXYPage::FormCreateStep()
{
    xytime->setCurrentIndex(1);  // "Schnell", the timer's 100 ms
    Recorder.Allocate();
}

// The maximum has to come first: QProgressBar ignores a value outside its range, and the
// constructor leaves that range at 0 to 100.
void TXYPage::FillMemoryBar()
{
    xybar->setMaximum(recorders::kBarMax);
    xybar->setValue(recorders::kBarMax);
}

void TXYPage::FormDestroyStep()
{
    // Stopped first, so that no tick reaches the recorder once Free has run.
    xytimer->stop();
    Recorder.Free();
}

// The range test comes first and guards the array access: a box without a choice gives n = 0 and
// the answer false. Input 4 reads meters[3].
bool TXYPage::TestDef(int n) const
{
    const auto& meters = form_.Meters;
    return n >= 1 && n <= 4 && meters[n - 1]->IsDef();
}

// Collects the page's settings afresh for each tick, repaint and text copy, so a changed box or
// definition counts from the next call on.
recorders::Choice TXYPage::CurrentChoice() const
{
    recorders::Choice c;
    c.x = ComboBoxXYX->currentIndex() + 1;
    c.y = ComboBoxXYY->currentIndex() + 1;
    auto conversion = [this](int n) {
        recorders::Conversion conv;
        conv.isDef = TestDef(n);
        // Defs is indexed by the input number itself, Meters by the number less 1: input 2 uses
        // Defs()[2] but meters[1]. The pointer is set only when isDef is true, so test that before
        // using it.
        if (conv.isDef) conv.def = &defunit::Defs()[n];
        conv.countsPerVolt = CountsPerVolt;
        return conv;
    };
    c.cx = conversion(c.x);
    c.cy = conversion(c.y);
    c.separator = DecimalSeparator;
    return c;
}

// Changing the interval of a running QTimer restarts its wait, so going from 60000 ms to 10 ms
// does not first sit out the old minute.
void TXYPage::xytimeChange() { xytimer->setInterval(IntervalOf(xytime->currentIndex())); }

// Runs whether or not the switch is at 0; the position only sets the recording flag. A failed read
// is handed to the window's NoHardClick.
void TXYPage::xytimerTimer()
{
    RecorderDiagram diagram(*xydiagram);
    View view(*this);
    if (Recorder.Tick(velmhard::Hardware(), CurrentChoice(), xystart->value() == 0, diagram, view) ==
        recorders::TickResult::ReadFailed)
        form_.NoHardClick();
}

void TXYPage::xydiagramPainted()
{
    RecorderDiagram diagram(*xydiagram);
    Recorder.Redraw(CurrentChoice(), diagram);
}

void TXYPage::xystartChange()
{
    // Tag holds the position handled last, so a repeated notice of the same position clears
    // nothing. Going from 1 to 0 passes once and stores 0; a second notice with 0 returns here.
    if (xystart->Tag == xystart->value()) return;
    Recorder.Clear();
    xydiagram->Invalidate();
    xybar->setMaximum(recorders::kBarMax);
    xybar->setValue(0);
    xystart->Tag = xystart->value();
}

// Serves both boxes, since the axes depend on the pair of inputs. ChooseAxes decides from the
// input numbers, their definitions and the hardware type; an empty caption result leaves the
// present caption standing.
void TXYPage::ComboBoxXYYChange()
{
    const int x = ComboBoxXYX->currentIndex() + 1;
    const int y = ComboBoxXYY->currentIndex() + 1;
    const recorders::Axes a = recorders::ChooseAxes(x, y, TestDef(x), TestDef(y), velmhard::Hardware().GetHardwareType());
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
    // The target has to be set before the call, because xycolorselChange uses it to choose which
    // colour to show in the box.
    Recorder.ColorTarget = 0;
    xycolorselChange();
}

void TXYPage::Gitter1Click()
{
    Recorder.ColorTarget = 1;
    xycolorselChange();
}

void TXYPage::StiftA1Click()
{
    Recorder.ColorTarget = 2;
    xycolorselChange();
}

void TXYPage::StiftB1Click()
{
    Recorder.ColorTarget = 3;
    xycolorselChange();
}

void TXYPage::Schrift1Click()
{
    Recorder.ColorTarget = 4;
    xycolorselChange();
}

// Loads the present colour of the chosen target into the box, the counterpart of xycolorChange.
// The pen colour comes from the recorder, the other four from the diagram. A target outside 0 to 4
// leaves the box as it is.
void TXYPage::xycolorselChange()
{
    switch (Recorder.ColorTarget) {
    case 0: xycolor->SetSelected(xydiagram->Color()); break;
    case 1: xycolor->SetSelected(xydiagram->ColorPoint()); break;
    case 2: xycolor->SetSelected(Recorder.PenColor); break;
    case 3: xycolor->SetSelected(xydiagram->ColorGrid()); break;
    case 4: xycolor->SetSelected(xydiagram->ColorText()); break;
    default: break;
    }
}

// Writes the box's colour to the target picked last in xypop, using the same numbering as
// xycolorselChange; the two switches must stay in step.
void TXYPage::xycolorChange()
{
    const TColor color = xycolor->Selected();
    switch (Recorder.ColorTarget) {
    case 0: xydiagram->SetColor(color); break;
    case 1:
        // The repaint forgets the cursor, so the old one is never XORed in the new colour.
        xydiagram->SetColorPoint(color);
        xydiagram->Invalidate();
        break;
    case 2: Recorder.PenColor = color; break;
    case 3: xydiagram->SetColorGrid(color); break;
    case 4: xydiagram->SetColorText(color); break;
    default: break;
    }
}

// The text is built from the same choices as the drawing, including the decimal separator, and
// goes out through xymemo.
void TXYPage::KopierenalsText2Click()
{
    CopyThroughMemo(xymemo, Recorder.CopyText(CurrentChoice()));
}
