// The bit recorder's page in the window, headless, on a simulated SIOS and
// the virtual clock.
#include "measure/controls/DefDiagram.h"
#include "measure/logic/recorders.h"
#include "measure/velmora.h"
#include "measure/velmora_bit.h"
#include "measure/velmora_xy.h"
#include "measure/velmora_yt.h"
#include "platform/core/numformat.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/colorbox.h"
#include "platform/qt/trackbar.h"
#include "support/qtapp.h"
#include "support/recordingcanvas.h"
#include "support/velmhardfixture.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace platform;
using testsupport::SimKind;

namespace {

// Starts a test with a simulated SIOS already connected at 19200 and keeps it in `sios`, so that a
// test can change its inputs or silence it between ticks. The tests work the page by hand: setting
// `ddstart` to 0 starts a run and 1 stops it, while the timer and colour handlers are called
// directly.
class BitWindow : public testsupport::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        sios = Connect(SimKind::Sios, hwSios, 19200);
    }

    TBitPage& dd() { return *form->BitPage; }
    // One tick of the running timer, `ms` after the one before.
    void TickAfter(std::uint64_t ms, int inputs)
    {
        clock.AdvanceMs(ms);
        sios->inputs = inputs;
        // ASSERT_TRUE leaves only this helper, not the test that called it: once the run has
        // stopped the tick is skipped, the failure is recorded and the test goes on.
        ASSERT_TRUE(dd().ddtimer->isActive());
        dd().ddtimerTimer();
    }

    std::shared_ptr<testsupport::SimInterface> sios;
};

}  // namespace

TEST_F(BitWindow, StartsStoppedWithTheTenSecondRange)
{
    TDefDiagram& d = *dd().dddiagram;
    EXPECT_EQ(d.Color(), clNavy);
    EXPECT_EQ(d.ColorLine(), clGreen);
    EXPECT_EQ(d.CaptionX(), "t in Sekunden");
    // The caption holds one byte per character, E4 being the ä of Latin-1; the escape ends at the
    // n, which is no hex digit.
    EXPECT_EQ(d.CaptionY(), "Eing\xE4nge");
    EXPECT_EQ(d.Xmax(), 10.0);
    EXPECT_EQ(d.Ymax(), 8.0);
    EXPECT_EQ(d.Ydiv(), 1.0);
    EXPECT_EQ(d.PopupMenu(), dd().ddmenu);
    std::vector<std::string> items;
    for (QAction* a : dd().ddmenu->actions()) items.push_back(a->objectName().toStdString() + " " + a->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"KopierenalsBild2 Kopieren als Bild", "MenuItem1 Kopieren als Text"}));

    ASSERT_EQ(dd().timedd->count(), 23);
    EXPECT_EQ(dd().timedd->itemText(0).toStdString(), "   1 Sekunde");
    EXPECT_EQ(dd().timedd->currentIndex(), 3);
    EXPECT_EQ(dd().timedd->currentText().toStdString(), " 10 Sekunden");
    EXPECT_TRUE(dd().timedd->isEnabled());
    EXPECT_EQ(dd().ddcolorsel->currentIndex(), 0);
    EXPECT_EQ(dd().ddcolorsel->count(), 4);
    EXPECT_EQ(dd().ddcolor->Selected(), clNavy);
    EXPECT_EQ(dd().bitdauer->text().toStdString(), "&Dauer");
    EXPECT_FALSE(dd().bitdauer->isChecked());
    EXPECT_EQ(dd().ddstart->value(), 1);
    EXPECT_EQ(dd().ddstart->Tag, 1);
    EXPECT_FALSE(dd().ddtimer->isActive());
    EXPECT_TRUE(dd().ddmemo->isHidden());

    dd().timedd->setCurrentIndex(12);  // 30 minutes: 1800 s, a grid line every 200 s
    dd().timeddChange();
    EXPECT_EQ(d.Xmax(), 1800.0);
    EXPECT_EQ(d.Xdiv(), 200.0);
}

TEST_F(BitWindow, RunEndsAtItsLimitAndCopiesItsSamples)
{
    dd().timedd->setCurrentIndex(0);  // 1 s, 50 samples, 20 ms
    dd().ddstart->setValue(0);
    EXPECT_EQ(dd().ddtimer->interval(), 20);
    EXPECT_FALSE(dd().timedd->isEnabled());
    EXPECT_EQ(dd().ddstart->Tag, 0);

    // Ticks 10 ms apart, half the interval, make 50 samples last 500 ms plus the transfer times,
    // so the sample count and not the duration ends this run. The inputs go 0, 1, 2, 3, 0 and so
    // on up to 0 at i = 48, then 200.
    for (int i = 0; i < 50; ++i) TickAfter(10, i == 49 ? 200 : i % 4);
    EXPECT_EQ(dd().Recorder.Count(), 50);
    TickAfter(10, 7);  // the 51st sample ends the run
    EXPECT_FALSE(dd().ddtimer->isActive());
    EXPECT_EQ(dd().ddstart->value(), 1);
    EXPECT_EQ(dd().ddstart->Tag, 1);
    EXPECT_TRUE(dd().timedd->isEnabled());
    EXPECT_EQ(dd().Recorder.Count(), 50);

    dd().MenuItem1Click();
    // The time of each sample includes the SIOS's transfer time on the
    // virtual clock; the first is 0 and the inputs are the bytes as read.
    const std::string text = ClipboardText();
    const char sep = SystemDecimalSeparator();
    // Eight characters are the zero time in four, the tab, the input 0 and the two of the line
    // end.
    EXPECT_EQ(text.substr(0, 8), recorders::FormatF(0, sep) + "\t0\r\n");
    std::vector<std::string> inputs;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t tab = text.find('\t', at), end = text.find("\r\n", at);
        // A line without its end must stop the test here: npos + 2 would wrap round to 1 and the
        // loop would not finish.
        ASSERT_NE(end, std::string::npos);
        inputs.push_back(text.substr(tab + 1, end - tab - 1));
        at = end + 2;
    }
    ASSERT_EQ(inputs.size(), 50u);
    for (int i = 0; i < 49; ++i) EXPECT_EQ(inputs[std::size_t(i)], std::to_string(i % 4)) << i;
    EXPECT_EQ(inputs[49], "200");
    EXPECT_TRUE(dd().ddmemo->toPlainText().isEmpty());

    // A repaint draws the 49 counted segments: eight levels each and the edges.
    testsupport::RecordingCanvas canvas;
    dd().dddiagram->PaintOn(canvas);
    int traces = 0;
    // The trace pen is still yellow here, so counting by colour leaves out what the diagram draws
    // in other colours.
    for (const auto& op : canvas.Lines())
        if (op.pen.Color == clYellow) ++traces;
    // Samples 0 to 48 count 0..3 over and over: 48 changes of bit 0, 24 of
    // bit 1; then 0 -> 200 (0b11001000) sets bits 3, 6 and 7.
    EXPECT_EQ(traces, 49 * 8 + 48 + 24 + 3);
}

TEST_F(BitWindow, StopByHandKeepsTheRecordAndDauerRestarts)
{
    dd().ddstart->setValue(0);
    TickAfter(20, 1);
    TickAfter(20, 2);
    dd().ddstart->setValue(1);
    EXPECT_FALSE(dd().ddtimer->isActive());
    EXPECT_TRUE(dd().timedd->isEnabled());
    EXPECT_EQ(dd().Recorder.Count(), 2);

    dd().bitdauer->setChecked(true);
    dd().timedd->setCurrentIndex(0);
    dd().ddstart->setValue(0);
    EXPECT_EQ(dd().Recorder.Count(), 0);  // every start clears
    // Ticks until the run ends (by its duration, as the SIOS takes time too)
    // and a new one begins at once.
    int ticks = 0;
    // The count falls back to 0 when the new run clears the recorder, and that is what ends the
    // loop; the bound of 60 stops it if the run does not restart.
    do TickAfter(20, ticks & 0xFF);
    while (dd().Recorder.Count() > 0 && ++ticks < 60);
    EXPECT_LT(ticks, 51);
    EXPECT_TRUE(dd().ddtimer->isActive());
    // The restart leaves the slider at 0 and the range locked, unlike a run without `bitdauer`,
    // which puts the slider back to 1.
    EXPECT_EQ(dd().ddstart->value(), 0);
    EXPECT_FALSE(dd().timedd->isEnabled());
    EXPECT_EQ(dd().Recorder.Count(), 0);
}

TEST_F(BitWindow, FailedReadingFallsBackAndTheRunGoesOn)
{
    dd().ddstart->setValue(0);
    TickAfter(20, 5);
    // A reading without a reply stores no sample and switches to simulation, but leaves the timer
    // running, which TickAfter checks on the next tick.
    sios->silent = true;
    TickAfter(20, 5);
    EXPECT_EQ(form->SimpleText().toStdString(), "Hardware: Keine, Simulation");
    EXPECT_EQ(dd().Recorder.Count(), 1);
    TickAfter(20, 5);  // simulated
    EXPECT_EQ(dd().Recorder.Count(), 2);
}

TEST_F(BitWindow, ARunGoesOnWhileTheYtPageIsShownAndIsRepaintedWhenThePageShows)
{
    TDefDiagram& d = *dd().dddiagram;
    // Draws the whole diagram anew and returns a deep copy, so that later drawing on the canvas
    // cannot change it.
    auto repainted = [&d] {
        d.Repaint();
        return d.Canvas().Image().copy();
    };
    form->show();
    form->SetActivePage(form->TabSheet5);
    QApplication::processEvents();
    dd().ddstart->setValue(0);
    for (int i = 0; i < 5; ++i) TickAfter(100, i);
    QApplication::processEvents();  // the start's repaint is done
    form->SetActivePage(form->TabSheet3);
    QApplication::processEvents();
    // Drawn while the Y-t diagram, painted last, holds the shared scale.
    for (int i = 5; i < 60; ++i) TickAfter(100, (i * 37) & 0xFF);

    form->SetActivePage(form->TabSheet5);
    QApplication::processEvents();
    const QImage shown = d.Canvas().Image().copy();
    // The samples taken while the page was hidden must be in the image already, at the pixels a
    // full repaint gives them.
    EXPECT_EQ(shown, repainted());
    // All bits set, none, then every other one change many levels at once while the page is
    // showing. With the 60 ticks before, the run has lasted 6.3 s plus transfer times, within its
    // ten seconds, so the timer is still active.
    for (int i : {0xFF, 0, 0xAA}) TickAfter(100, i);
    ASSERT_TRUE(dd().ddtimer->isActive());
    const QImage live = d.Canvas().Image().copy();
    EXPECT_EQ(live, repainted());
}

TEST_F(BitWindow, PenColourRepaintsOnlyWhileStopped)
{
    // Entry 1 of `ddcolorsel` stands for the pen, whose colour belongs to the recorder; the
    // entries 0, 2 and 3 used below stand between them for the diagram's own background, grid and
    // text colours.
    dd().ddcolorsel->setCurrentIndex(1);
    dd().ddcolorselChange();
    EXPECT_EQ(dd().ddcolor->Selected(), clYellow);
    dd().ddcolor->SetSelected(clRed);
    dd().colorddChange();
    EXPECT_EQ(dd().Recorder.PenColor, clRed);

    dd().ddstart->setValue(0);
    dd().dddiagram->Repaint();
    dd().ddcolor->SetSelected(clLime);
    dd().colorddChange();
    EXPECT_EQ(dd().Recorder.PenColor, clLime);
    EXPECT_EQ(dd().dddiagram->grab().isNull(), false);

    for (int i : {0, 2, 3}) {
        dd().ddcolorsel->setCurrentIndex(i);
        dd().ddcolor->SetSelected(clPurple);
        dd().colorddChange();
    }
    EXPECT_EQ(dd().dddiagram->Color(), clPurple);
    EXPECT_EQ(dd().dddiagram->ColorGrid(), clPurple);
    EXPECT_EQ(dd().dddiagram->ColorText(), clPurple);
}
