/*
 * Builds the bit recorder page and drives its recordings from a timer. Moving ddstart to 0 starts
 * Recorder with the range chosen in timedd and then ddtimer; each tick hands Recorder the hardware
 * and the diagram, until it reports the end or the switch goes back to 1. A stop leaves the record
 * in Recorder, where repaints and the text copy find it. FormCreateStep allocates the buffer and
 * so has to come before the first recording.
 */
#include "velmora_bit.h"

#include "measure/controls/DefDiagram.h"
#include "measure/devices/velmhard.h"
#include "measure/formparts.h"
#include "measure/velmora.h"
#include "platform/core/numformat.h"
#include "platform/qt/colorbox.h"
#include "platform/qt/trackbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

using namespace platform;

namespace {

// The order is fixed: an entry's index is the case number in ddcolorselChange and colorddChange.
const char* const kColorElements[] = {"Hintergrund", "Stift", "Gitter", "Schrift"};

}  // namespace

TBitPage::TBitPage(TForm1& form, QWidget* page)
    : DecimalSeparator(SystemDecimalSeparator()), form_(form), scope_(std::make_unique<QObject>(&form))
{
    scope_->setObjectName("BitPage");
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
    dddiagram->OnPainted = WhileAlive<TDefDiagram*>(scope_.get(), [this] { dddiagramPainted(); });

    RecorderBar bar(page, "Splitter4", dddiagram, "Panel12", RecorderBar::kTwoRowsHeight, scope_.get());
    Panel12 = bar.Bar();
    Splitter4 = bar.Splitter();

    ddstart = bar.StartSwitch("ddstart", {6, 4, 22, RecorderBar::kTwoRowsHeight - 8}, 1, [this] { ddstartChange(); });
    Label13 = Label(Panel12, "Label13", "Start", 30, 21);
    timedd = bar.RangeBox("timedd", [this] { timeddChange(); });
    timedd->setCurrentIndex(-1);  // the form selects no item
    bitdauer = bar.DauerBox("bitdauer");
    ddcolor = bar.ColourBox("ddcolor", RecorderBar::kColourRow, TColorBox::kAllColors, [this] { colorddChange(); });
    ddcolorsel = bar.DropDownList("ddcolorsel", kColorElements, RecorderBar::kColourRow, [this] { ddcolorselChange(); });
    ddcolorsel->setCurrentIndex(0);
    // Both rows start 4 pixels right of the label, whatever width its font gives it: at x 30 and
    // 24 wide, they start at 58.
    const int rows = Label13->x() + Label13->width() + 4;
    SideBySide(rows, {timedd, bitdauer});
    SideBySide(rows, {ddcolor, ddcolorsel});
    ddmemo = bar.CopyMemo("ddmemo");

    ddtimer = RecorderTimer(scope_.get(), "ddtimer", [this] { ddtimerTimer(); });
    // Holds only until the first start, which sets the interval from Recorder.
    ddtimer->setInterval(100);

    const CopyMenu menu = RecorderCopyMenu(dddiagram, "ddmenu", "KopierenalsBild2", "MenuItem1", scope_.get(),
                                           [this] { form_.Kopieren1Click(); }, [this] { MenuItem1Click(); });
    ddmenu = menu.Menu;
    KopierenalsBild2 = menu.Picture;
    MenuItem1 = menu.Text;
}

// Defined here because the header only forward-declares QObject, and deleting scope_ needs the
// full type.
TBitPage::~TBitPage() = default;

void TBitPage::FormCreateStep()
{
    timedd->setCurrentIndex(3);  // " 10 Sekunden", which the diagram's Xmax 10 matches
    ddcolorsel->setCurrentIndex(0);
    Recorder.Allocate();
}

void TBitPage::FormDestroyStep()
{
    // Stopped first, so that no tick reaches Recorder once its buffer is gone.
    ddtimer->stop();
    Recorder.Free();
}

void TBitPage::timeddChange()
{
    const int i = timedd->currentIndex();
    // The table is in milliseconds, the axis in seconds: 10000 gives an Xmax of 10.
    dddiagram->SetXmax(recorders::TimeTable(i) / 1000);
    dddiagram->SetXdiv(recorders::XdivTable(i));
}

void TBitPage::ddstartChange()
{
    // A change to the position already handled does nothing, so a repeated 0 cannot restart a
    // recording that is under way.
    if (ddstart->Tag == ddstart->value()) return;
    const int i = timedd->currentIndex();
    if (ddstart->value() == 0) {
        Recorder.Start(i);
        dddiagram->Invalidate();
        ddtimer->setInterval(Recorder.Interval());
        // Locked during a run, because a new choice would rescale the time axis under the traces
        // being drawn.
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
    RecorderDiagram diagram(*dddiagram);
    const recorders::TickResult result = Recorder.Tick(velmhard::Hardware(), diagram);
    if (result == recorders::TickResult::ReadFailed) {
        // Closes the hardware but leaves ddtimer running, so the recording goes on with the next
        // tick.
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
        // The stop has left Tag at 1, so position 0 passes the check in ddstartChange; the start
        // branch then locks timedd again.
        ddstart->setValue(0);
    }
}

void TBitPage::dddiagramPainted()
{
    RecorderDiagram diagram(*dddiagram);
    Recorder.Redraw(diagram);
}

void TBitPage::ddcolorselChange()
{
    // Shows the chosen element's present colour. The pen colour comes from Recorder, the others
    // from the diagram; with nothing selected, index -1, the colour box stays as it is.
    switch (ddcolorsel->currentIndex()) {
    case 0: ddcolor->SetSelected(dddiagram->Color()); break;
    case 1: ddcolor->SetSelected(Recorder.PenColor); break;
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
        Recorder.PenColor = color;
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
    CopyThroughMemo(ddmemo, Recorder.CopyText(DecimalSeparator));
}
