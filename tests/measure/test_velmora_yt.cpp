// The page "TY-Schreiber" in the window: its controls as the form declares
// them, start and stop, the end of a run and the continuous mode, the
// fall-back after a failed reading, channel and colour choices, the
// clipboard copies, and the live curve against a full repaint.
#include "measure/controls/DefAmm.h"
#include "measure/controls/DefDiagram.h"
#include "measure/velmora.h"
#include "measure/velmora_yt.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/colorbox.h"
#include "platform/qt/trackbar.h"
#include "support/qtapp.h"
#include "support/velmhardfixture.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace platform;
using testsupport::SimKind;

namespace {

// Fixture that builds the whole window on a simulated clock and drives the page by hand. Tick
// stands in for the real timer and Choose for the user's hand on a drop-down list, so a run of any
// length needs no waiting and sample times are exact. The tests then look at the recorder, the
// diagram and the controls. The page pointer is borrowed from the form and is dead once TearDown
// has reset the form.
class YtWindow : public testsupport::WindowFixture {
protected:
    // Runs before the form is built, so the window's code never sees another clock value.
    void BeforeWindow() override { clock.SetMs(100000); }
    void SetUp() override
    {
        WindowFixture::SetUp();
        yt = form->YtPage.get();
        // Fixes the decimal sign, so the copied text compared below does not depend on the
        // machine's locale.
        yt->DecimalSeparator = ',';
    }
    void TearDown() override
    {
        form.reset();
        // The definitions are global and some tests change entry 2. It is put back only after the
        // form, which may show it, is gone.
        defunit::Defs()[2] = defunit::TSensorDef{};
        WindowFixture::TearDown();
    }

    // One timer tick `ms` after the one before.
    void Tick(std::uint64_t ms = 20)
    {
        // The clock moves first, because the handler takes the sample's time from it. The handler
        // is called directly, so it also runs when the timer is stopped; loops that must end with
        // the run have to ask isActive().
        clock.AdvanceMs(ms);
        yt->yttimerTimer();
    }
    // The user picks item `index` of a drop-down list.
    static void Choose(QComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        // Qt sends activated only for a choice by the user, not for setCurrentIndex, so the signal
        // has to be sent here for the page's handler to run.
        emit box->activated(index);
    }

    TYtPage* yt = nullptr;
};

// QImage's comparison fails for images of different formats even when the pixels match, so both
// sides are brought to one format first.
QImage Rgb32(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

}  // namespace

TEST_F(YtWindow, ControlsAsTheFormDeclaresThem)
{
    EXPECT_EQ(form->YTDiagram, yt->YTDiagram);
    for (const char* name : {"YTDiagram", "ytstart", "Timeyt", "ytchannel", "YTDauer", "ytcolor", "ytcolorsel",
                             "ytmemo"})
        EXPECT_EQ(form->TabSheet3->findChild<QWidget*>(name) != nullptr, true) << name;
    EXPECT_NE(form->findChild<QTimer*>("yttimer"), nullptr);
    EXPECT_NE(form->findChild<QMenu*>("PopupMenu2"), nullptr);

    TDefDiagram& d = *yt->YTDiagram;
    EXPECT_EQ(d.Color(), clNavy);
    EXPECT_EQ(d.ColorGrid(), clGray);
    EXPECT_EQ(d.ColorText(), clSilver);
    EXPECT_EQ(d.ColorLine(), clYellow);
    EXPECT_EQ(d.ColorPoint(), clYellow);
    EXPECT_FALSE(d.Sample());
    EXPECT_EQ(d.CaptionX(), "t in Sekunden");
    EXPECT_EQ(d.CaptionY(), "U in Volt");
    EXPECT_EQ(d.DiaType(), ltXLINYLIN);
    EXPECT_EQ(d.Xmax(), 10);
    EXPECT_EQ(d.Xdiv(), 0);
    EXPECT_EQ(d.Ymax(), 5);
    EXPECT_EQ(d.PopupMenu(), yt->PopupMenu2);

    EXPECT_EQ(yt->ytstart->orientation(), Qt::Vertical);
    EXPECT_EQ(yt->ytstart->minimum(), 0);
    EXPECT_EQ(yt->ytstart->maximum(), 1);
    EXPECT_EQ(yt->ytstart->Position(), 1);
    // Tag holds the switch position last dealt with: 1 is stopped, 0 is running. The change
    // handler compares it with Position to tell a real change from a repeated call.
    EXPECT_EQ(yt->ytstart->Tag, 1);

    ASSERT_EQ(yt->Timeyt->count(), 23);
    EXPECT_EQ(yt->Timeyt->itemText(0).toStdString(), "   1 Sekunde");
    EXPECT_EQ(yt->Timeyt->itemText(22).toStdString(), " 24 Stunden");
    EXPECT_EQ(yt->Timeyt->currentIndex(), 3);
    ASSERT_EQ(yt->ytchannel->count(), 7);
    EXPECT_EQ(yt->ytchannel->itemText(2).toStdString(), "A/B-Eingang");
    EXPECT_EQ(yt->ytchannel->itemText(6).toStdString(), "ABCD-Eingang");
    EXPECT_EQ(yt->ytchannel->currentIndex(), 0);
    ASSERT_EQ(yt->ytcolorsel->count(), 7);
    EXPECT_EQ(yt->ytcolorsel->itemText(0).toStdString(), "Hintergrund");
    EXPECT_EQ(yt->ytcolorsel->itemText(6).toStdString(), "Schrift");
    EXPECT_EQ(yt->ytcolorsel->currentIndex(), 0);
    EXPECT_EQ(yt->YTDauer->text().toStdString(), "&Dauer");
    EXPECT_FALSE(yt->YTDauer->isChecked());
    // Element 0, the background, is selected at the start, so the colour box has to show the
    // diagram's own colour.
    EXPECT_EQ(yt->ytcolor->Selected(), clNavy);
    // isHidden is asked because the form has not been shown yet: isVisible would be false for
    // every control on it.
    EXPECT_TRUE(yt->ytmemo->isHidden());
    EXPECT_EQ(yt->ytmemo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_FALSE(yt->yttimer->isActive());
    EXPECT_EQ(yt->yttimer->timerType(), Qt::PreciseTimer);
    ASSERT_EQ(yt->PopupMenu2->actions().size(), 2);
    EXPECT_EQ(yt->Kopieren1->text().toStdString(), "Kopieren als Bild");
    EXPECT_EQ(yt->KopierenalsText1->text().toStdString(), "Kopieren als Text");

    // The sample buffer has its full size from the start. YTCount alone tells how many entries
    // belong to the record.
    EXPECT_EQ(yt->Recorder.YTSamples().size(), 1501u);
    EXPECT_EQ(yt->Recorder.YTCount(), 0);
}

TEST_F(YtWindow, OnlyTheUsersChoiceRunsTheComboHandlers)
{
    // A change by code, as start-up makes: the time axis stays.
    yt->Timeyt->setCurrentIndex(5);
    yt->ytchannel->setCurrentIndex(2);
    EXPECT_EQ(yt->YTDiagram->Xmax(), 10);
    EXPECT_EQ(yt->YTDiagram->Xdiv(), 0);

    // The user's choice: " 30 Sekunden" with a grid line every 2 s.
    form->show();
    form->SetActivePage(form->TabSheet3);
    yt->Timeyt->setFocus();
    // A key press counts as the user's choice, so moving from item 5 to item 6 sends activated,
    // unlike the two calls above. The page is shown first because a hidden box cannot take the
    // focus.
    QTest::keyClick(yt->Timeyt, Qt::Key_Down);
    EXPECT_EQ(yt->Timeyt->currentIndex(), 6);
    EXPECT_EQ(yt->YTDiagram->Xmax(), 50);
    EXPECT_EQ(yt->YTDiagram->Xdiv(), 5);
}

TEST_F(YtWindow, StartAndStopByTheSwitch)
{
    Choose(yt->Timeyt, 0);
    yt->ytstart->SetPosition(0);
    EXPECT_TRUE(yt->yttimer->isActive());
    // The shortest range, 1 second, is sampled every 20 ms, which makes 50 steps for a full run.
    EXPECT_EQ(yt->yttimer->interval(), 20);
    EXPECT_FALSE(yt->Timeyt->isEnabled());
    EXPECT_FALSE(yt->ytchannel->isEnabled());
    EXPECT_EQ(yt->ytstart->Tag, 0);
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(yt->Recorder.YTCount(), 5);

    // Stop keeps the record; the position set again by code fires nothing.
    yt->ytstart->SetPosition(1);
    EXPECT_FALSE(yt->yttimer->isActive());
    EXPECT_TRUE(yt->Timeyt->isEnabled());
    EXPECT_TRUE(yt->ytchannel->isEnabled());
    EXPECT_EQ(yt->Recorder.YTCount(), 5);
    yt->ytstartChange();  // Tag = Position: nothing happens
    EXPECT_FALSE(yt->yttimer->isActive());

    // Start again clears it.
    yt->ytstart->SetPosition(0);
    EXPECT_EQ(yt->Recorder.YTCount(), 0);
    EXPECT_TRUE(yt->yttimer->isActive());
}

TEST_F(YtWindow, RunEndsAtItsLimitAndTheContinuousModeStartsAgain)
{
    Choose(yt->Timeyt, 0);
    yt->ytstart->SetPosition(0);
    // The first 50 ticks each add a sample; the 51st ends the run and is not counted, so the
    // record stays at 50.
    for (int i = 0; i < 51; ++i) Tick();
    EXPECT_FALSE(yt->yttimer->isActive());
    EXPECT_EQ(yt->ytstart->Position(), 1);
    EXPECT_EQ(yt->ytstart->Tag, 1);
    EXPECT_TRUE(yt->Timeyt->isEnabled());
    EXPECT_EQ(yt->Recorder.YTCount(), 50);
    EXPECT_EQ(GetLastOutputs(), 0);  // no ramp without "&Dauer"

    yt->YTDauer->setChecked(true);
    yt->ytstart->SetPosition(0);
    // With the box checked, the 51st tick ends the run and starts the next one in the same call,
    // so the switch never appears to be stopped afterwards.
    for (int i = 0; i < 51; ++i) Tick();
    EXPECT_EQ(GetLastOutputs(), 255);
    // A new run of the same range from a cleared record.
    EXPECT_TRUE(yt->yttimer->isActive());
    EXPECT_EQ(yt->ytstart->Position(), 0);
    EXPECT_EQ(yt->ytstart->Tag, 0);
    EXPECT_FALSE(yt->Timeyt->isEnabled());
    EXPECT_EQ(yt->Recorder.YTCount(), 0);
    Tick();
    EXPECT_EQ(GetLastOutputs(), 255);  // the first sample writes nothing
    Tick();
    // 255 spread over the 50 steps of the run is 5.1 a step, which is 5 as a whole number. The
    // tick before still showed 255, left over from the end of the previous run.
    EXPECT_EQ(GetLastOutputs(), 5);
}

TEST_F(YtWindow, FailedReadingFallsBackToSimulationAndTheRunGoesOn)
{
    auto sios = Connect(SimKind::Sios, hwSios, 19200);
    sios->analog = {102, 51, 0, 0};
    yt->ytstart->SetPosition(0);
    Tick();
    Tick();
    ASSERT_EQ(yt->Recorder.YTCount(), 2);
    EXPECT_EQ(yt->Recorder.YTSamples()[1].A, 102);

    // A value that differs from the one in use, so that a fall-back which reset the divisor would
    // be noticed.
    CountsPerVolt = 102.3;  // as a search for an MBAD210 left it
    sios->silent = true;
    // The tick that meets the silent device only switches to simulation. It stores no sample, but
    // the timer keeps running, so the next tick carries on with index 2.
    Tick();
    EXPECT_EQ(form->SimpleText().toStdString(), "Hardware: Keine, Simulation");
    EXPECT_EQ(GetHardwareType(), hwNone);
    EXPECT_EQ(yt->Recorder.YTCount(), 2);
    EXPECT_TRUE(yt->yttimer->isActive());
    EXPECT_EQ(CountsPerVolt, 102.3);  // the fall-back keeps the divisor

    Tick();
    EXPECT_EQ(yt->Recorder.YTCount(), 3);
    // The clock has not moved since the tick, so the simulation gives the same reading again.
    EXPECT_EQ(yt->Recorder.YTSamples()[2].A, ReadAnalogIn(1));
}

TEST_F(YtWindow, ChannelChoiceSetsTheYAxis)
{
    // Entry 2 belongs to input 2, which is item 1 of the channel list.
    defunit::Defs()[2].Quantity = "Temperatur";
    form->Anal2->SetIsDef(true);
    Choose(yt->ytchannel, 1);
    EXPECT_EQ(yt->YTDiagram->DiaType(), ltXLINYDEF);
    EXPECT_EQ(yt->YTDiagram->Ymax(), 1000);
    EXPECT_EQ(yt->YTDiagram->YDef().Quantity, "Temperatur");
    // The pair is drawn in volts although input 2 still has its definition switched on.
    Choose(yt->ytchannel, 2);
    EXPECT_EQ(yt->YTDiagram->DiaType(), ltXLINYLIN);
    EXPECT_EQ(yt->YTDiagram->Ymax(), 5);

    // Only the type is set, with no device connected. The axis limit is worked out when a channel
    // is chosen, so each change of type is followed by a Choose.
    State().hardwareType = hwZelle;
    Choose(yt->ytchannel, 0);
    EXPECT_EQ(yt->YTDiagram->Ymax(), 2.5);
    State().hardwareType = hwMbad210;
    Choose(yt->ytchannel, 2);
    EXPECT_EQ(yt->YTDiagram->Ymax(), 10);
    Choose(yt->ytchannel, 5);
    EXPECT_EQ(yt->YTDiagram->Ymax(), 5);
    State().hardwareType = hwNone;
}

TEST_F(YtWindow, ColourElementsShowAndTakeTheirColours)
{
    Choose(yt->ytcolorsel, 2);  // "Stift B"
    EXPECT_EQ(yt->ytcolor->Selected(), clLime);
    yt->ytcolor->SetSelected(clAqua);
    yt->ytcolorChange();
    // Element 2 is pen index 1, since element 0 is the background.
    EXPECT_EQ(yt->Recorder.YTPenColor[1], clAqua);

    const struct {
        int element;
        TColor was, now;
        TColor (TDefDiagram::*get)() const;
    } cases[] = {
        {0, clNavy, clBlack, &TDefDiagram::Color},
        {5, clGray, clWhite, &TDefDiagram::ColorGrid},
        {6, clSilver, clYellow, &TDefDiagram::ColorText},
    };
    for (const auto& c : cases) {
        Choose(yt->ytcolorsel, c.element);
        // Checked before the change: picking an element must load its present colour into the box,
        // otherwise the next change would start from the wrong one.
        EXPECT_EQ(yt->ytcolor->Selected(), c.was) << c.element;
        yt->ytcolor->SetSelected(c.now);
        yt->ytcolorChange();
        EXPECT_EQ((yt->YTDiagram->*c.get)(), c.now) << c.element;
    }
}

TEST_F(YtWindow, TextCopyPutsExactlyTheTextOnTheClipboard)
{
    auto sios = Connect(SimKind::Sios, hwSios, 19200);
    Choose(yt->ytchannel, 2);
    yt->ytstart->SetPosition(0);
    // At 51 counts per volt, 102 gives 2,00, 255 gives 5,00 and 26 gives 0,51 (26 / 51 = 0.5098).
    const std::array<int, 4> readings[] = {{102, 51, 0, 0}, {51, 255, 0, 0}, {0, 26, 0, 0}};
    for (const auto& r : readings) {
        sios->analog = r;
        // 20 ms of tick plus 10 ms of reading put the samples 30 ms apart, and time counts from
        // the first one: 0,00, 0,03, 0,06.
        Tick();
    }
    yt->ytstart->SetPosition(1);
    // Each tick's four reads take 10 ms on the SIOS's line.
    QApplication::clipboard()->clear();
    yt->KopierenalsText1->trigger();
    EXPECT_EQ(ClipboardText(), "0,00\t2,00\t1,00\r\n0,03\t1,00\t5,00\r\n0,06\t0,00\t0,51\r\n");
    EXPECT_TRUE(yt->ytmemo->toPlainText().isEmpty());

    // The choice and the definitions at the time of the copy count.
    defunit::Defs()[2].PhysValue[255] = 99.5;
    form->Anal2->SetIsDef(true);
    Choose(yt->ytchannel, 1);
    yt->KopierenalsText1Click();
    EXPECT_EQ(ClipboardText(), "0,00\t0,00\r\n0,03\t99,50\r\n0,06\t0,00\r\n");

    // Starting clears the record, so the copy that follows runs before any sample is taken.
    yt->ytstart->SetPosition(0);
    yt->KopierenalsText1Click();
    EXPECT_EQ(ClipboardText(), "");
}

TEST_F(YtWindow, LiveCurveEqualsTheRepaintedOneButForTheEndingSegment)
{
    clock.SetMs(110000);  // input A of the simulation at its steepest
    form->show();
    form->SetActivePage(form->TabSheet3);
    QApplication::processEvents();
    Choose(yt->Timeyt, 0);
    yt->ytstart->SetPosition(0);
    yt->YTDiagram->Repaint();  // what the next paint event would do
    // A late tick makes the run end by its duration, one tick past it.
    for (int i = 0; yt->yttimer->isActive(); ++i) Tick(i == 10 ? 220 : 20);
    const std::int32_t n = yt->Recorder.YTCount();
    // Fewer than 50 samples proves that the duration ended the run, not the count. It also leaves
    // entry n for the ending sample, which is stored but not counted.
    ASSERT_LT(n, 50);
    // Copied because the repaint below draws over the same canvas.
    const QImage live = yt->YTDiagram->Canvas().Image().copy();

    // A repaint draws the counted samples only, so the segment to the ending sample is missing
    // from it.
    yt->YTDiagram->Repaint();
    const QImage repainted = yt->YTDiagram->Canvas().Image().copy();
    EXPECT_NE(live, repainted);
    // The ending segment drawn on the repainted picture gives the live one.
    const auto& s = yt->Recorder.YTSamples();
    yt->YTDiagram->SetColorLine(yt->Recorder.YTPenColor[0]);
    // DrawLine takes axis units, so milliseconds become seconds and counts become volts, as in the
    // live drawing.
    yt->YTDiagram->DrawLine(s[std::size_t(n - 1)].T / 1000.0, s[std::size_t(n - 1)].A / CountsPerVolt,
                            s[std::size_t(n)].T / 1000.0, s[std::size_t(n)].A / CountsPerVolt);
    EXPECT_EQ(yt->YTDiagram->Canvas().Image(), live);
}

TEST_F(YtWindow, ARunGoesOnOnAnotherPageAndTheRecordIsRedrawnWhenThePageShows)
{
    form->show();
    form->SetActivePage(form->TabSheet3);
    yt->ytstart->SetPosition(0);
    QApplication::processEvents();
    form->SetActivePage(form->TabSheet2);
    for (int i = 0; i < 10; ++i) Tick();
    EXPECT_EQ(yt->Recorder.YTCount(), 10);
    // Taken while the page is hidden, so that showing it must add exactly one paint, however many
    // ticks came before.
    const int paints = yt->YTDiagram->PaintCount();
    form->SetActivePage(form->TabSheet3);
    QApplication::processEvents();
    EXPECT_EQ(yt->YTDiagram->PaintCount(), paints + 1);
}

TEST_F(YtWindow, ARunGoesOnWhileTheXYPageIsShownAndIsRepaintedWhenThePageShows)
{
    TDefDiagram& d = *yt->YTDiagram;
    // Overwrites the canvas, so the picture to compare with has to be copied before this is
    // called.
    auto repainted = [&d] {
        d.Repaint();
        return d.Canvas().Image().copy();
    };
    form->show();
    form->SetActivePage(form->TabSheet3);
    QApplication::processEvents();
    yt->ytstart->SetPosition(0);
    // All ticks of this test together make 38 × 100 ms = 3.8 s, well inside the 10 s range chosen
    // at the start.
    for (int i = 0; i < 5; ++i) Tick(100);
    QApplication::processEvents();  // the start's repaint is done
    form->SetActivePage(form->TabSheet4);
    QApplication::processEvents();
    // Drawn while the X-Y diagram, painted last, holds the shared scale.
    for (int i = 0; i < 30; ++i) {
        Tick(100);
        form->XYPage->xytimerTimer();
    }

    form->SetActivePage(form->TabSheet3);
    QApplication::processEvents();
    const QImage shown = d.Canvas().Image().copy();
    EXPECT_EQ(shown, repainted());
    for (int i = 0; i < 3; ++i) {
        Tick(100);
        // The X-Y page draws between the ticks, so each new segment of this curve has to be placed
        // by its own scale again.
        form->XYPage->xytimerTimer();
    }
    // A finished run would carry the ending segment that a repaint leaves out, and the comparison
    // below would then fail.
    ASSERT_TRUE(yt->yttimer->isActive());
    const QImage live = d.Canvas().Image().copy();
    EXPECT_EQ(live, repainted());
}

TEST_F(YtWindow, PictureCopyIsTheWholeClientAreaWithTheShownPageAndTheStatusBar)
{
    form->show();
    form->SetActivePage(form->TabSheet3);
    form->SetSimpleText("Hardware: Keine, Simulation");
    QApplication::clipboard()->clear();
    yt->Kopieren1->trigger();

    const QImage picture = Rgb32(QApplication::clipboard()->image());
    // The size is that of the client area, without the window's frame, so positions in the form
    // are also positions in the picture.
    ASSERT_EQ(picture.size(), form->size());
    // The shown page's diagram and the status bar where they lie in the window.
    const QRect diagram(yt->YTDiagram->mapTo(form.get(), QPoint(0, 0)), yt->YTDiagram->size());
    EXPECT_EQ(picture.copy(diagram), Rgb32(yt->YTDiagram->Canvas().Image()));
    EXPECT_EQ(picture.copy(form->StatusBar1->geometry()), Rgb32(form->StatusBar1->grab().toImage()));
}
