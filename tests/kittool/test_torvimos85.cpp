// The kit tool window, headless, in a working folder of its own: start-up
// from the settings file, the COM menu, the file written at closing, an
// upload, the lines each command sets, the commands that must wait while the
// chip is programmed, the end of the run once the window has closed, pastes
// into the text boxes, and an exception in a handler.
#include "kitwindowfixture.h"
#include "platform/qt/textbox.h"
#include "support/textinput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/qt/vclapp.h"
#include "support/fakefiledialog.h"
#include "support/qtapp.h"
#include "support/runend.h"
#include "support/withoutroot.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using kittest::Bytes;
using kittest::HexEnd;
using kittest::HexRecord;
using kittest::Lines;
using kittest::KitWindow;
namespace fs = std::filesystem;

TEST_F(KitWindow, StartsOnThePortOfTheSettingsFile)
{
    struct Case {
        const char* what;
        const char* file;  // nullptr: no file; "/": a folder of that name
        std::int32_t port;
        const char* opened;
    };
    const Case cases[] = {
        {"no file", nullptr, 2, "COM2"},
        {"COM7", "COM7\r\n", 7, "COM7"},
        {"COM0", "COM0\r\n", 0, ""},
        {"COMX", "COMX\r\n", 2, "COM2"},
        {"short line", "CO\r\n", 2, "COM2"},
        {"unreadable", "/", 2, "COM2"},
        // Read no further than the digit, and replaced, not written through.
        {"link to an endless device", "@/dev/zero", 2, "COM2"},
    };
    for (const auto& c : cases) {
        fs::remove_all("Torvimo85.ini");
        if (c.file && std::string(c.file) == "/") fs::create_directory("Torvimo85.ini");
        else if (c.file && c.file[0] == '@') fs::create_symlink(c.file + 1, "Torvimo85.ini");
        else if (c.file) std::ofstream("Torvimo85.ini", std::ios::binary) << c.file;
        for (const char* com : {"COM2", "COM7"}) ports.Attach(com);
        const auto attemptsBefore = ports.OpenAttempts().size();
        Start();
        EXPECT_EQ(form->PortNumber, c.port) << c.what;
        const auto& attempts = ports.OpenAttempts();
        if (*c.opened) {
            ASSERT_EQ(attempts.size(), attemptsBefore + 1) << c.what;
            EXPECT_EQ(attempts.back(), c.opened);
            EXPECT_EQ(ports.Line(c.opened)->Settings().baud, 9600u);
            EXPECT_FALSE(ports.Line(c.opened)->Rts());
            EXPECT_EQ(CheckedCom(), QString(c.opened) + ":") << c.what;
        } else {
            EXPECT_EQ(attempts.size(), attemptsBefore) << c.what;
            EXPECT_EQ(CheckedCom(), "") << c.what;
        }
        EXPECT_EQ(form->windowTitle(), "Merovan Kitvor Mikrocontroller - ATtiny85 ");
        EXPECT_TRUE(Find<QWidget>("PanelStart")->isVisible());
        EXPECT_FALSE(Find<QWidget>("PanelUpload")->isVisible());
        EXPECT_FALSE(Find<QTimer>("Timer1")->isActive());
        EXPECT_FALSE(Find<QTimer>("Timer2")->isActive());
        // Closing writes the port; a folder in the file's place stays as it is.
        form->close();
        if (c.file && std::string(c.file) == "/") EXPECT_TRUE(fs::is_directory("Torvimo85.ini"));
        else EXPECT_EQ(FileText("Torvimo85.ini"), "COM" + std::to_string(c.port) + "\r\n") << c.what;
        EXPECT_FALSE(fs::is_symlink("Torvimo85.ini")) << c.what;
        form.reset();
        PortClose();
    }
}

TEST_F(KitWindow, ComMenuReopensAndClosingWritesThePort)
{
    ports.Attach("COM2");
    auto& com3 = ports.Attach("COM3");
    Start();
    Find<QAction>("COM31")->trigger();
    EXPECT_EQ(form->PortNumber, 3);
    EXPECT_TRUE(com3.open);
    EXPECT_EQ(com3.Settings().baud, 9600u);
    EXPECT_FALSE(ports.Line("COM2")->open);
    EXPECT_EQ(CheckedCom(), "COM3:");
    form->close();
    EXPECT_EQ(FileText("Torvimo85.ini"), "COM3\r\n");

    // A port that is not there: no port, nothing checked, COM0 stored.
    Start();
    Find<QAction>("COM51")->trigger();
    EXPECT_EQ(form->PortNumber, 0);
    EXPECT_EQ(CheckedCom(), "");
    Find<QAction>("beenden1")->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(FileText("Torvimo85.ini"), "COM0\r\n");
}

TEST_F(KitWindow, LoadHexListsAndProgramsTheChosenFile)
{
    ports.Attach("COM2", std::make_shared<testsupport::Attiny85Sim>(clock));
    testsupport::FakeFileDialogs dialogs;
    Start();
    const std::string path = (fs::current_path() / "blink.hex").string();
    std::ofstream(path, std::ios::binary) << Lines({HexRecord(0x0000, 0, Bytes(4, 1)), HexEnd()});
    testsupport::FakeFileDialog& dialog = dialogs.Of("OpenDialog1");
    dialog.choice = path;
    Find<QTabBar>("TabControl1Tabs")->setCurrentIndex(1);

    Find<QPushButton>("Upload")->click();
    EXPECT_EQ(form->windowTitle(), QString::fromStdString(path));
    EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(), "\n0000  01 02 03 04\n0000 ");
    EXPECT_EQ(Find<QLineEdit>("Edit6")->text(), "   ok");
    EXPECT_EQ(Find<QProgressBar>("ProgressBar2")->value(), 0);
    EXPECT_FALSE(Find<QCheckBox>("CheckBoxDTR")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CheckBoxTXD")->isChecked());
    const auto* line2 = ports.Line("COM2");
    EXPECT_FALSE(line2->Dtr());  // the chip runs the new program

    // Cancelled: the dialog's pattern in the caption, nothing sent; the
    // unchecked "Ports" boxes set RTS and the break, and the end of the
    // upload clears them again, so PB0 and PB2 are 1 and the chip runs.
    dialog.choice.clear();
    Find<QCheckBox>("CheckBoxDTR")->setChecked(true);
    Find<QCheckBox>("CheckBoxTXD")->setChecked(true);
    ports.Line("COM2")->ClearLog();
    Find<QPushButton>("Upload")->click();
    EXPECT_EQ(form->windowTitle(), "*.hex");
    EXPECT_EQ(Find<QLineEdit>("Edit6")->text(), " ");
    bool setByTheBoxes = false;
    for (const auto& e : line2->Log()) {
        EXPECT_FALSE(e.kind == testsupport::LineEvent::Dtr && e.value == 1);
        EXPECT_NE(e.kind, testsupport::LineEvent::Sent);
        setByTheBoxes = setByTheBoxes || (e.kind == testsupport::LineEvent::Rts && e.value == 1);
    }
    EXPECT_TRUE(setByTheBoxes);
    EXPECT_FALSE(line2->Rts());
    EXPECT_FALSE(line2->Break());
    EXPECT_FALSE(line2->Dtr());
}

// A refused file ends the listing with the line and the reason, and "Reload"
// shows the same; a file that cannot be read empties the listing. Neither
// reaches the chip.
TEST_F(KitWindow, RefusedAndUnreadableFilesSayWhyInTheListing)
{
    auto sim = std::make_shared<testsupport::Attiny85Sim>(clock);
    ports.Attach("COM2", sim);
    testsupport::FakeFileDialogs dialogs;
    Start();
    ShowPage(1);
    auto* edit6 = Find<QLineEdit>("Edit6");
    const auto listing = [&] { return Find<QPlainTextEdit>("Memo1")->toPlainText().toStdString(); };
    testsupport::FakeFileDialog& dialog = dialogs.Of("OpenDialog1");
    const std::string good = (fs::current_path() / "good.hex").string();
    const std::string bad = (fs::current_path() / "bad.hex").string();
    std::ofstream(good, std::ios::binary) << Lines({HexRecord(0x0000, 0, Bytes(4, 1)), HexEnd()});
    std::ofstream(bad, std::ios::binary) << Lines({HexRecord(0x0000, 0, Bytes(4, 1)), ":0100300003CD", HexEnd()});
    dialog.choice = good;
    Find<QPushButton>("Upload")->click();
    ASSERT_EQ(edit6->text(), "   ok");
    const auto erases = sim->erases;

    dialog.choice = bad;
    for (const char* button : {"Upload", "Button7"}) {
        Find<QPushButton>(button)->click();
        EXPECT_EQ(listing(), "\n0000  01 02 03 04\nZeile 2: Pr\u00FCfsumme falsch") << button;
        EXPECT_EQ(edit6->text(), "  Fehler") << button;
    }

    // A folder chosen, then a file grown beyond 1 MiB reloaded.
    dialog.choice = fs::current_path().string();
    Find<QPushButton>("Upload")->click();
    EXPECT_EQ(listing(), "");
    EXPECT_EQ(edit6->text(), "  Fehler");
    dialog.choice = good;
    Find<QPushButton>("Upload")->click();
    ASSERT_EQ(edit6->text(), "   ok");
    std::ofstream(good, std::ios::binary | std::ios::app) << std::string(kithex::kMaxHexFileBytes, '\n');
    Find<QPushButton>("Button7")->click();
    EXPECT_EQ(listing(), "");
    EXPECT_EQ(edit6->text(), "  Fehler");
    EXPECT_EQ(sim->erases, erases + 1);  // only the second good load
}

// The lines each command sets, in order. The COM menu reopens the port and
// clears RTS (PB0 at 1). "Load Hex" and "Reload" first put PB0, the reset pin
// and PB2 at 1 and uncheck the "Ports" boxes, a checked one setting its line
// again; with nothing loaded the upload's end then releases the lines.
TEST_F(KitWindow, CommandsSetTheLinesInTheirOrder)
{
    using E = testsupport::LineEvent;
    using Events = std::vector<std::pair<E::Kind, std::uint32_t>>;
    struct Case {
        const char* what;
        bool boxesChecked;
        const char* button;  // nullptr: the menu item "COM2:"
        Events lines;
    };
    const Events released = {{E::Break, 0}, {E::Rts, 0}, {E::Dtr, 0}, {E::Dtr, 0}};
    const auto then = [&](Events first) {
        first.insert(first.end(), released.begin(), released.end());
        return first;
    };
    const Case cases[] = {
        {"COM menu",
         true,
         nullptr,
         {{E::Closed, 0},
          {E::Opened, 0},
          {E::Settings, 9600},
          {E::Dtr, 0},
          {E::Rts, 0},
          {E::Timeouts, 300},
          {E::Timeouts, 300},
          {E::Rts, 0}}},
        {"Load Hex, boxes checked", true, "Upload",
         then({{E::Rts, 0}, {E::Dtr, 0}, {E::Break, 0}, {E::Rts, 1}, {E::Break, 1}})},
        {"Load Hex, boxes unchecked", false, "Upload", then({{E::Rts, 0}, {E::Dtr, 0}, {E::Break, 0}})},
        {"Reload, boxes checked", true, "Button7",
         then({{E::Rts, 0}, {E::Dtr, 0}, {E::Break, 0}, {E::Rts, 1}, {E::Break, 1}})},
        {"Reload, boxes unchecked", false, "Button7", then({{E::Rts, 0}, {E::Dtr, 0}, {E::Break, 0}})},
    };
    // Every "Load Hex" dialog is cancelled.
    testsupport::FakeFileDialogs dialogs;
    for (const auto& c : cases) {
        auto& com2 = ports.Attach("COM2");
        Start();
        Find<QCheckBox>("CheckBoxDTR")->setChecked(c.boxesChecked);
        Find<QCheckBox>("CheckBoxTXD")->setChecked(c.boxesChecked);
        com2.ClearLog();
        if (c.button) Find<QPushButton>(c.button)->click();
        else Find<QAction>("COM21")->trigger();
        Events lines;
        for (const auto& e : com2.Log()) lines.emplace_back(e.kind, e.value);
        EXPECT_EQ(lines, c.lines) << c.what;
        form.reset();
        PortClose();
    }
}

TEST_F(KitWindow, ASettingsFileThatCannotBeWrittenIsReported)
{
    std::vector<QString> shown;
    const auto previous = platform::SetMessageBoxResponder([&](const QString& text, const QString&, platform::MsgButtons) {
        shown.push_back(text);
        return platform::MsgResult::Ok;
    });
    ports.Attach("COM2");
    Start();
    {
        testsupport::FileSizeLimit limit(2);  // the line cannot be written whole
        ASSERT_TRUE(limit.ok);
        Find<QAction>("beenden1")->trigger();
    }
    platform::SetMessageBoxResponder(previous);
    // "Beenden" writes, and so does the close that follows it.
    EXPECT_EQ(shown, (std::vector<QString>(2, "E/A-Fehler: Die Datei Torvimo85.ini konnte nicht geschrieben werden.")));
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(fs::exists("Torvimo85.ini"));
}

TEST_F(KitWindow, AWriteProtectedSettingsFileIsLeftAloneInSilence)
{
    std::vector<QString> shown;
    const auto previous = platform::SetMessageBoxResponder([&](const QString& text, const QString&, platform::MsgButtons) {
        shown.push_back(text);
        return platform::MsgResult::Ok;
    });
    std::ofstream("Torvimo85.ini", std::ios::binary) << "COM4\r\n";
    ASSERT_EQ(chmod("Torvimo85.ini", 0444), 0);
    // A user that file rights bind, in a folder that user may write.
    ASSERT_EQ(chmod(".", 0777), 0);
    ports.Attach("COM4");
    ports.Attach("COM3");
    Start();
    Find<QAction>("COM31")->trigger();
    ASSERT_EQ(form->PortNumber, 3);
    {
        testsupport::WithoutRoot user;
        Find<QAction>("beenden1")->trigger();
    }
    platform::SetMessageBoxResponder(previous);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(FileText("Torvimo85.ini"), "COM4\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(KitWindow, CommandsWaitWhileTheFusesAreWritten)
{
    auto chip2 = std::make_shared<testsupport::Attiny85Sim>(clock);
    ports.Attach("COM2", chip2);
    ports.Attach("COM3");
    testsupport::FakeFileDialogs dialogs;
    Start();
    auto* tabs = Find<QTabBar>("TabControl1Tabs");
    tabs->setCurrentIndex(2);

    // All of these arrive while the first preset processes pending messages.
    auto* kal = Find<QPushButton>("ButtonKal");
    testsupport::Later(kal, [kal] { kal->click(); });
    auto* upload = Find<QPushButton>("Upload");
    testsupport::Later(upload, [upload] { upload->click(); });
    auto* reload = Find<QPushButton>("Button7");
    testsupport::Later(reload, [reload] { reload->click(); });
    auto* com3 = Find<QAction>("COM31");
    testsupport::Later(com3, [com3] { com3->trigger(); });
    const QPoint at = tabs->tabRect(3).center();
    QCoreApplication::postEvent(tabs, new QMouseEvent(QEvent::MouseButtonPress, at, tabs->mapToGlobal(at), Qt::LeftButton,
                                                      Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(tabs, new QMouseEvent(QEvent::MouseButtonRelease, at, tabs->mapToGlobal(at),
                                                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    testsupport::Later(form.get(), [f = form.get()] { f->close(); });

    Find<QPushButton>("ProgramHex")->click();

    EXPECT_EQ(chip2->instructions, (std::vector<testsupport::Attiny85Sim::Instruction>{
                                       {0xAC, 0x53, 0x00, 0x00},
                                       {0xAC, 0xA8, 0xD6, 0xD6},
                                       {0xAC, 0xA0, 0xE2, 0xE2},
                                       {0xAC, 0xA4, 0xFE, 0xFE},
                                   }));
    EXPECT_EQ(Find<QLineEdit>("Edit4")->text(), "   ok");
    EXPECT_EQ(dialogs.Of("OpenDialog1").runs, 0);
    EXPECT_EQ(form->PortNumber, 2);
    EXPECT_EQ(CheckedCom(), "COM2:");
    EXPECT_FALSE(ports.Line("COM3")->open);
    EXPECT_EQ(tabs->currentIndex(), 2);
    // The close waited for the end.
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(FileText("Torvimo85.ini"), "COM2\r\n");
}

// Every way the window closes, with a click or a dialog that comes in the
// same turn of the event loop: the run ends, the settings file is written,
// and the closed window opens nothing on input still queued behind its close.
TEST_F(KitWindow, TheRunEndsOnceTheWindowHasClosed)
{
    auto chip2 = std::make_shared<testsupport::Attiny85Sim>(clock);
    ports.Attach("COM2", chip2);
    testsupport::FakeFileDialogs dialogs;
    const auto clickHilfe = [this] {
        QMenuBar* bar = form->menuBar();
        for (QAction* item : bar->actions())
            if (item->text() == "Hilfe") QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(item).center());
    };
    struct Case {
        const char* what;
        std::function<void()> turn;
        bool byInput;  // what follows the close is input, which the closed window ignores
    };
    const Case cases[] = {
        {"close box, then a click on \"Hilfe\"", [&] { form->close(); clickHilfe(); }, true},
        {"\"Beenden\", then a click on \"Load Hex\"",
         [&] {
             Find<QAction>("beenden1")->trigger();
             QTest::mouseClick(Find<QPushButton>("Upload"), Qt::LeftButton);
         },
         true},
        {"a close deferred while the fuses are written, then a click on \"Hilfe\"",
         [&] {
             testsupport::Later(form.get(), [f = form.get()] { f->close(); });
             Find<QPushButton>("ProgramHex")->click();
             clickHilfe();
         },
         true},
        // Opened by code, not by input: the end of the run closes it.
        {"\"über...\" queued ahead of the close",
         [&] {
             auto* about = Find<QAction>("ber1");
             testsupport::Later(about, [about] { about->trigger(); });
             form->close();
         },
         false},
    };
    for (const Case& c : cases) {
        Start();
        ShowPage(1);
        fs::remove("Torvimo85.ini");
        testsupport::ShownWindows shown;
        EXPECT_TRUE(testsupport::RunEnds(c.turn)) << c.what;
        EXPECT_FALSE(form->isVisible()) << c.what;
        EXPECT_EQ(FileText("Torvimo85.ini"), "COM2\r\n") << c.what;
        if (c.byInput) {
            EXPECT_EQ(shown.names.join(", ").toStdString(), "") << c.what;
            EXPECT_EQ(dialogs.Of("OpenDialog1").runs, 0) << c.what;
        }
        form.reset();
        PortClose();
    }
}

TEST_F(KitWindow, LoadHexDialogFiltersOnHexFiles)
{
    ports.Attach("COM2");
    Start();
    QStringList filters;
    QString offered;
    bool found = false;
    QTimer::singleShot(0, [&] {
        for (auto* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog || !dialog->isVisible()) continue;
            found = true;
            filters = dialog->nameFilters();
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) offered = name->text();
            dialog->reject();
        }
    });
    Find<QPushButton>("Upload")->click();
    ASSERT_TRUE(found);
    // A filter on the name (Qt's own dialog matches it in either case), and
    // the pattern offered as the name, which filters too.
    EXPECT_EQ(filters, QStringList{"*.hex (*.hex)"});
    EXPECT_EQ(offered, "*.hex");
    EXPECT_EQ(form->windowTitle(), "*.hex");
}

TEST_F(KitWindow, EveryTextBoxPastesTextAndNothingFromAClipboardWithoutOwner)
{
    Start();
    struct Box {
        const char* name;
        bool editable;
    };
    // The upload listing and the terminal's four memos.
    const Box boxes[] = {
        {"Memo1", true}, {"MemoBinOut", true}, {"MemoBinIn", false}, {"MemoTextOut", true}, {"MemoTextIn", false}};
    for (const QPlainTextEdit* box : form->findChildren<QPlainTextEdit*>()) {
        const std::string name = box->objectName().toStdString();
        EXPECT_TRUE(std::any_of(std::begin(boxes), std::end(boxes), [&](const Box& b) { return name == b.name; }))
            << "a text box this test misses: " << name;
    }
    for (const Box& b : boxes) {
        auto* box = Find<QPlainTextEdit>(b.name);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(dynamic_cast<platform::TextBox*>(box), nullptr) << b.name;
        box->setPlainText("Alt");
        box->moveCursor(QTextCursor::End);
        testsupport::ClipboardWithoutOwner();
        testsupport::PasteKeys(box);
        EXPECT_EQ(box->toPlainText(), "Alt") << b.name;
        QGuiApplication::clipboard()->setText("neu");
        testsupport::PasteKeys(box);
        EXPECT_EQ(box->toPlainText(), b.editable ? "Altneuneu" : "Alt") << b.name;
    }
}

// A device whose driver fails while `failing` is set: every byte sent and
// every line switched throws.
class FailingDevice final : public testsupport::FakeDevice {
public:
    bool failing = false;
    void OnByte(std::uint8_t, testsupport::DeviceLine&) override { Fail(); }
    void OnLinesChanged(testsupport::DeviceLine&) override { Fail(); }

private:
    void Fail() const
    {
        if (failing) throw std::runtime_error("Ger\xE4t antwortet nicht");
    }
};

TEST_F(KitWindow, AnExceptionInAHandlerShowsItsTextAndTheProgramGoesOn)
{
    auto device = std::make_shared<FailingDevice>();
    ports.Attach("COM2", device);
    Start();
    std::vector<QString> shown;
    const auto previous =
        platform::SetMessageBoxResponder([&](const QString& text, const QString&, platform::MsgButtons) {
            shown.push_back(text);
            return platform::MsgResult::Ok;
        });
    struct Case {
        const char* what;
        int page;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a button", 0, [&] { Find<QPushButton>("Button3")->click(); }},
        {"a menu item", 0, [&] { Find<QAction>("COM21")->trigger(); }},
        {"a key typed in the terminal", 4, [&] { QTest::keyClick(Find<QPlainTextEdit>("MemoTextOut"), Qt::Key_A); }},
        {"a timer's tick", 5,
         [&] {
             // The next tick, however long a loaded machine takes to it.
             QTimer* timer = Find<QTimer>("Timer2");
             timer->setInterval(10);
             bool ticked = false;
             const auto seen = QObject::connect(timer, &QTimer::timeout, [&] { ticked = true; });
             EXPECT_TRUE(QTest::qWaitFor([&] { return ticked; }, 30000));
             QObject::disconnect(seen);
         }},
    };
    for (const Case& c : cases) {
        ShowPage(c.page);
        shown.clear();
        device->failing = true;
        c.act();
        device->failing = false;
        ASSERT_FALSE(shown.empty()) << c.what;
        EXPECT_EQ(shown[0].toStdString(), "Gerät antwortet nicht") << c.what;
        // The program goes on: the window is there and the same handler runs again.
        EXPECT_TRUE(form->isVisible()) << c.what;
        shown.clear();
        c.act();
        EXPECT_TRUE(shown.empty()) << c.what;
    }
    platform::SetMessageBoxResponder(previous);
}
