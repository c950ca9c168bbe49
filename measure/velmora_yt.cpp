/*
 * Samples the chosen channel entry on a timer and draws the values as curves over time. Moving
 * ytstart to 0 leads to ytstartChange, which starts Recorder and yttimer; on each tick Recorder
 * reads the hardware and draws, until it reports the end of the run. The page itself holds no
 * samples: ticks, repaints and the text copy go through Recorder, each with the current channel
 * index and a fresh PlotContext. FormCreateStep has to precede the first run, because it allocates
 * the sample store.
 */
#include "velmora_yt.h"

#include "measure/controls/DefAmm.h"
#include "measure/controls/DefDiagram.h"
#include "measure/devices/velmhard.h"
#include "measure/formparts.h"
#include "measure/velmora.h"
#include "platform/core/numformat.h"
#include "platform/qt/colorbox.h"
#include "platform/qt/trackbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSplitter>
#include <QTimer>

using namespace platform;

namespace {

// The order is fixed by the index tests in ytcolorselChange and ytcolorChange: 0 background, 1 to
// 4 the pens, 5 grid, 6 text.
const char* const kColorElements[] = {"Hintergrund", "Stift A", "Stift B", "Stift C", "Stift D", "Gitter", "Schrift"};

}  // namespace

TYtPage::TYtPage(TForm1& form, QWidget* page)
    : DecimalSeparator(SystemDecimalSeparator()), form_(form), scope_(std::make_unique<QObject>(&form))
{
    scope_->setObjectName("YtPage");

    YTDiagram = new TDefDiagram;
    YTDiagram->setObjectName("YTDiagram");
    YTDiagram->SetColor(clNavy);
    YTDiagram->SetColorGrid(clGray);
    YTDiagram->SetColorText(clSilver);
    YTDiagram->SetColorLine(clYellow);
    YTDiagram->SetColorPoint(clYellow);
    YTDiagram->SetCaptionX(kCaptionX);
    YTDiagram->SetCaptionY(kCaptionY);
    YTDiagram->SetDiaMode(mdNormal);
    YTDiagram->SetDiaType(ltXLINYLIN);
    YTDiagram->SetXmin(0);
    YTDiagram->SetXmax(10);
    YTDiagram->SetYmin(0);
    YTDiagram->SetYmax(5);
    YTDiagram->SetXdiv(0);
    YTDiagram->SetYdiv(0);
    YTDiagram->setMinimumHeight(80);

    RecorderBar bar(page, "YTSplitter", YTDiagram, "YTBar", RecorderBar::kTwoRowsHeight, scope_.get());
    YTBar = bar.Bar();
    YTSplitter = bar.Splitter();
    YTSplitter->setSizes({1000, RecorderBar::kTwoRowsHeight});

    ytstart = bar.StartSwitch("ytstart", {2, 3, 20, RecorderBar::kTwoRowsHeight - 6}, 1, [this] { ytstartChange(); });
    Timeyt = bar.RangeBox("Timeyt", [this] { TimeytChange(); });
    Timeyt->setCurrentIndex(3);
    ytchannel = bar.DropDownList("ytchannel", recorders::kYTChannelItems, RecorderBar::kRunRow,
                                 [this] { ytchannelChange(); });
    ytchannel->setCurrentIndex(0);
    YTDauer = bar.DauerBox("YTDauer");
    ytcolor = bar.ColourBox("ytcolor", RecorderBar::kColourRow, TColorBox::kAllColors, [this] { ytcolorChange(); });
    ytcolorsel = bar.DropDownList("ytcolorsel", kColorElements, RecorderBar::kColourRow, [this] { ytcolorselChange(); });
    ytcolorsel->setCurrentIndex(0);
    SideBySide(24, {Timeyt, ytchannel, YTDauer});
    SideBySide(24, {ytcolor, ytcolorsel});
    ytmemo = bar.CopyMemo("ytmemo");

    // The timer gets its interval and its start only in ytstartChange.
    yttimer = RecorderTimer(scope_.get(), "yttimer", [this] { yttimerTimer(); });

    const CopyMenu menu = RecorderCopyMenu(YTDiagram, "PopupMenu2", "Kopieren1", "KopierenalsText1", scope_.get(),
                                           [this] { form_.Kopieren1Click(); }, [this] { KopierenalsText1Click(); });
    PopupMenu2 = menu.Menu;
    Kopieren1 = menu.Picture;
    KopierenalsText1 = menu.Text;

    // Bound once every setting is in place, so that no repaint of the
    // settings runs it while the page is being built.
    YTDiagram->OnPainted = WhileAlive<TDefDiagram*>(scope_.get(), [this] { YTDiagramPainted(); });
}

TYtPage::~TYtPage() = default;

void TYtPage::FormCreateStep()
{
    Timeyt->setCurrentIndex(3);
    ytcolorsel->setCurrentIndex(0);
    Recorder.Allocate();
}

void TYtPage::FormDestroyStep()
{
    // Stopped before the store is freed, so that no later tick records into it.
    yttimer->stop();
    Recorder.Free();
}

// Built anew for each use, so a sensor definition loaded or removed shows at the next tick or
// repaint. The context only points into the shared definition table.
recorders::YTPlotContext TYtPage::PlotContext() const
{
    recorders::YTPlotContext context;
    context.countsPerVolt = CountsPerVolt;
    const auto& meters = form_.Meters;
    // Meter g uses table entry g + 1, so meters 0 to 3 take entries 1 to 4. A meter without a
    // definition leaves its place as the context was created.
    for (int g = 0; g < 4; ++g)
        if (meters[g]->IsDef()) context.defs[std::size_t(g)] = &defunit::Defs()[g + 1];
    return context;
}

void TYtPage::TimeytChange()
{
    const int i = Timeyt->currentIndex();
    // The axis is captioned in seconds: a table value of 10000 gives an axis end of 10.
    YTDiagram->SetXmax(double(recorders::TimeTable(i) / 1000));
    YTDiagram->SetXdiv(double(recorders::XdivTable(i)));
}

void TYtPage::ytstartChange()
{
    // Tag holds the position handled last, so a repeated call for the same position neither
    // restarts nor stops a run.
    if (ytstart->Tag == ytstart->Position()) return;
    const int i = Timeyt->currentIndex();
    if (ytstart->Position() == 0) {
        Recorder.Start(i);
        YTDiagram->Invalidate();  // the old curves go at the next repaint
        // YTInterval takes no range, so it is asked only after Start has received one.
        yttimer->setInterval(Recorder.YTInterval());
        // Both choices stay locked while running, because each tick reads the channel index again
        // and the range was fixed at Start.
        Timeyt->setEnabled(false);
        ytchannel->setEnabled(false);
        yttimer->start();
    } else {
        // The record stays, for redraws and copies.
        yttimer->stop();
        Timeyt->setEnabled(true);
        ytchannel->setEnabled(true);
    }
    ytstart->Tag = ytstart->Position();
}

void TYtPage::yttimerTimer()
{
    RecorderDiagram diagram(*YTDiagram);
    const recorders::TickResult result = Recorder.Tick(velmhard::Hardware(), ytchannel->currentIndex(),
                                                       YTDauer->isChecked(), PlotContext(), diagram);
    // A failed read goes to the form and skips the end-of-run steps below.
    if (result == recorders::TickResult::ReadFailed) {
        form_.NoHardClick();
        return;
    }
    if (result != recorders::TickResult::RunEnded) return;
    yttimer->stop();
    ytstart->SetPosition(1);
    Timeyt->setEnabled(true);
    ytchannel->setEnabled(true);
    // Tag must have reached 1 before the switch returns to 0; otherwise ytstartChange would find
    // both at 0 and return without starting.
    if (YTDauer->isChecked()) {
        // The continuous mode: the same range again from a cleared record.
        ytstart->SetPosition(1);
        ytstart->SetPosition(0);
    }
}

void TYtPage::YTDiagramPainted()
{
    RecorderDiagram diagram(*YTDiagram);
    // Draws the stored record over the freshly painted diagram, so the curves survive a repaint.
    Recorder.Redraw(ytchannel->currentIndex(), PlotContext(), diagram);
}

void TYtPage::ytchannelChange()
{
    const recorders::YTYAxis axis =
        recorders::YAxisFor(ytchannel->currentIndex(), PlotContext(), velmhard::Hardware().GetHardwareType());
    // With a sensor definition the scale ends at a fixed 1000 and the definition is handed over
    // before the type that uses it; without one the axis is linear up to axis.ymax.
    if (axis.def) {
        YTDiagram->SetYmax(1000);
        YTDiagram->SetYDavadiziru(*axis.def);
        YTDiagram->SetDiaType(ltXLINYDEF);
    } else {
        YTDiagram->SetDiaType(ltXLINYLIN);
        YTDiagram->SetYmax(axis.ymax);
    }
    YTDiagram->Invalidate();
}

void TYtPage::ytcolorselChange()
{
    // Pens sit one place lower in YTPenColor: entry 3, "Stift C", reads element 2. With nothing
    // selected the index is -1 and the colour box keeps its colour.
    const int i = ytcolorsel->currentIndex();
    TColor color = clBlack;
    if (i == 0)
        color = YTDiagram->Color();
    else if (i >= 1 && i <= 4)
        color = Recorder.YTPenColor[std::size_t(i - 1)];
    else if (i == 5)
        color = YTDiagram->ColorGrid();
    else if (i == 6)
        color = YTDiagram->ColorText();
    else
        return;
    ytcolor->SetSelected(color);
}

void TYtPage::ytcolorChange()
{
    const TColor color = ytcolor->Selected();
    const int i = ytcolorsel->currentIndex();
    if (i == 0) {
        YTDiagram->SetColor(color);
    } else if (i >= 1 && i <= 4) {
        // During a run the new pen draws the next segments; the whole curve
        // takes it at the next repaint.
        Recorder.YTPenColor[std::size_t(i - 1)] = color;
        // Without a run no tick draws, so a repaint is requested to show the stored curves in the
        // new colour.
        if (!yttimer->isActive()) YTDiagram->Invalidate();
    } else if (i == 5) {
        YTDiagram->SetColorGrid(color);
    } else if (i == 6) {
        YTDiagram->SetColorText(color);
    }
}

void TYtPage::KopierenalsText1Click()
{
    CopyThroughMemo(ytmemo, Recorder.CopyText(ytchannel->currentIndex(), PlotContext(), DecimalSeparator));
}
