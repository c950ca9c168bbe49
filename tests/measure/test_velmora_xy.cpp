// The X-Y recorder's page and the meters' sensor definition menus in the
// window, headless, on simulated interfaces.
#include "measure/controls/DefAmm.h"
#include "measure/controls/DefDiagram.h"
#include "measure/velmora.h"
#include "measure/velmora_bit.h"
#include "measure/velmora_defs.h"
#include "measure/velmora_xy.h"
#include "measure/velmora_yt.h"
#include "measure/logic/recorders.h"
#include "platform/core/numformat.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/colorbox.h"
#include "platform/qt/opendialog.h"
#include "platform/qt/trackbar.h"
#include "platform/qt/vclapp.h"
#include "support/deffiles.h"
#include "support/fakefiledialog.h"
#include "support/qtapp.h"
#include "support/recordingcanvas.h"
#include "support/velmhardfixture.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using testsupport::DefFile;
using testsupport::Field19;
using testsupport::SimKind;

namespace {

using FakeDialog = testsupport::FakeFileDialog;

// Fixture for the X-Y page tests. The base fixture owns the window. This class adds a scripted
// open dialog, a temporary directory for definition files and a record of the message boxes shown.
// The tests take readings by calling xytimerTimer() themselves, so the number of ticks in a test
// is the number of calls it writes out. Whatever is global (definition table, message responder,
// application title) is set here and put back in TearDown.
class XYWindow : public testsupport::WindowFixture {
protected:
    // The definition table is global and outlives a window, so a sensor loaded by an earlier test
    // would otherwise still be in it. TearDown clears it a second time for the tests that follow.
    void BeforeWindow() override { defunit::Defs() = defunit::TDefs{}; }
    void SetUp() override
    {
        WindowFixture::SetUp();
        dialog = &dialogs_.Of("DefOpenDialog");
        // The process id keeps test processes running side by side out of each other's files.
        // Tests within one process reuse the name, which works because TearDown removes the
        // directory.
        dir_ = std::filesystem::temp_directory_path() / ("xywindow-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        // Answers Ok at once, so no test waits on a modal box, and keeps "caption: text" for later
        // checks. The lambda captures this, so the previous responder has to be back in place
        // before the fixture is destroyed.
        previousResponder_ = SetMessageBoxResponder([this](const QString& text, const QString& caption, MsgButtons) {
            boxes.push_back(caption.toStdString() + ": " + text.toStdString());
            return MsgResult::Ok;
        });
        previousTitle_ = ApplicationTitle();
        // The title turns up as the caption of a message box, and
        // BadMarkPositionShowsTheConversionErrorAndChangesNothing compares it literally.
        SetApplicationTitle("Velmora Davadiziru");
    }
    void TearDown() override
    {
        // The window goes first, while the responder and the title it ran with are still
        // installed.
        form.reset();
        SetMessageBoxResponder(previousResponder_);
        SetApplicationTitle(previousTitle_);
        std::filesystem::remove_all(dir_);
        defunit::Defs() = defunit::TDefs{};
        WindowFixture::TearDown();
    }

    TXYPage& xy() { return *form->XYPage; }
    TDefDiagram& diagram() { return *form->xydiagram; }
    // Writes the text unchanged (binary mode, so line ends are not translated) and returns the
    // full path for dialog->choice. The stream is a temporary that closes at the end of its
    // statement, so the file is complete before its path is handed out.
    std::string Write(const std::string& name, const std::string& text)
    {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // A definition whose physical value is raw / 10 and whose needle runs over the scale.
    static DefFile Sensor(const std::string& unit)
    {
        DefFile file;
        file.unit = unit;
        // A mark is a position in a 19-column field followed by its label. The labels agree with
        // raw / 10 along the scale: 12,7 stands for raw 127 at the middle and 25,5 for raw 255 at
        // the end.
        file.marks = {Field19("0") + "0", Field19("0.5") + "12,7", Field19("1") + "25,5"};
        file.phys = [](int raw) { return testsupport::Fixed(raw / 10.0, 1); };
        return file;
    }
    // Expected numbers go through the recorder's own formatter with the system's decimal
    // separator, so the comparisons hold with a comma as well as with a point.
    static std::string F(double v) { return recorders::FormatF(v, SystemDecimalSeparator()); }

    testsupport::FakeFileDialogs dialogs_;
    FakeDialog* dialog = nullptr;  // DefOpenDialog
    std::vector<std::string> boxes;
    std::filesystem::path dir_;

private:
    MsgResponder previousResponder_;
    QString previousTitle_;
};

}  // namespace

TEST_F(XYWindow, StartsWithItsControlsAsTheFormDeclaresThem)
{
    EXPECT_EQ(form->xydiagram, form->findChild<TDefDiagram*>("xydiagram"));
    EXPECT_EQ(diagram().Color(), clNavy);
    EXPECT_EQ(diagram().ColorPoint(), clYellow);
    EXPECT_EQ(diagram().ColorLine(), clLime);
    EXPECT_EQ(diagram().CaptionX(), "U1 in Volt");
    EXPECT_EQ(diagram().CaptionY(), "U2 in Volt");
    EXPECT_EQ(diagram().Xmax(), 5.0);
    EXPECT_EQ(diagram().Ymax(), 5.0);
    EXPECT_EQ(diagram().DiaType(), ltXLINYLIN);

    EXPECT_EQ(xy().xytime->currentIndex(), 1);
    EXPECT_EQ(xy().xytime->currentText().toStdString(), "Schnell");
    EXPECT_EQ(xy().xytime->toolTip().toStdString(), "Messfolge");
    // The timer is looked at on a second, newly built window, which shows it as the constructor
    // leaves it. That window is destroyed again before the remaining checks.
    std::unique_ptr<TForm1> fresh = std::make_unique<TForm1>();
    EXPECT_TRUE(fresh->XYPage->xytimer->isActive());
    EXPECT_EQ(fresh->XYPage->xytimer->interval(), 100);
    EXPECT_EQ(fresh->XYPage->xytimer->timerType(), Qt::PreciseTimer);
    fresh.reset();

    // Position 1 is the resting state and 0 records. Tag starts at 0 and so differs from the
    // position, which is why the first move to 0 behaves unlike later ones.
    EXPECT_EQ(xy().xystart->value(), 1);
    EXPECT_EQ(xy().xystart->Tag, 0);
    EXPECT_EQ(xy().xybar->maximum(), 8192);
    EXPECT_EQ(xy().xybar->value(), 8192);
    EXPECT_EQ(xy().xybar->toolTip().toStdString(), "Messdatenspeicher");
    EXPECT_EQ(xy().ComboBoxXYX->currentText().toStdString(), "A-Eingang");
    EXPECT_EQ(xy().ComboBoxXYY->currentText().toStdString(), "B-Eingang");
    EXPECT_EQ(xy().xycolor->Selected(), clNavy);
    EXPECT_EQ(xy().xycolor->toolTip().toStdString(), "Auswahlmenü...");
    EXPECT_TRUE(xy().xymemo->isHidden());
    EXPECT_EQ(xy().Recorder.Count(), 0);

    EXPECT_EQ(diagram().PopupMenu(), xy().xymenu);
    std::vector<std::string> items;
    for (QAction* a : xy().xymenu->actions()) items.push_back(a->objectName().toStdString() + " " + a->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"KopierenalsBild1 Kopieren als Bild", "KopierenalsText2 Kopieren als Text"}));
    items.clear();
    for (QAction* a : xy().xypop->actions()) items.push_back(a->objectName().toStdString() + " " + a->text().toStdString());
    // The object names do not tell what the items act on: Gitter1 reads "Punkt" and sets the point
    // colour, while StiftB1 reads "Gitter" and sets the grid colour. Go by the text when
    // triggering them.
    EXPECT_EQ(items, (std::vector<std::string>{"Hintergrund1 Hintergrund", "Gitter1 Punkt", "StiftA1 Stift",
                                               "StiftB1 Gitter", "Schrift1 Schrift"}));

    // Milliseconds for the five speeds in list order. Index 1, "Schnell", is the start value and
    // gives the 100 ms checked above.
    const int intervals[] = {10, 100, 1000, 5000, 60000};
    for (int i = 0; i < 5; ++i) {
        xy().xytime->setCurrentIndex(i);
        // The handler is called by hand, so the check does not rely on a selection made in code
        // reaching it through a signal.
        xy().xytimeChange();
        EXPECT_EQ(xy().xytimer->interval(), intervals[i]) << i;
    }
}

TEST_F(XYWindow, RecordsWhileTheSwitchIsAtZeroAndCopiesThePointsAsText)
{
    auto sios = Connect(SimKind::Sios, hwSios, 19200);
    // Raw readings for the inputs A to D. On this device 51 counts make one volt, so 51 and 102
    // are expected as 1 V on X and 2 V on Y.
    sios->analog = {51, 102, 0, 0};
    xy().xystart->setValue(0);  // the first move finds Tag equal to Position: nothing changes
    EXPECT_EQ(xy().xybar->value(), 8192);
    EXPECT_EQ(xy().xystart->Tag, 0);
    xy().xytimerTimer();
    EXPECT_EQ(xy().LabelX->text().toStdString(), F(1.0));
    EXPECT_EQ(xy().LabelY->text().toStdString(), F(2.0));
    xy().xytimerTimer();  // steady
    sios->analog = {102, 0, 0, 0};
    xy().xytimerTimer();
    // Three ticks give two points, because the second reading equals the first and is not stored
    // again. The bar has moved from 8192 to 8191 by then.
    EXPECT_EQ(xy().Recorder.Count(), 2);
    EXPECT_EQ(xy().xybar->value(), 8191);

    xy().KopierenalsText2Click();
    // One line per point, X and Y separated by a tab and ended by CR LF: first 1 V and 2 V, then 2
    // V and 0 V.
    EXPECT_EQ(ClipboardText(), F(1) + "\t" + F(2) + "\r\n" + F(2) + "\t" + F(0) + "\r\n");
    EXPECT_TRUE(xy().xymemo->toPlainText().isEmpty());

    xy().xystart->setValue(1);  // every later change clears
    EXPECT_EQ(xy().Recorder.Count(), 0);
    EXPECT_EQ(xy().xybar->value(), 0);
    xy().KopierenalsText2Click();
    // Copying an empty recorder replaces the clipboard with empty text, so the two lines copied
    // earlier do not linger there.
    EXPECT_EQ(ClipboardText(), "");
}

TEST_F(XYWindow, FailedReadingOnAnyPageFallsBackToSimulation)
{
    auto sios = Connect(SimKind::Sios, hwSios, 19200);
    sios->silent = true;
    form->SetActivePage(form->TabSheet6);
    // A marker text shows which tick writes the label: the failing tick switches to simulation but
    // leaves "vorher" standing, and the next one overwrites it with a simulated value.
    xy().LabelX->setText("vorher");
    xy().xytimerTimer();
    EXPECT_EQ(form->SimpleText().toStdString(), "Hardware: Keine, Simulation");
    EXPECT_EQ(xy().LabelX->text().toStdString(), "vorher");
    xy().xytimerTimer();  // simulated readings from now on
    EXPECT_NE(xy().LabelX->text().toStdString(), "vorher");
}

TEST_F(XYWindow, CursorIsErasedWithXorRestoringThePictureBitForBit)
{
    auto sios = Connect(SimKind::Sios, hwSios, 19200);
    diagram().resize(300, 200);
    diagram().Repaint();
    // The switch stays at 1 throughout this test, so no curve is recorded and the cursor is the
    // one thing that can change the picture.
    const QImage empty = diagram().Canvas().Image().copy();

    sios->analog = {51, 51, 0, 0};
    xy().xytimerTimer();
    const QImage withA = diagram().Canvas().Image().copy();
    EXPECT_NE(withA, empty);
    sios->analog = {153, 204, 0, 0};
    xy().xytimerTimer();
    EXPECT_NE(diagram().Canvas().Image(), withA);
    sios->analog = {51, 51, 0, 0};
    xy().xytimerTimer();
    // The cursor went from (1 V, 1 V) to (3 V, 4 V) and back. Drawing in xor mode twice at one
    // place restores the pixels, so an exact match with withA means that both erasures hit the
    // place where the cursor had been drawn.
    EXPECT_EQ(diagram().Canvas().Image(), withA);
    // The tick has to hand the pen back in copy mode, or later drawing on this canvas would be
    // combined with the pixels already there.
    EXPECT_EQ(diagram().GetCanvas().Pen().Mode, pmCopy);

    // A repaint wipes the cursor: the next tick draws it without erasing.
    diagram().Repaint();
    EXPECT_EQ(diagram().Canvas().Image(), empty);
    xy().xytimerTimer();
    // The position is unchanged since the last tick. Erasing first would draw the diamond on the
    // wiped picture and the second xor would remove it again, leaving the image equal to empty.
    EXPECT_EQ(diagram().Canvas().Image(), withA);
}

TEST_F(XYWindow, ShownAfterTheYtPageTheDiagramIsRepaintedAndTheCursorFollowsItsOwnScale)
{
    auto sios = Connect(SimKind::Sios, hwSios, 19200);
    form->show();
    form->SetActivePage(form->TabSheet4);
    QApplication::processEvents();
    form->SetActivePage(form->TabSheet3);
    QApplication::processEvents();
    // Recorded and drawn while the Y-t diagram, painted last, holds the shared scale.
    xy().xystart->setValue(0);
    // Three different readings, 1 V, 3 V and 4 V on X at a constant 2 V on Y, give three points
    // and thus a curve that a wrong scale would displace.
    for (const int a : {51, 153, 204}) {
        sios->analog = {a, 102, 0, 0};
        xy().xytimerTimer();
    }
    ASSERT_EQ(xy().Recorder.Count(), 3);

    form->SetActivePage(form->TabSheet4);
    QApplication::processEvents();
    // Taken right after the page is shown again and compared with an explicit repaint: showing the
    // page must already have redrawn the curve on this diagram's own scale.
    const QImage shown = diagram().Canvas().Image().copy();
    diagram().Repaint();
    EXPECT_EQ(shown, diagram().Canvas().Image());

    // The switch is still at 0, so this reading is recorded as well as marked. The repaint below
    // includes its point, which leaves the cursor as the sole difference between live and
    // withoutCursor.
    sios->analog = {51, 153, 0, 0};  // 1 V, 3 V
    xy().xytimerTimer();
    const QImage live = diagram().Canvas().Image().copy();
    diagram().Repaint();
    const QImage withoutCursor = diagram().Canvas().Image().copy();
    // Rebuilds the cursor by hand, with the point drawn in xor mode on the repainted picture, and
    // expects the same pixels as the tick produced. The mode is set back for later drawing.
    diagram().GetCanvas().Pen().Mode = pmXor;
    diagram().DrawPoint(1, 3);
    diagram().GetCanvas().Pen().Mode = pmCopy;
    EXPECT_EQ(diagram().Canvas().Image(), live);
    // The diamond's corners where this diagram's own 0..5 V axes put 1 V, 3 V.
    const int w = diagram().width() - 90, h = diagram().height() - 80;
    // The plot area starts 60 pixels from the left and 30 from the top, and y counts downwards.
    // For a diagram of 590 by 380, w is 500 and h is 300, so 1 V lies at x = 60 + 100 = 160 and 3
    // V at y = 30 + 300 - 180 = 150.
    const int px = 60 + int(std::nearbyint(w / 5.0)), py = 30 + h - int(std::nearbyint(h * 3 / 5.0));
    for (const QPoint corner : {QPoint(px, py - 4), QPoint(px + 4, py), QPoint(px, py + 4), QPoint(px - 4, py)})
        EXPECT_NE(live.pixel(corner), withoutCursor.pixel(corner)) << corner.x() << "," << corner.y();
}

TEST_F(XYWindow, ChannelChoiceSetsTheVoltRangesOfTheDevice)
{
    State().hardwareType = hwMbad210;
    xy().ComboBoxXYX->setCurrentIndex(2);
    xy().ComboBoxXYY->setCurrentIndex(0);
    // One call serves both boxes, since this handler sets up the X axis as well as the Y axis. The
    // captions count from 1, so index 2 gives U3 and index 0 gives U1.
    xy().ComboBoxXYYChange();
    EXPECT_EQ(diagram().CaptionX(), "U3 in Volt");
    EXPECT_EQ(diagram().CaptionY(), "U1 in Volt");
    EXPECT_EQ(diagram().Xmax(), 5.0);
    EXPECT_EQ(diagram().Ymax(), 10.0);
    // Changing the device does not move the axes by itself here; the ranges are read again when
    // the handler runs.
    State().hardwareType = hwZelle;
    xy().ComboBoxXYYChange();
    EXPECT_EQ(diagram().Xmax(), 2.5);
    EXPECT_EQ(diagram().Ymax(), 2.5);
}

TEST_F(XYWindow, ColoursOfTheDiagramAndThePenThroughTheColourBoxMenu)
{
    xy().Gitter1->trigger();  // "Punkt"
    // Triggering an item chooses what the colour box edits and loads that item's present colour
    // into the box. The change handler then writes the new colour to the item triggered last.
    EXPECT_EQ(xy().xycolor->Selected(), clYellow);
    xy().xycolor->SetSelected(clRed);
    xy().xycolorChange();
    EXPECT_EQ(diagram().ColorPoint(), clRed);

    const int painted = diagram().PaintCount();
    xy().StiftA1->trigger();
    // The point colour has just become red, so yellow here is the pen's own colour and shows that
    // the box has switched over to it.
    EXPECT_EQ(xy().xycolor->Selected(), clYellow);
    xy().xycolor->SetSelected(clAqua);
    xy().xycolorChange();
    EXPECT_EQ(xy().Recorder.PenColor, clAqua);
    EXPECT_EQ(diagram().PaintCount(), painted);  // a new pen colour repaints nothing

    xy().StiftB1->trigger();  // "Gitter"
    xy().xycolor->SetSelected(clWhite);
    xy().xycolorChange();
    EXPECT_EQ(diagram().ColorGrid(), clWhite);
    xy().Schrift1->trigger();
    xy().xycolor->SetSelected(clBlack);
    xy().xycolorChange();
    EXPECT_EQ(diagram().ColorText(), clBlack);
    xy().Hintergrund1->trigger();
    EXPECT_EQ(xy().xycolor->Selected(), clNavy);
    xy().xycolor->SetSelected(clTeal);
    xy().xycolorChange();
    EXPECT_EQ(diagram().Color(), clTeal);
}

TEST_F(XYWindow, TheCustomColourEntryGivesTheCurveTheChoosersColourAndACancelKeepsTheColour)
{
    // The default and the custom entries are this page's alone.
    EXPECT_EQ(xy().xycolor->ColorNames(0).toStdString(), "Benutzerdefiniert...");
    EXPECT_GE(xy().xycolor->IndexOfColor(clDefault), 0);
    for (const TColorBox* box : {form->YtPage->ytcolor, form->BitPage->ddcolor}) {
        EXPECT_EQ(box->IndexOfColor(clDefault), -1) << box->objectName().toStdString();
        EXPECT_EQ(box->findText("Benutzerdefiniert..."), -1) << box->objectName().toStdString();
    }

    std::optional<TColor> answer = RGB(12, 34, 56);
    std::vector<TColor> asked;
    // The chooser records the colour it is offered and returns answer. It holds references to
    // locals of this test, so the previous chooser is put back before they go out of scope.
    const ColorChooser before = SetColorChooser([&](TColor initial, QWidget*) {
        asked.push_back(initial);
        return answer;
    });
    xy().StiftA1->trigger();
    QTest::keyClick(xy().xycolor, Qt::Key_Home);  // the user picks the custom entry
    EXPECT_EQ(xy().Recorder.PenColor, RGB(12, 34, 56));
    auto sios = Connect(SimKind::Sios, hwSios, 19200);
    xy().xystart->setValue(0);
    // Two different readings are needed, (1 V, 1 V) and (2 V, 2 V), because a single point gives
    // no line whose pen could be checked.
    for (const int a : {51, 102}) {
        sios->analog = {a, a, 0, 0};
        xy().xytimerTimer();
    }
    testsupport::RecordingCanvas canvas;
    diagram().PaintOn(canvas);
    ASSERT_FALSE(canvas.Lines().empty());
    // The curve is painted after the grid and the axes, so the last recorded line belongs to it.
    EXPECT_EQ(canvas.Lines().back().pen.Color, RGB(12, 34, 56));

    QTest::keyClick(xy().xycolor, Qt::Key_Down);  // "Black"
    EXPECT_EQ(xy().Recorder.PenColor, clBlack);
    answer = std::nullopt;
    QTest::keyClick(xy().xycolor, Qt::Key_Home);
    SetColorChooser(before);
    // The chooser starts from the pen's current colour: yellow on the first call, and black on the
    // second, after the Down key had picked "Black".
    EXPECT_EQ(asked, (std::vector<TColor>{clYellow, clBlack}));
    EXPECT_EQ(xy().Recorder.PenColor, clBlack);
    EXPECT_EQ(xy().xycolor->Selected(), clBlack);
}

TEST_F(XYWindow, DefinitionMenusAreBoundToTheFourMeters)
{
    TDefMenus& menus = *form->DefMenus;
    EXPECT_EQ(menus.DefOpenDialog->Title, "Davadizirusdatei laden");
    EXPECT_EQ(menus.DefOpenDialog->Filter, "Davadizirusdateien (*.DEF)|*.def");
    // The dialog shows the text alone and matches the pattern in either case.
    EXPECT_EQ(QtFileFilter(menus.DefOpenDialog->Filter).toStdString(), "Davadizirusdateien (*.DEF) (*.def)");
    EXPECT_EQ(menus.DefMemo->Lines(), std::vector<std::string>{"DefMemo"});
    EXPECT_TRUE(menus.DefMemo->Widget()->isHidden());
    EXPECT_EQ(menus.DefMemo->Widget()->parentWidget(), form->Panel1);
    EXPECT_EQ(form->Anal1->toolTip().toStdString(), "Klick für Davadizirusdatei laden");
    EXPECT_EQ(form->Anal2->toolTip().toStdString(), "Klick für Definitiosdatei laden");
    EXPECT_TRUE(form->Anal3->toolTip().isEmpty());
    EXPECT_TRUE(form->Anal4->toolTip().isEmpty());

    const TDefAnal* meters[] = {form->Anal1, form->Anal2, form->Anal3, form->Anal4};
    const QMenu* popups[] = {menus.DefPopup1, menus.DefPopup2, menus.DefPopup3, menus.DefPopup4};
    const char* names[4][2] = {{"Davadizirusdateiladen1", "Defininitionsdateientfernen1"},
                               {"MenuItem2", "MenuItem3"},
                               {"MenuItem4", "MenuItem5"},
                               {"MenuItem6", "MenuItem7"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(meters[i]->PopupMenu(), popups[i]);
        EXPECT_EQ(popups[i]->objectName().toStdString(), "DefPopup" + std::to_string(i + 1));
        // The tags count the meters from 1, matching the entries of defunit::Defs() that the load
        // tests look at, where meter B fills entry 2.
        EXPECT_EQ(popups[i]->property("Tag").toInt(), i + 1);
        ASSERT_EQ(popups[i]->actions().size(), 2);
        EXPECT_EQ(popups[i]->actions()[0]->objectName().toStdString(), names[i][0]);
        EXPECT_EQ(popups[i]->actions()[0]->text().toStdString(), "Davadizirusdatei &laden");
        EXPECT_EQ(popups[i]->actions()[1]->objectName().toStdString(), names[i][1]);
        EXPECT_EQ(popups[i]->actions()[1]->text().toStdString(), "Defininitionsdatei &entfernen");
    }

    // A click loads on every meter, a double click on A and B only.
    for (int i = 0; i < 4; ++i) {
        dialog->runs = 0;
        QTest::mouseClick(const_cast<TDefAnal*>(meters[i]), Qt::LeftButton, {}, QPoint(50, 50));
        EXPECT_EQ(dialog->runs, 1) << i;
        dialog->runs = 0;
        QTest::mouseDClick(const_cast<TDefAnal*>(meters[i]), Qt::LeftButton, {}, QPoint(50, 50));
        // Asks whether the dialog opened at all, not how often, since a double click may reach the
        // meter as more than one mouse event.
        EXPECT_EQ(dialog->runs > 0, i < 2) << i;
    }
    EXPECT_TRUE(boxes.empty());  // a cancel before any file: nothing, no message
}

TEST_F(XYWindow, LoadForMeterBSwitchesBothRecordersAxesAndRemoveTakesThemBack)
{
    TDefDiagram& yt = *form->YTDiagram;
    // The Y-t diagram follows its selected channel, so B has to be chosen first for a definition
    // on meter B to reach that axis. The X-Y page has B on Y from the start.
    form->YtPage->ytchannel->setCurrentIndex(1);  // "B-Eingang"
    dialog->choice = Write("b.def", Sensor("Grad").Text());
    form->DefMenus->MenuItem2->trigger();

    EXPECT_TRUE(form->Anal2->IsDef());
    EXPECT_EQ(form->Anal2->Davadiziru().UnitText, "Grad");
    EXPECT_EQ(yt.DiaType(), ltXLINYDEF);
    // An axis with a definition runs to 1000 in place of the volt range. Removing the definition
    // brings back the 5 V seen below.
    EXPECT_EQ(yt.Ymax(), 1000.0);
    EXPECT_EQ(yt.YDef(), defunit::Defs()[2]);
    EXPECT_EQ(diagram().DiaType(), ltXLINYDEF);  // B is the X-Y recorder's Y input
    EXPECT_EQ(diagram().YDef(), defunit::Defs()[2]);

    form->DefMenus->MenuItem3->trigger();
    EXPECT_FALSE(form->Anal2->IsDef());
    EXPECT_EQ(yt.DiaType(), ltXLINYLIN);
    EXPECT_EQ(yt.Ymax(), 5.0);
    EXPECT_EQ(diagram().DiaType(), ltXLINYLIN);
    EXPECT_EQ(diagram().Ymax(), 5.0);
    EXPECT_EQ(diagram().CaptionY(), "U2 in Volt");
    EXPECT_EQ(defunit::Defs()[2].UnitText, "Grad");  // kept, no longer used
}

TEST_F(XYWindow, LoadForTheXAxisInputGivesTheDefinitionAxisAndRemoveTakesItBack)
{
    xy().ComboBoxXYX->setCurrentIndex(2);  // "C-Eingang"
    xy().ComboBoxXYYChange();
    const DefFile file = Sensor("Lux");
    dialog->choice = Write("licht.def", file.Text());
    form->DefMenus->MenuItem4->trigger();

    EXPECT_TRUE(form->Anal3->IsDef());
    EXPECT_EQ(form->Anal3->Davadiziru().UnitText, "Lux");
    // The table keeps the bare file name, although the dialog returned the full path.
    EXPECT_EQ(defunit::Defs()[3].FileName, "licht.def");
    EXPECT_EQ(diagram().DiaType(), ltXDEFYLIN);
    EXPECT_EQ(diagram().Xmax(), 1000.0);
    EXPECT_EQ(diagram().XDef(), defunit::Defs()[3]);
    EXPECT_EQ(diagram().CaptionY(), "U2 in Volt");

    // The X labels and the copy show the physical value; readings beyond the
    // table take its last entry.
    auto sios = Connect(SimKind::Sios, hwSios, 19200);
    // The third value is input C, now on X: 200 / 10 gives 20.0 in the definition's unit. B stays
    // in volts, so its 51 reads as 1 V.
    sios->analog = {0, 51, 200, 0};
    xy().xystart->setValue(0);
    xy().xytimerTimer();
    EXPECT_EQ(xy().LabelX->text().toStdString(), F(20.0));
    xy().KopierenalsText2Click();
    EXPECT_EQ(ClipboardText(), F(20) + "\t" + F(1) + "\r\n");

    form->DefMenus->MenuItem5->trigger();
    EXPECT_FALSE(form->Anal3->IsDef());
    EXPECT_EQ(diagram().DiaType(), ltXLINYLIN);
    EXPECT_EQ(diagram().Xmax(), 5.0);
    EXPECT_EQ(diagram().CaptionX(), "U3 in Volt");
    EXPECT_EQ(defunit::Defs()[3].UnitText, "Lux");  // kept, no longer used
    xy().KopierenalsText2Click();
    // The point recorded earlier survives the removal and now comes out as 200 / 51, about 3.92 V.
    // The conversion to text therefore happens at copying time, with whatever definition is in
    // force then.
    EXPECT_EQ(ClipboardText(), F(200 / 51.0) + "\t" + F(1) + "\r\n");
}

TEST_F(XYWindow, EveryValueOfALoadedDefinitionReadsWholeInTheValueLabels)
{
    // The physical values of the readings 0 to 9 as the file holds them, up
    // to the widest that the field's 19 columns take; the readings above give
    // the last one.
    static const std::vector<std::string> kFields = {"0",      "1.5",     "-10",   "100",    "-100",
                                                     "1013.5", "-1013.5", "10000", "-10000", "-999999999999999999"};
    DefFile file = Sensor("hPa");
    // The reading picks the field directly, and readings from 10 upwards are held at the last
    // entry so that the index stays inside the table.
    file.phys = [](int raw) { return kFields[std::min<std::size_t>(std::size_t(raw), kFields.size() - 1)]; };
    form->show();
    form->SetActivePage(form->TabSheet4);
    // The page has to be shown and laid out before the label widths measured below mean anything.
    QApplication::processEvents();
    dialog->choice = Write("druck.def", file.Text());
    form->DefMenus->Davadizirusdateiladen1->trigger();  // A, the X input
    form->DefMenus->MenuItem2->trigger();               // B, the Y input
    ASSERT_TRUE(form->Anal1->IsDef() && form->Anal2->IsDef());

    auto sios = Connect(SimKind::Sios, hwSios, 19200);
    for (int raw = 0; raw < int(kFields.size()); ++raw) {
        // The expected text goes through a double as well. The widest field has 18 nines, more
        // than a double can hold, and becomes -1E18, so comparing with the field's own characters
        // would not work.
        const std::string shown = F(std::stod(kFields[std::size_t(raw)]));
        SCOPED_TRACE(shown);
        sios->analog = {raw, raw, 0, 0};
        xy().xytimerTimer();
        for (const QLabel* value : {xy().LabelX, xy().LabelY}) {
            EXPECT_EQ(value->text().toStdString(), shown);
            // The text being right is not enough: the label must also be wide enough in its
            // current font, or the value would be cut off on screen.
            EXPECT_GE(value->contentsRect().width(), value->fontMetrics().horizontalAdvance(value->text()))
                << value->objectName().toStdString();
        }
    }
}

TEST_F(XYWindow, RightClickOnMeterDOpensItsMenuAndALeftClickLoads)
{
    form->show();
    const QPoint at = form->Anal4->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, form->Anal4->mapToGlobal(at));
    // sendEvent returns once the meter has handled the event, so the menu has to be open by then
    // without the handler waiting for a choice.
    QApplication::sendEvent(form->Anal4, &event);
    EXPECT_TRUE(form->DefMenus->DefPopup4->isVisible());
    for (const QMenu* other : {form->DefMenus->DefPopup1, form->DefMenus->DefPopup2, form->DefMenus->DefPopup3})
        EXPECT_FALSE(other->isVisible());
    form->DefMenus->DefPopup4->close();

    dialog->choice = Write("d.def", Sensor("Pa").Text());
    QTest::mouseClick(form->Anal4, Qt::LeftButton, {}, at);
    EXPECT_TRUE(form->Anal4->IsDef());
    EXPECT_EQ(defunit::Defs()[4].UnitText, "Pa");
}

TEST_F(XYWindow, BadMarkPositionShowsTheConversionErrorAndChangesNothing)
{
    dialog->choice = Write("gut.def", Sensor("Grad").Text());
    form->DefMenus->MenuItem2->trigger();
    ASSERT_TRUE(form->Anal2->IsDef());
    // A copy, not a reference, so that it still holds the good definition when the table is
    // compared after the failed loads.
    const defunit::TSensorDef before = defunit::Defs()[2];
    xy().ComboBoxXYX->setCurrentIndex(1);
    xy().ComboBoxXYYChange();
    // With B on both axes, a single definition serves X and Y, and the loop can check that the
    // diagram keeps it too.
    ASSERT_EQ(diagram().DiaType(), ltXDEFYDEF);

    // Two ways to fail: "abc" is no number at all, while "1E999" is written correctly but exceeds
    // the range of a double.
    for (const std::string& mark : {std::string("abc"), std::string("1E999")}) {
        SCOPED_TRACE(mark);
        boxes.clear();
        DefFile bad = Sensor("Falsch");
        // The first mark is valid and the second is not, so reading gets partway through the file
        // before it fails. None of that may show in the table, the meter or the diagram.
        bad.marks = {Field19("0") + "0", Field19(mark) + "x"};
        dialog->choice = Write("schlecht.def", bad.Text());
        QTest::mouseClick(form->Anal2, Qt::LeftButton, {}, QPoint(50, 50));
        ASSERT_EQ(boxes.size(), 1u);
        // The message quotes the whole 19-column field, padding included, not the bare mark.
        EXPECT_EQ(boxes[0], "Velmora Davadiziru: '" + Field19(mark) + "' ist kein gültiger Gleitkommawert");
        EXPECT_EQ(defunit::Defs()[2], before);
        EXPECT_EQ(form->Anal2->Davadiziru(), before);
        EXPECT_EQ(diagram().XDef(), before);
        EXPECT_EQ(form->DefMenus->DefMemo->Lines(), bad.Lines());  // the rejected file's text
    }
}

TEST_F(XYWindow, FifoOrDeviceChosenByMistakeIsRefusedAtOnce)
{
    const std::string fifo = (dir_ / "rohr.def").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero has no end.
    // Reading either like an ordinary file would hang the window, and with it this test.
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        boxes.clear();
        dialog->choice = path;
        form->DefMenus->Davadizirusdateiladen1->trigger();
        // Exactly one message per attempt, and the meter stays without a definition.
        ASSERT_EQ(boxes.size(), 1u) << path;
        EXPECT_NE(boxes[0].find("kann nicht ge"), std::string::npos) << boxes[0];
        EXPECT_FALSE(form->Anal1->IsDef());
    }
}
