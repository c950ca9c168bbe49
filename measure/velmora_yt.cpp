#include "velmora_yt.h"

#include "measure/controls/DefAmm.h"
#include "measure/controls/DefDiagram.h"
#include "measure/devices/velmhard.h"
#include "measure/formparts.h"
#include "measure/velmora.h"
#include "platform/core/numformat.h"
#include "platform/qt/canvas.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/colorbox.h"
#include "platform/qt/qcodepages.h"
#include "platform/qt/textbox.h"
#include "platform/qt/vclapp.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTimer>

using namespace platform;

namespace {

const char* const kColorElements[] = {"Hintergrund", "Stift A", "Stift B", "Stift C", "Stift D", "Gitter", "Schrift"};

// The diagram as the recorder draws on it.
class DiagramPlot final : public recorders::YTPlot {
public:
    explicit DiagramPlot(TDefDiagram& diagram) : diagram_(diagram) {}
    void SetColorLine(TColor color) override { diagram_.SetColorLine(color); }
    void DrawLine(double x1, double y1, double x2, double y2) override { diagram_.DrawLine(x1, y1, x2, y2); }

private:
    TDefDiagram& diagram_;
};

// The bottom bar's two rows: the run's controls, then the colours.
constexpr int kRunRow = 4, kColourRow = 29, kBarHeight = 54;

QComboBox* DropDownList(QWidget* parent, const char* name, int row)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    box->setGeometry(0, row, 0, 21);
    return box;
}

// The handler for the user's choice alone: Qt's index signal fires also on
// changes by code, which the form's handlers must not see.
template <typename H>
void OnUserChoice(QComboBox* box, QObject* context, H handler)
{
    QObject::connect(box, &QComboBox::activated, context, [handler](int) { Guarded(handler); });
}

}  // namespace

TYtPage::TYtPage(TForm1& form, QWidget* page) : QObject(&form), form_(form)
{
    setObjectName("YtPage");
    DecimalSeparator = SystemDecimalSeparator();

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

    YTBar = new QFrame;
    YTBar->setObjectName("YTBar");
    YTBar->setFrameStyle(QFrame::Panel | QFrame::Raised);
    YTBar->setMinimumHeight(kBarHeight);
    YTSplitter = RecorderSplitter(page, "YTSplitter", YTDiagram, YTBar);
    YTSplitter->setSizes({1000, kBarHeight});

    ytstart = new TTrackBar(Qt::Vertical, YTBar);
    ytstart->setObjectName("ytstart");
    ytstart->setRange(0, 1);
    ytstart->setPageStep(1);
    ytstart->setSingleStep(1);
    // Position 0 at the top, as on a vertical track bar.
    ytstart->setInvertedAppearance(true);
    ytstart->setInvertedControls(true);
    ytstart->setValue(1);
    ytstart->Tag = 1;
    ytstart->setGeometry(2, 3, 20, kBarHeight - 6);

    Timeyt = DropDownList(YTBar, "Timeyt", kRunRow);
    for (const auto& row : recorders::kRunTable) Timeyt->addItem(QString::fromLatin1(row.Text));
    Timeyt->setCurrentIndex(3);

    ytchannel = DropDownList(YTBar, "ytchannel", kRunRow);
    for (const char* item : recorders::kYTChannelItems) ytchannel->addItem(QString::fromLatin1(item));
    ytchannel->setCurrentIndex(0);

    YTDauer = new QCheckBox(QString::fromUtf8("&Dauer"), YTBar);
    YTDauer->setObjectName("YTDauer");
    YTDauer->setChecked(false);
    YTDauer->setGeometry(0, kRunRow + 2, 0, 17);

    ytcolor = new TColorBox(YTBar);
    ytcolor->setObjectName("ytcolor");
    ytcolor->setGeometry(0, kColourRow, 0, 21);
    ytcolor->SetSelected(clNavy);

    ytcolorsel = DropDownList(YTBar, "ytcolorsel", kColourRow);
    for (const char* item : kColorElements) ytcolorsel->addItem(QString::fromUtf8(item));
    ytcolorsel->setCurrentIndex(0);
    SideBySide(24, {Timeyt, ytchannel, YTDauer});
    SideBySide(24, {ytcolor, ytcolorsel});

    ytmemo = new platform::TextBox(page);
    ytmemo->setObjectName("ytmemo");
    ytmemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ytmemo->hide();

    yttimer = new QTimer(this);
    yttimer->setObjectName("yttimer");
    // The 20 ms ranges need their ticks on time, not within Qt's 5 % slack.
    yttimer->setTimerType(Qt::PreciseTimer);

    PopupMenu2 = new QMenu(page);
    PopupMenu2->setObjectName("PopupMenu2");
    Kopieren1 = PopupMenu2->addAction(QString::fromUtf8("Kopieren als Bild"));
    Kopieren1->setObjectName("Kopieren1");
    KopierenalsText1 = PopupMenu2->addAction(QString::fromUtf8("Kopieren als Text"));
    KopierenalsText1->setObjectName("KopierenalsText1");
    YTDiagram->SetPopupMenu(PopupMenu2);

    // The handlers are bound once every setting is in place, so that none
    // runs while the page is being built.
    YTDiagram->OnPainted = [this](TDefDiagram*) { YTDiagramPainted(); };
    connect(ytstart, &QSlider::valueChanged, this, [this](int) { Guarded([this] { ytstartChange(); }); });
    OnUserChoice(Timeyt, this, [this] { TimeytChange(); });
    OnUserChoice(ytchannel, this, [this] { ytchannelChange(); });
    OnUserChoice(ytcolorsel, this, [this] { ytcolorselChange(); });
    ytcolor->OnChange = [this](TColorBox*) { Guarded([this] { ytcolorChange(); }); };
    connect(yttimer, &QTimer::timeout, this, [this] { Guarded([this] { yttimerTimer(); }); });
    connect(Kopieren1, &QAction::triggered, this, [this] { Guarded([this] { form_.Kopieren1Click(); }); });
    connect(KopierenalsText1, &QAction::triggered, this, [this] { Guarded([this] { KopierenalsText1Click(); }); });
}

void TYtPage::FormCreateStep()
{
    Timeyt->setCurrentIndex(3);
    ytcolorsel->setCurrentIndex(0);
    Recorder.Allocate();
}

void TYtPage::FormDestroyStep() { Recorder.Free(); }

recorders::YTPlotContext TYtPage::PlotContext() const
{
    recorders::YTPlotContext context;
    context.countsPerVolt = CountsPerVolt;
    const auto& meters = form_.Meters;
    for (int g = 0; g < 4; ++g)
        if (meters[g]->IsDef()) context.defs[std::size_t(g)] = &defunit::Defs()[g + 1];
    return context;
}

void TYtPage::TimeytChange()
{
    const int i = Timeyt->currentIndex();
    YTDiagram->SetXmax(double(recorders::TimeTable(i) / 1000));
    YTDiagram->SetXdiv(double(recorders::XdivTable(i)));
}

void TYtPage::ytstartChange()
{
    if (ytstart->Tag == ytstart->Position()) return;
    const int i = Timeyt->currentIndex();
    if (ytstart->Position() == 0) {
        Recorder.Start(i);
        YTDiagram->Invalidate();  // the old curves go at the next repaint
        yttimer->setInterval(Recorder.YTInterval);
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
    DiagramPlot plot(*YTDiagram);
    const auto result = Recorder.Tick(velmhard::Hardware(), ytchannel->currentIndex(), YTDauer->isChecked(),
                                      PlotContext(), plot);
    if (result == recorders::YTRecorder::TickResult::ReadFailed) {
        form_.NoHardClick();
        return;
    }
    if (result != recorders::YTRecorder::TickResult::RunEnded) return;
    yttimer->stop();
    ytstart->SetPosition(1);
    Timeyt->setEnabled(true);
    ytchannel->setEnabled(true);
    if (YTDauer->isChecked()) {
        // The continuous mode: the same range again from a cleared record.
        ytstart->SetPosition(1);
        ytstart->SetPosition(0);
    }
}

void TYtPage::YTDiagramPainted()
{
    DiagramPlot plot(*YTDiagram);
    Recorder.Redraw(ytchannel->currentIndex(), PlotContext(), plot);
}

void TYtPage::ytchannelChange()
{
    const recorders::YTYAxis axis =
        recorders::YAxisFor(ytchannel->currentIndex(), PlotContext(), velmhard::Hardware().GetHardwareType());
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
        if (!yttimer->isActive()) YTDiagram->Invalidate();
    } else if (i == 5) {
        YTDiagram->SetColorGrid(color);
    } else if (i == 6) {
        YTDiagram->SetColorText(color);
    }
}

void TYtPage::KopierenalsText1Click()
{
    ytmemo->clear();
    const std::string text = Recorder.CopyText(ytchannel->currentIndex(), PlotContext(), DecimalSeparator);
    ytmemo->setPlainText(FromAnsi(text));
    // Cut as the memo would, but with the text's own bytes: a text edit
    // hands over its lines with LF alone.
    ClipboardSetText(text);
    ytmemo->clear();
}
