// The page "Programm" headless: start-up, the command pages' tabs, the OK
// buttons and the double click, Del and Enter, the program files through the
// dialogs, drops and the command line, a failing save, printing into a PDF
// file, the Turbo slider's keys and the key record.
#include "measure/language/velmrun.h"
#include "measure/logic/programfile.h"
#include "measure/runner.h"
#include "measure/velmora.h"
#include "measure/velmora_program.h"
#include "platform/core/commandline.h"
#include "platform/core/keystate.h"
#include "platform/qt/keyrecorder.h"
#include "platform/qt/opendialog.h"
#include "platform/qt/pagecontrol.h"
#include "platform/qt/popupmenu.h"
#include "platform/qt/trackbar.h"
#include "platform/qt/vclapp.h"
#include "support/fakefiledialog.h"
#include "support/filesizelimit.h"
#include "support/qtapp.h"
#include "support/textinput.h"
#include "support/withoutroot.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using V = std::vector<std::string>;

namespace {

// Gives a test a shown window with its poll timer stopped and a folder of its own for program
// files. File dialogs are answered through `dialogs`, message boxes and the print dialog through
// process-wide hooks, so that no dialog waits for a user. `page` is a plain pointer into `form`: a
// test that builds a new window must fetch it again.
class ProgramPage : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::QtApp();
        // Process number and test name keep tests that run at the same time out of one another's
        // files.
        dir = std::filesystem::temp_directory_path() /
              ("programpage_" + std::to_string(getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        form = std::make_unique<TForm1>();
        form->Timer1->stop();
        form->show();
        page = form->Program.get();
    }
    void TearDown() override
    {
        // The hooks here belong to the process, not to the window, and the ones set by tests
        // capture local variables that are gone by now. They go back to their defaults so that the
        // next test does not call them.
        TProgramPage::ExecPrintDialog() = [](QPrintDialog& d) { return d.exec(); };
        platform::SetMessageBoxResponder(nullptr);
        platform::SetCommandLine(0, nullptr);
        form.reset();
        velmrun::ReplaceInterpreter(nullptr);
        // A test that failed half-way may have left the folder without any rights, and remove_all
        // could not list it then.
        chmod(dir.c_str(), 0700);
        std::filesystem::remove_all(dir);
    }

    V Items() const { return page->ProgramList().Items(); }
    std::vector<std::int32_t> Selection() const
    {
        std::vector<std::int32_t> out;
        for (std::int32_t i = 0; i < page->ProgramList().Count(); ++i)
            if (page->ProgramList().Selected(i)) out.push_back(i);
        return out;
    }
    std::int32_t Caret() const { return page->ProgramList().Caret(); }
    void SetCaret(std::int32_t i)
    {
        // Select adds a mark to those already there and moves the caret, so the old marks have to
        // go first to get a single marked line.
        page->ProgramList().ClearSelection();
        page->ProgramList().Select(i);
    }
    QComboBox* Box(const char* name) const { return form->findChild<QComboBox*>(name); }
    std::string Title() const { return form->windowTitle().toStdString(); }
    std::string Write(const char* name, const std::string& bytes) const
    {
        const auto path = (dir / name).string();
        // Binary mode keeps the bytes as given, line ends included; the temporary stream is closed
        // at the end of the statement, so the file is complete when its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Bytes(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The next file dialog is answered with `path`, or cancelled; what it
    // showed is noted as Qt's dialog shows its settings.
    void AnswerFileDialog(std::optional<std::string> path)
    {
        // Both dialogs get the answer, as the helper does not know which one comes next. An empty
        // choice means cancelling.
        for (const char* name : {"OpenDialog1", "SaveDialog1"}) {
            testsupport::FakeFileDialog& dialog = dialogs.Of(name);
            dialog.choice = path.value_or("");
            dialog.onShow = [this, name](const testsupport::FakeFileDialog& shown) {
                lastDialog = name;
                // A real dialog is set up but not shown, which lets the tests read the settings as
                // Qt understands them, such as the suffix or the file mode, and not as the page
                // stored them.
                QFileDialog f;
                platform::PrepareFileDialog(f, shown);
                filters = f.nameFilters();
                ownDialog = f.testOption(QFileDialog::DontUseNativeDialog);
                suffix = f.defaultSuffix();
                mode = f.fileMode();
                folder = f.directory().absolutePath();
                offered = f.selectedFiles().value(0);
            };
        }
    }
    // Selects the command page and, where a condition is wanted, the condition page, then presses
    // OK. The conditions of page 9 are in `PageControl3`, those of page 10 in `PageControl4`; -1
    // leaves them as they are. The order matters, as OK acts on the page showing.
    void Ok(int page2, int conditionPage = -1)
    {
        page->PageControl2->setCurrentIndex(page2);
        if (conditionPage >= 0)
            (page2 == 9 ? page->PageControl3 : page->PageControl4)->setCurrentIndex(conditionPage);
        page->Button1Click();
    }

    testsupport::FakeFileDialogs dialogs;
    bool ownDialog = false;
    std::filesystem::path dir;
    std::unique_ptr<TForm1> form;
    TProgramPage* page = nullptr;
    // What the last file dialog showed.
    std::string lastDialog;
    QStringList filters;
    QString suffix, folder, offered;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
};

// A small valid program file: the two header lines are not part of the program, which begins at
// the line PROGRAMM. It is 45 bytes long, a size the failing saves below build on.
const std::string kProgram = "[Tekko]\r\nDatei=\r\nPROGRAMM\r\n Zahl + 1\r\nENDE.\r\n";

TEST_F(ProgramPage, StartsWithTheEmptyProgramTheResetBoxesAndThePageRun)
{
    EXPECT_EQ(Items(), (V{"PROGRAMM", "ENDE."}));
    // The mark is on ENDE. from the start, because new lines go in before the marked one.
    EXPECT_EQ(Selection(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(Caret(), 1);
    EXPECT_EQ(page->PageControl2->currentWidget(), page->TabSheet19);
    EXPECT_EQ(page->PageControl2->count(), 12);
    EXPECT_EQ(page->PageControl3->count(), 8);
    EXPECT_EQ(page->PageControl4->count(), 7);
    EXPECT_EQ(page->PageControl2->tabText(1), QString::fromUtf8("Ausgänge"));
    EXPECT_EQ(page->PageControl3->tabText(7), QString::fromUtf8("Durchläufe"));
    EXPECT_EQ(Box("CC0001")->currentText(), "0");
    EXPECT_EQ(Box("CC0002")->currentText(), "O");
    EXPECT_EQ(Box("CF11")->currentText(), "O");
    EXPECT_EQ(Box("CF1002")->currentText(), "3");
    EXPECT_EQ(Box("ComboBox28")->currentText(), "2");
    EXPECT_EQ(Box("CC0101")->currentText(), "OIOI");
    EXPECT_EQ(Box("ComboBox3")->currentText(), "Zeit");
    EXPECT_EQ(page->ButtonRUN->text(), "&Start");
    EXPECT_TRUE(page->CheckBox2->isChecked());
    EXPECT_EQ(page->Slider1->value(), 5);
    EXPECT_EQ(StepDelayMs(), 500);
    EXPECT_EQ(page->OpenDialog1->InitialDir, QCoreApplication::applicationDirPath().toStdString());
    EXPECT_EQ(page->SaveDialog1->InitialDir, QCoreApplication::applicationDirPath().toStdString());
    QStringList menu;
    for (QAction* a : page->PopupMenu1->actions()) menu << (a->isSeparator() ? QString("-") : a->text());
    EXPECT_EQ(menu.join('|'), QString::fromUtf8("Zeile Löschen|-|&Neu|-|Öffnen ...|Speichern ...|-|Drucken"));
}

TEST_F(ProgramPage, TheCommandPagesTabsAllShowInRowsAtTheDefaultWindowSize)
{
    const char* const captions[12] = {"Ausgang",     "Ausgänge",  "Zahl",     "Warte",      "Uhr Start", "Uhr Stop",
                                      "Neues Blatt", "SignalTon", "Schreibe", "Wiederhole", "Wenn",      "RUN"};
    // The page has to be showing and laid out before the tabs have their final positions and
    // sizes.
    form->SetActivePage(form->TabSheet6);
    QCoreApplication::processEvents();
    TPageControl* pages = page->PageControl2;
    ASSERT_EQ(pages->objectName(), "PageControl2");
    ASSERT_EQ(pages->count(), 12);
    const QRect inside = pages->rect();
    for (int i = 0; i < 12; ++i) {
        QAbstractButton* tab = pages->tabButton(i);
        EXPECT_EQ(pages->tabText(i), QString::fromUtf8(captions[i])) << i;
        EXPECT_TRUE(tab->isVisible()) << i;
        EXPECT_TRUE(inside.contains(QRect(tab->mapTo(pages, QPoint(0, 0)), tab->size()))) << i;
        // A tab narrower than its size hint would cut its caption off.
        EXPECT_GE(tab->width(), tab->sizeHint().width()) << i;
    }
    // The tabs of the first and the last page stand in different rows.
    EXPECT_GT(pages->tabButton(11)->mapTo(pages, QPoint(0, 0)).y(), pages->tabButton(0)->mapTo(pages, QPoint(0, 0)).y());

    // The clicks go back and forth between tabs, of which 0 and 11 stand in different rows. The
    // button is fetched for each click, so its position is the one at that moment.
    for (const int i : {0, 3, 10, 11, 9}) {
        QAbstractButton* tab = pages->tabButton(i);
        QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
        EXPECT_EQ(pages->currentIndex(), i);
        EXPECT_TRUE(pages->widget(i)->isVisible()) << i;
    }
    // The OK button acts for the page its tab showed.
    QTest::mouseClick(pages->tabButton(4), Qt::LeftButton, {}, pages->tabButton(4)->rect().center());
    page->DefaultButton()->click();
    EXPECT_EQ(Items(), (V{"PROGRAMM", " Uhr Start", "ENDE."}));
}

// Follows the caret through nested blocks: a new line goes in before the marked one and is
// indented to fit its block. A block command adds its lines together and leaves the caret on the
// line that ends the body, Bis for a loop and Sonst for a condition, so the next OK fills the
// body.
TEST_F(ProgramPage, TheOkButtonsBuildLinesAndBlocksAtTheCaret)
{
    Ok(0);
    Ok(9, 0);  // Wiederhole ... Bis Tastendruck, the caret on "Bis"
    Box("CC0301")->setCurrentIndex(1);
    Box("ComboBox2")->setEditText("5");
    Ok(2);
    Ok(10, 1);  // Wenn Zahl = 255 Dann
    // The refused value 256 adds no line and stays in the box, as checked at the end.
    Box("CC0101")->setEditText("256");
    Ok(1);  // refused
    // A decimal comma is accepted in the box and written to the program as a point: 2,5 becomes
    // 2.5.
    Box("ComboBox1")->setEditText("2,5");
    Ok(3);
    EXPECT_EQ(Items(), (V{"PROGRAMM", " Ausgang 0 = O", " Wiederhole", " \tZahl + 5", " \tWenn Zahl = 255 Dann",
                          " \t\tWarte 2.5 Sekunden", " \tSonst", " \tEndeWenn", " Bis Tastendruck", "ENDE."}));
    // Item 6 is Sonst: the Warte line went in at 5 and pushed it down by one.
    EXPECT_EQ(Selection(), (std::vector<std::int32_t>{6}));
    EXPECT_EQ(Box("CC0101")->currentText(), "256");
    // The page "RUN" has no OK button: nothing happens there.
    Ok(11);
    EXPECT_EQ(Items().size(), 10u);
}

TEST_F(ProgramPage, ADoubleClickLoadsTheLineIntoItsPage)
{
    page->ProgramList().SetItems({"PROGRAMM", " \tAusgang 3 = I", " Warte 2.5 Sekunden", " Schreibe Hallo Welt",
                                  " Ausgang 9 = I", " Wenn Zahl = 3 Dann", " Sonst", "ENDE."});
    auto click = [&](std::int32_t i) {
        SetCaret(i);
        page->ListBox1DblClick();
    };
    click(1);
    EXPECT_EQ(page->PageControl2->currentIndex(), 0);
    EXPECT_EQ(Box("CC0001")->currentText(), "3");
    EXPECT_EQ(Box("CC0002")->currentText(), "I");
    click(2);
    EXPECT_EQ(page->PageControl2->currentIndex(), 3);
    EXPECT_EQ(Box("ComboBox1")->currentText(), "2.5");
    click(3);
    EXPECT_EQ(Box("ComboBox3")->currentText(), "WELT");
    click(4);
    // There is no output 9 in the list, so the box ends up without a selection instead of keeping
    // the old 3.
    EXPECT_EQ(Box("CC0001")->currentIndex(), -1);
    page->Button1Click();
    // The empty box leaves two blanks in the line. As it goes in at 4, the items behind move down
    // by one: Wenn from 5 to 6 and Sonst from 6 to 7, the numbers clicked next.
    EXPECT_EQ(Items()[4], " Ausgang  = I");
    page->PageControl4->setCurrentIndex(2);
    click(6);  // "Wenn": its page, the condition page as it was
    EXPECT_EQ(page->PageControl2->currentIndex(), 10);
    EXPECT_EQ(page->PageControl4->currentIndex(), 2);
    page->PageControl2->setCurrentIndex(11);
    click(7);  // "Sonst": nothing
    EXPECT_EQ(page->PageControl2->currentIndex(), 11);
}

TEST_F(ProgramPage, DelDeletesTheMarkedRunWhenTheKeyIsReleased)
{
    page->ProgramList().SetItems({"PROGRAMM", " Zahl = 1", " Zahl = 2", " Zahl = 3", "ENDE."});
    // Item 2 marked, then item 1, which takes the caret.
    SetCaret(2);
    page->ProgramList().Select(1);
    page->ListBox1->setFocus();
    QTest::keyPress(page->ListBox1, Qt::Key_Delete);
    EXPECT_EQ(Items().size(), 5u);
    QTest::keyRelease(page->ListBox1, Qt::Key_Delete);
    EXPECT_EQ(Items(), (V{"PROGRAMM", " Zahl = 3", "ENDE."}));
    EXPECT_EQ(Caret(), 1);
    // The menu item does the same; a run reaching "ENDE." keeps it.
    page->ProgramList().Select(2);
    page->ProgramList().Select(1);
    // The marks are on item 1 and on ENDE. at 2; item 1 goes and ENDE. stays.
    page->Lschen2->trigger();
    EXPECT_EQ(Items(), (V{"PROGRAMM", "ENDE."}));
}

TEST_F(ProgramPage, EnterClicksTheDefaultButtonOfThePageShowing)
{
    form->SetActivePage(form->TabSheet6);
    page->PageControl2->setCurrentIndex(1);
    QLineEdit* edit = Box("CC0101")->lineEdit();
    edit->setFocus();
    // Enter in the edit field of a box counts for the whole page: it clicks OK and adds the line
    // of the command page showing.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Items(), (V{"PROGRAMM", " Ausg\xE4nge = OIOI", "ENDE."}));
    // On the page "RUN", Enter in the list clicks "&Start"; the memo keeps it.
    page->PageControl2->setCurrentWidget(page->TabSheet19);
    page->Memo1->setFocus();
    QTest::keyClick(page->Memo1, Qt::Key_Return);
    EXPECT_EQ(page->ButtonRUN->text(), "&Start");
    page->ListBox1->setFocus();
    QTest::keyClick(page->ListBox1, Qt::Key_Return);
    EXPECT_EQ(page->ButtonRUN->text(), "&Stop");
    // The popup menu does not open by itself while a program runs, which keeps its commands, such
    // as deleting a line, away from the running list.
    EXPECT_FALSE(page->PopupMenu1->AutoPopup);
    // The keypad's Enter has another key code in Qt than Return, so it is tried separately.
    QTest::keyClick(page->ListBox1, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(page->ButtonRUN->text(), "&Start");
    EXPECT_TRUE(page->PopupMenu1->AutoPopup);
}

TEST_F(ProgramPage, OpenLoadsAProgramFileAndCancelAndOtherFilesChangeNothing)
{
    const std::string good = Write("gut.vlx", kProgram + "Nachsatz\r\n");
    AnswerFileDialog(good);
    page->ffnen1->trigger();
    EXPECT_EQ(lastDialog, "OpenDialog1");
    EXPECT_EQ(folder, QCoreApplication::applicationDirPath());
    EXPECT_EQ(Items(), (V{"PROGRAMM", " Zahl + 1", "ENDE.", "Nachsatz"}));
    EXPECT_EQ(Selection(), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(Caret(), 0);
    EXPECT_EQ(Title(), "VelmoraDavadiziru - " + good);

    // Three files that must be turned down: the header in lower case, the first line of the
    // program not in capitals, and a file that does not exist. Neither the list nor the caption
    // may change, and the same goes for the cancelled dialog after them.
    for (const std::string& bad : {Write("fremd.vlx", "[tekko]\r\nPROGRAMM\r\nENDE.\r\n"),
                                   Write("ohne.vlx", "[Tekko]\r\nProgramm\r\nENDE.\r\n"),
                                   (dir / "fehlt.vlx").string()}) {
        AnswerFileDialog(bad);
        page->ffnen1->trigger();
    }
    AnswerFileDialog(std::nullopt);
    page->ffnen1->trigger();
    EXPECT_EQ(Items(), (V{"PROGRAMM", " Zahl + 1", "ENDE.", "Nachsatz"}));
    EXPECT_EQ(Title(), "VelmoraDavadiziru - " + good);

    // "&Neu" keeps the caption.
    page->Neu1->trigger();
    EXPECT_EQ(Items(), (V{"PROGRAMM", "ENDE."}));
    EXPECT_EQ(Selection(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(Title(), "VelmoraDavadiziru - " + good);
}

TEST_F(ProgramPage, TheDialogsFiltersMatchWithoutRegardToCase)
{
    AnswerFileDialog(std::nullopt);
    page->ffnen1->trigger();
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(filters[0].startsWith("Velmora-Programme ")) << filters[0].toStdString();
    EXPECT_TRUE(filters[0].contains("(*.vlx)")) << filters[0].toStdString();
    EXPECT_TRUE(filters[1].contains("(*.qzt)")) << filters[1].toStdString();
    // Qt's own dialog, which matches the patterns in either case.
    EXPECT_TRUE(ownDialog);
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_EQ(suffix, "vlx");
    // AnswerFileDialog prepared both dialogs, so the save dialog is cancelled too, and it
    // overwrites the settings noted from the open dialog.
    page->Speichern1->trigger();
    EXPECT_EQ(lastDialog, "SaveDialog1");
    EXPECT_EQ(filters.size(), 1);
    EXPECT_EQ(suffix, "vlx");
    EXPECT_EQ(mode, QFileDialog::AnyFile);
}

TEST_F(ProgramPage, SaveWritesTheFileAndTheCaption)
{
    page->ProgramList().SetItems({"PROGRAMM", " \tAusgang 0 = O", "ENDE.", "Nachsatz"});
    const auto path = (dir / "neu.vlx").string();
    AnswerFileDialog(path);
    page->Speichern1->trigger();
    EXPECT_EQ(lastDialog, "SaveDialog1");
    EXPECT_TRUE(offered.contains("/Ohnename")) << offered.toStdString();
    EXPECT_EQ(folder, QCoreApplication::applicationDirPath());
    // The expected bytes come from the program's own writer, so this checks what is saved, not the
    // file format itself.
    EXPECT_EQ(Bytes(path), programfile::ProgramFileBytes({"PROGRAMM", " \tAusgang 0 = O", "ENDE.", "Nachsatz"}));
    EXPECT_EQ(Title(), "VelmoraDavadiziru - " + path);
    // The next save offers the file saved last; cancelling writes nothing.
    AnswerFileDialog(std::nullopt);
    // The list is changed first: if the cancelled dialog still saved, the file would read back
    // with two lines instead of four.
    page->ProgramList().SetItems({"PROGRAMM", "ENDE."});
    page->Speichern1->trigger();
    EXPECT_EQ(offered.toStdString(), path);
    EXPECT_EQ(programfile::ReadProgramFile(path), (V{"PROGRAMM", " \tAusgang 0 = O", "ENDE.", "Nachsatz"}));
}

// Each round saves over a good file under conditions that make the write fail. Afterwards the old
// file must still have its bytes, exactly one message must have appeared, the caption must name
// the same file and no temporary file may be left behind.
TEST_F(ProgramPage, ASaveThatFailsKeepsTheOldFileShowsAMessageAndKeepsTheCaption)
{
    struct Case {
        const char* what;
        mode_t fileMode;
        mode_t folderMode;
        bool fullDisk;    // the new file does not fit: the write fails half-way
        bool secondName;  // a further hard link: the file is written in place
    };
    // The user is one that file rights bind; the folder belongs to another,
    // the file to the user, so that a new file can take its owner and group.
    const Case cases[] = {
        {"a folder the user cannot enter", 0644, 0, false, false},
        {"a read-only file in a folder the user may write", 0444, 0777, false, false},
        {"a full disk, through a temporary file", 0666, 0777, true, false},
        {"a full disk, a file with a second name", 0666, 0777, true, true},
    };
    V large{"PROGRAMM"};
    // 4000 lines of 15 characters make at least 60000 bytes, far above the limit of 45 + 1000 set
    // below, so the write fails after it has begun.
    for (int i = 0; i < 4000; ++i) large.push_back(" \tAusgang 0 = O");
    large.push_back("ENDE.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string old = Write("alt.vlx", kProgram);
        const auto secondName = dir / "auch.vlx";
        // Under root the file is given to user 65534 with its group unchanged, since -1 leaves the
        // group alone; run by another user, the file already belongs to that user.
        if (geteuid() == 0) {
            ASSERT_EQ(chown(old.c_str(), 65534, -1), 0);
        }
        if (c.secondName) std::filesystem::create_hard_link(old, secondName);
        // Loading comes before the rights are taken away; it also makes the caption name this
        // file.
        ASSERT_TRUE(page->LoadProgramFile(old));
        page->ProgramList().SetItems(c.fullDisk ? large : V{"PROGRAMM", "ENDE."});
        std::vector<QString> shown;
        platform::SetMessageBoxResponder([&](const QString& text, const QString&, platform::MsgButtons) {
            shown.push_back(text);
            return platform::MsgResult::Ok;
        });
        ASSERT_EQ(chmod(old.c_str(), c.fileMode), 0);
        // The folder comes last, because without rights on it the path of the file can no longer
        // be reached.
        ASSERT_EQ(chmod(dir.c_str(), c.folderMode), 0);
        AnswerFileDialog(old);
        {
            // Root is not bound by file rights, so the save runs as an ordinary user. User and
            // size limit end with this block, before the folder is opened again and the files are
            // checked.
            testsupport::WithoutRoot user;
            std::optional<testsupport::FileSizeLimit> limit;
            if (c.fullDisk) limit.emplace(kProgram.size() + 1000);
            page->Speichern1->trigger();
        }
        ASSERT_EQ(chmod(dir.c_str(), 0700), 0);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], QString::fromUtf8("Das Programm konnte nicht in die Datei „%1“ gespeichert werden.")
                                .arg(QString::fromStdString(old)));
        EXPECT_EQ(Bytes(old), kProgram);
        EXPECT_EQ(Title(), "VelmoraDavadiziru - " + old);
        // One entry is the old file, two with its second name; one more would be a temporary file
        // left over.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
                  c.secondName ? 2 : 1);
        // The next round writes the file anew under the same name and counts the entries again.
        std::filesystem::remove(old);
        std::filesystem::remove(secondName);
    }
}

TEST_F(ProgramPage, ThreeDroppedFilesAreTriedInOrder)
{
    const std::string first = Write("eins.vlx", kProgram);
    const std::string other = Write("zwei.txt", "Hallo\r\n");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(first)), QUrl::fromLocalFile(QString::fromStdString(other)),
                  QUrl::fromLocalFile(QString::fromStdString((dir / "drei.vlx").string()))});
    EXPECT_TRUE(form->acceptDrops());
    // A drop follows an accepted drag enter, so both events are sent, straight to the window and
    // without a mouse.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &drop);
    EXPECT_EQ(Items(), (V{"PROGRAMM", " Zahl + 1", "ENDE."}));
    EXPECT_EQ(Title(), "VelmoraDavadiziru - " + first);

    // Each accepted file replaces the program: the last one stays.
    const std::string second = Write("vier.vlx", "[Te\nPROGRAMM\n SignalTon\nENDE.");
    page->DropFiles({first, second});
    EXPECT_EQ(Items(), (V{"PROGRAMM", " SignalTon", "ENDE."}));
    EXPECT_EQ(Title(), "VelmoraDavadiziru - " + second);
}

TEST_F(ProgramPage, FilesDroppedOnTheControlsLoadAndTextDroppedInABoxIsInserted)
{
    const std::string file = Write("eins.vlx", kProgram);
    // What a file manager offers: the file's URL, and its path as text.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    files.setText(QString::fromStdString(file));
    QMimeData text;
    text.setText("Hallo");
    form->SetActivePage(form->TabSheet6);
    QLineEdit* seconds = Box("ComboBox1")->lineEdit();
    struct Case {
        const char* what;
        int commandPage;
        QWidget* control;
        std::function<QString()> shown;
    };
    // For the memo the drop goes to the viewport, the widget that receives a scroll area's mouse
    // and drop events. Each case reads its control's text through `shown`.
    const Case cases[] = {
        {"Memo1", 11, page->Memo1->viewport(), [&] { return page->Memo1->toPlainText(); }},
        {"ComboBox1 on the page \"Warte\"", 3, seconds, [&] { return seconds->text(); }},
    };
    for (const Case& c : cases) {
        page->PageControl2->setCurrentIndex(c.commandPage);
        const QString before = c.shown();
        // An empty program before each drop shows whether that drop loaded the file.
        page->PutEmptyProgram();
        EXPECT_TRUE(testsupport::DragAndDrop(c.control, files)) << c.what;
        EXPECT_EQ(Items(), (V{"PROGRAMM", " Zahl + 1", "ENDE."})) << c.what;
        EXPECT_EQ(Title(), "VelmoraDavadiziru - " + file) << c.what;
        // The files' data also carries the path as text, which must not end up in the control.
        EXPECT_EQ(c.shown(), before) << c.what;

        page->PutEmptyProgram();
        EXPECT_TRUE(testsupport::DragAndDrop(c.control, text)) << c.what;
        EXPECT_TRUE(c.shown().contains("Hallo")) << c.what;
        EXPECT_EQ(Items(), (V{"PROGRAMM", "ENDE."})) << c.what;
    }
}

TEST_F(ProgramPage, TheCommandLineFileShowsTheProgramPageWithoutStoppingThePoll)
{
    auto fresh = [&] {
        // The old window goes before the new one is made, so the two do not exist together. The
        // new one keeps its poll timer running, unlike the one from SetUp, which the check on
        // `Timer1` below needs.
        form.reset();
        form = std::make_unique<TForm1>();
        page = form->Program.get();
    };
    fresh();
    // The first name is the program itself; a missing file and no file at all both return false
    // and leave the page and the caption as at the start.
    EXPECT_FALSE(page->LoadCommandLineProgram({"Quendal", (dir / "fehlt.vlx").string()}));
    EXPECT_FALSE(page->LoadCommandLineProgram({"Quendal"}));
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet2);
    EXPECT_EQ(Title(), "VelmoraDavadiziru");

    const std::string file = Write("start.vlx", kProgram);
    fresh();
    EXPECT_TRUE(page->LoadCommandLineProgram({"Quendal", file, "zweites"}));
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet6);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(Items(), (V{"PROGRAMM", " Zahl + 1", "ENDE."}));
    EXPECT_EQ(Title(), "VelmoraDavadiziru - " + file);
}

TEST_F(ProgramPage, ACommandLineFileNameThatIsNoTextIsLoadedByItsBytes)
{
    // The bytes FF and FE do not occur in UTF-8, so the name cannot be turned into text and back
    // without losing them.
    const std::string file = Write("\xFF\xFE-latin.vlx", kProgram);
    const char* argv[] = {"Quendal", file.c_str(), nullptr};
    // Set before the window is made, as the window itself takes up the command line; the test does
    // not call the load.
    platform::SetCommandLine(2, argv);
    form.reset();
    form = std::make_unique<TForm1>();
    form->Timer1->stop();
    page = form->Program.get();
    form->show();
    EXPECT_EQ(Items(), (V{"PROGRAMM", " Zahl + 1", "ENDE."}));
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet6);
    // The caption is compared at its two ends only, since the two odd bytes in between have no
    // exact text.
    EXPECT_TRUE(form->windowTitle().startsWith("VelmoraDavadiziru - "));
    EXPECT_TRUE(form->windowTitle().endsWith("-latin.vlx")) << Title();
}

// The desktop hands such a name over percent-encoded in the file's URL.
TEST_F(ProgramPage, ADroppedFileWhoseNameIsNoTextIsLoadedByItsBytes)
{
    const std::string file = Write("\xFF\xFE-latin.vlx", kProgram);
    QMimeData files;
    // toPercentEncoding turns the raw bytes into %FF%FE and leaves the slashes alone.
    // fromLocalFile would need a QString and lose them.
    files.setUrls({QUrl::fromEncoded("file://" + QByteArray::fromStdString(file).toPercentEncoding("/"))});
    ASSERT_TRUE(testsupport::DragAndDrop(page->Memo1, files));
    EXPECT_EQ(Items(), (V{"PROGRAMM", " Zahl + 1", "ENDE."}));
    EXPECT_TRUE(form->windowTitle().endsWith("-latin.vlx")) << Title();
}

TEST_F(ProgramPage, TheOpenDialogOffersTheNameStarVlxEachTime)
{
    AnswerFileDialog(Write("gut.vlx", kProgram));
    page->ffnen1->trigger();
    EXPECT_TRUE(offered.endsWith("/*.vlx")) << offered.toStdString();
    EXPECT_EQ(Items(), (V{"PROGRAMM", " Zahl + 1", "ENDE."}));
    AnswerFileDialog(std::nullopt);
    page->ffnen1->trigger();
    EXPECT_TRUE(offered.endsWith("/*.vlx")) << offered.toStdString();
    EXPECT_EQ(folder.toStdString(), dir.string());
}

// A program of 150 items whose run ends at "ENDE." on item 100.
TEST_F(ProgramPage, TheMarkedLineHasTheCaretAndStaysInView)
{
    // Item 0 is PROGRAMM, 1 to 99 are counting lines, ENDE. is 100 and the rest up to 149 comes
    // after the end.
    V program{"PROGRAMM"};
    while (program.size() < 100) program.push_back(" Zahl + 1");
    program.push_back("ENDE.");
    while (program.size() < 150) program.push_back("Nachsatz");
    const std::string file = Write("lang.vlx", programfile::ProgramFileBytes(program));
    form->SetActivePage(form->TabSheet6);
    page->ProgramList().SetItems(program);
    QCoreApplication::processEvents();
    QListView* list = page->ListBox1;
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0) << "the list shows every item";
    // The caret is on the item, and the item lies inside the viewport.
    auto caretInView = [&](std::int32_t row) {
        // The current index alone is not enough: the whole item must lie in the viewport, so a
        // line cut off at the edge fails.
        const QModelIndex current = list->currentIndex();
        return current.row() == row && list->viewport()->rect().contains(list->visualRect(current));
    };
    auto toTheEnd = [&] { list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum()); };

    // "&Start" marks line 0 with the caret, the user's caret on item 149
    // notwithstanding.
    SetCaret(149);
    toTheEnd();
    // Steps 10 ms apart: faster than the pacing shows them, and slow enough
    // for it to show some before line 50.
    page->Slider1->setValue(1);
    page->ButtonRUNClick();
    EXPECT_TRUE(caretInView(0));
    // While it runs, each marked line has the caret at once; the view follows
    // with the paced paint, behind the mark at the most, never ahead of it.
    std::int32_t mark = 0;
    int marksWithoutTheCaret = 0, viewsAheadOfTheMark = 0;
    std::set<int> firstRowsShown;
    // The condition is polled while qWaitFor handles events, so it samples the run as it goes. A
    // mark without the caret is counted and the polling goes on; the counters are judged
    // afterwards.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::vector<std::int32_t> marked = Selection();
            if (marked.size() != 1 || list->currentIndex().row() != marked[0]) {
                ++marksWithoutTheCaret;
                return false;
            }
            mark = marked[0];
            // An item above the viewport has a negative top, which means the view has scrolled
            // past the mark. A mark below the viewport is allowed, since the view may lag behind.
            if (list->visualRect(list->currentIndex()).top() < 0) ++viewsAheadOfTheMark;
            // The row at the top left corner; more than one value in the set proves that the view
            // moved during the run.
            firstRowsShown.insert(list->indexAt(QPoint(1, 1)).row());
            return mark >= 50;
        },
        60000));
    EXPECT_EQ(marksWithoutTheCaret, 0);
    EXPECT_EQ(viewsAheadOfTheMark, 0);
    EXPECT_GT(firstRowsShown.size(), 1u) << "the view waits for the end of the run";
    // "&Stop": the view catches up with the last mark.
    page->ButtonRUNClick();
    ASSERT_EQ(page->ButtonRUN->text(), "&Start");
    mark = Selection().at(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return caretInView(mark); }, 5000));
    // A run at full speed, whose last mark the pacing holds back: the end at
    // "ENDE." keeps the mark and the caret and shows them at once.
    page->Slider1->setValue(0);
    page->ButtonRUNClick();
    // The loop handles events itself, and the deadline ends it if the program does not stop.
    const QDeadlineTimer deadline(60000);
    while (page->ButtonRUN->text() != "&Start" && !deadline.hasExpired()) QCoreApplication::processEvents();
    ASSERT_EQ(page->ButtonRUN->text(), "&Start");
    EXPECT_EQ(Selection(), (std::vector<std::int32_t>{100}));
    EXPECT_TRUE(caretInView(100));
    // "&OK" inserts before the marked line.
    Ok(7);
    EXPECT_EQ(Items()[100], " SignalTon");
    EXPECT_EQ(Items()[101], "ENDE.");
    EXPECT_TRUE(caretInView(101));

    // A load puts the caret on "PROGRAMM" and shows it.
    SetCaret(149);
    toTheEnd();
    ASSERT_TRUE(page->LoadProgramFile(file));
    EXPECT_TRUE(caretInView(0));
    // So does a deletion near the end for the item after the run.
    SetCaret(141);
    // Items 140 and 141 are marked; once both are gone, the item that was 142 stands at 140 and
    // must be scrolled to, as the view is put at the top first.
    page->ProgramList().Select(140);
    list->verticalScrollBar()->setValue(0);
    page->Lschen2->trigger();
    EXPECT_TRUE(caretInView(140));
}

// The list paints a fast run's marks in pauses, and the last one when the
// run ends: the window's backing store, which the screen shows, holds the
// last mark once the events are processed, and the mark before it no more.
TEST_F(ProgramPage, AFastRunLeavesTheListPaintedWithItsLastMark)
{
    V program{"PROGRAMM"};
    while (program.size() < 30) program.push_back(" Zahl + 1");
    program.push_back("ENDE.");
    form->SetActivePage(form->TabSheet6);
    page->ProgramList().SetItems(program);
    page->Slider1->setValue(0);
    QListView* list = page->ListBox1;
    QCoreApplication::processEvents();
    // At full speed, so that the pacing holds the last marks back.
    page->ButtonRUNClick();
    const QDeadlineTimer deadline(60000);
    while (page->ButtonRUN->text() != "&Start" && !deadline.hasExpired()) QCoreApplication::processEvents();
    ASSERT_EQ(page->ButtonRUN->text(), "&Start");
    QCoreApplication::processEvents();
    auto shown = [&](int row) {
        const QRect item = list->visualRect(list->model()->index(row, 0));
        EXPECT_TRUE(list->viewport()->rect().contains(item)) << row;
        // The point is in window coordinates, because the grab below is of the whole window and
        // not of the list.
        const QPoint at = list->viewport()->mapTo(form.get(), QPoint(item.left() + 1, item.center().y()));
        // Grabs what is on the screen; rendering the widget would paint it anew and hide a missing
        // repaint.
        const QImage pixel = form->screen()->grabWindow(form->winId(), at.x(), at.y(), 1, 1).toImage();
        return pixel.pixelColor(0, 0).name().toStdString();
    };
    const std::string highlight = list->palette().color(QPalette::Active, QPalette::Highlight).name().toStdString();
    EXPECT_EQ(shown(30), highlight);
    EXPECT_NE(shown(29), highlight);
}

TEST_F(ProgramPage, TheRunControls)
{
    const std::int32_t delays[] = {0, 10, 20, 50, 100, 500};
    // The positions run from no delay to half a second, position 3 giving 50 ms for example; the
    // new delay has to hold as soon as the value changes.
    for (int p = 0; p <= 5; ++p) {
        page->Slider1->setValue(p);
        EXPECT_EQ(StepDelayMs(), delays[p]);
    }
    page->CheckBox2->click();
    EXPECT_FALSE(velmrun::Interpreter().state.markLines);
    page->CheckBox2->click();
    EXPECT_TRUE(velmrun::Interpreter().state.markLines);
}

TEST_F(ProgramPage, TheTurboSlidersArrowKeysMoveTheThumbTheWayTheyPoint)
{
    form->SetActivePage(form->TabSheet6);
    QCoreApplication::processEvents();
    QSlider* slider = page->Slider1;
    ASSERT_TRUE(slider->isVisible());
    ASSERT_EQ(slider->orientation(), Qt::Vertical);
    // Position 0 is drawn at the top: a click on the bottom end of the groove
    // moves the thumb down, towards the higher positions.
    EXPECT_TRUE(slider->invertedAppearance());
    slider->setValue(2);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() - 3));
    EXPECT_GT(slider->value(), 2);

    slider->setFocus();
    // Left goes as Up, Right as Down.
    struct Case {
        Qt::Key key;
        int from, to;
    };
    // At the ends the value stays put, as with Down at 5 or Up at 0. A page key moves by one, like
    // an arrow, while Home and End go to 0 and 5.
    const Case cases[] = {
        {Qt::Key_Down, 2, 3},     {Qt::Key_Down, 5, 5},   {Qt::Key_Up, 2, 1},    {Qt::Key_Up, 0, 0},
        {Qt::Key_Right, 2, 3},    {Qt::Key_Right, 5, 5},  {Qt::Key_Left, 2, 1},  {Qt::Key_Left, 0, 0},
        {Qt::Key_PageDown, 3, 4}, {Qt::Key_PageUp, 3, 2}, {Qt::Key_Home, 3, 0},  {Qt::Key_End, 2, 5},
    };
    const std::int32_t delays[] = {0, 10, 20, 50, 100, 500};
    for (const Case& c : cases) {
        slider->setValue(c.from);
        QTest::keyClick(slider, c.key);
        EXPECT_EQ(slider->value(), c.to) << c.key << " from " << c.from;
        // The key press must reach the program's delay too: Down from 2 gives position 3 and 50
        // ms.
        EXPECT_EQ(StepDelayMs(), delays[c.to]);
    }
}

TEST_F(ProgramPage, KeysThatGoDownAnywhereAreRecordedUnderTheirWindowsCodes)
{
    platform::KeyRecord& keys = platform::ProcessKeys();
    // The record belongs to the process, so keys from earlier tests have to be cleared.
    keys.SetKeyboardState({});
    QTest::keyClick(page->ListBox1, Qt::Key_A);
    // The keypad modifier tells the two fives apart: here the code is 101, while the five of the
    // digit row would be 53.
    QTest::keyClick(page->Memo1, Qt::Key_5, Qt::KeypadModifier);
    QTest::keyClick(page->Memo1, Qt::Key_F2);
    // Shift is pressed and not released, which makes no difference to the record: released keys
    // such as A stay in it until it is cleared.
    QTest::keyPress(page->ListBox1, Qt::Key_Shift);
    QTest::keyClick(page->ListBox1, Qt::Key_Space);
    platform::KeyStateArray state{};
    keys.GetKeyboardState(state);
    std::vector<int> down;
    for (int i = 0; i < 256; ++i)
        if (state[std::size_t(i)]) down.push_back(i);
    // Shift gives two codes, the general 16 and the left-hand 160; 32 is the blank, 65 is A, 101
    // the keypad's 5 and 113 F2.
    EXPECT_EQ(down, (std::vector<int>{16, 32, 65, 101, 113, 160}));
    // A program's "Tastendruck" sees them.
    EXPECT_TRUE(velmrun::Interpreter().KeyPressed());
    keys.SetKeyboardState({});
    EXPECT_FALSE(velmrun::Interpreter().KeyPressed());
}

TEST_F(ProgramPage, KeysWithoutAWindowsCodeCountForTastendruckButTheLockKeysDoNot)
{
    platform::KeyRecord& keys = platform::ProcessKeys();
    auto recorded = [&] {
        platform::KeyStateArray state{};
        keys.GetKeyboardState(state);
        std::vector<int> down;
        for (int i = 0; i < 256; ++i)
            if (state[std::size_t(i)]) down.push_back(i);
        return down;
    };
    // Keys with no Windows code share this one entry, so the record tells that some key went down,
    // not which.
    const std::vector<int> unlisted{platform::kUnlistedKeyCode};
    struct Case {
        Qt::Key key;
        std::vector<int> codes;
        bool counts;
    };
    // The lock keys are the exception: they are recorded under their own codes but do not count as
    // a key press.
    const Case cases[] = {
        {Qt::Key_Dead_Circumflex, unlisted, true}, {Qt::Key_Dead_Acute, unlisted, true},
        {Qt::Key_Dead_Grave, unlisted, true},      {Qt::Key_Dead_Diaeresis, unlisted, true},
        {Qt::Key_Dead_Tilde, unlisted, true},      {Qt::Key_VolumeMute, unlisted, true},
        {Qt::Key_unknown, unlisted, true},         {Qt::Key(0x0100fff0), unlisted, true},
        {Qt::Key_CapsLock, {20}, false},           {Qt::Key_NumLock, {144}, false},
        {Qt::Key_ScrollLock, {145}, false},
        // Shift itself is skipped, but not the left-hand Shift code recorded with it.
        {Qt::Key_Shift, {16, 160}, true},
    };
    for (const Case& c : cases) {
        keys.SetKeyboardState({});
        // Without a text: QTest knows none for most of these keys.
        QTest::sendKeyEvent(QTest::Click, page->ListBox1, c.key, QString(), Qt::NoModifier);
        EXPECT_EQ(recorded(), c.codes) << std::hex << c.key;
        EXPECT_EQ(velmrun::Interpreter().KeyPressed(), c.counts) << std::hex << c.key;
    }
    // The condition "Tastendruck" sees a dead key.
    keys.SetKeyboardState({});
    QTest::sendKeyEvent(QTest::Click, page->ListBox1, Qt::Key_Dead_Circumflex, QString(), Qt::NoModifier);
    EXPECT_TRUE(velmrun::Interpreter().EvaluateCondition("TASTENDRUCK"));
    // Evaluating the condition uses the key press up, so asking a second time gives false until
    // another key goes down.
    EXPECT_FALSE(velmrun::Interpreter().EvaluateCondition("TASTENDRUCK"));
}

// The text of a PDF file with the position of each word.
struct PdfWord {
    double xMin, yMin;
    std::string text;
    int page;
};

// Has pdftotext write the words with their boxes as HTML and reads that line by line, raising the
// page number at each opening page tag. A failing command gives an empty list, so callers have to
// check for that before they judge positions.
std::vector<PdfWord> PdfWords(const std::string& pdf)
{
    const std::string html = pdf + ".html";
    const std::string cmd = "pdftotext -bbox '" + pdf + "' '" + html + "'";
    if (std::system(cmd.c_str()) != 0) return {};
    std::ifstream in(html);
    std::vector<PdfWord> words;
    int pageNo = 0;
    // Captures the left and top edges and the text. At most one word is taken per line.
    const std::regex word(R"rx(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)rx");
    for (std::string l; std::getline(in, l);) {
        if (l.find("<page ") != std::string::npos) ++pageNo;
        std::smatch m;
        if (std::regex_search(l, m, word)) words.push_back({std::stod(m[1]), std::stod(m[2]), m[3], pageNo});
    }
    return words;
}

TEST_F(ProgramPage, PrintingLaysOutTheListingWithTabsWrapsAndPageBreaks)
{
    // The 300 W stand in one piece without a blank, so the wrap has to break inside the word.
    V program{"PROGRAMM", " Wiederhole", " \tZahl + 1", std::string(" ") + std::string(300, 'W')};
    for (int i = 0; i < 150; ++i) program.push_back(" Zeile" + std::to_string(i));
    program.push_back("ENDE.");
    program.push_back("Nachsatz");
    page->ProgramList().SetItems(program);
    const std::string pdf = (dir / "liste.pdf").string();
    // Both start with the value that would fail, so the checks also fail if the dialog is not
    // asked.
    bool offeredRange = false, offeredSelection = true;
    TProgramPage::ExecPrintDialog() = [&](QPrintDialog& dialog) {
        // The range is honoured, the selection and the current page are not.
        offeredRange = dialog.testOption(QAbstractPrintDialog::PrintPageRange);
        offeredSelection = dialog.testOption(QAbstractPrintDialog::PrintSelection) ||
                           dialog.testOption(QAbstractPrintDialog::PrintCurrentPage);
        page->Printer->setOutputFormat(QPrinter::PdfFormat);
        page->Printer->setOutputFileName(QString::fromStdString(pdf));
        return int(QDialog::Accepted);
    };
    page->Drucken1->trigger();
    EXPECT_TRUE(offeredRange);
    EXPECT_FALSE(offeredSelection);
    const auto words = PdfWords(pdf);
    ASSERT_FALSE(words.empty()) << "pdftotext found no text";
    auto find = [&](const std::string& text) {
        for (const auto& w : words)
            if (w.text == text) return w;
        ADD_FAILURE() << text << " not printed";
        return PdfWord{};
    };
    const PdfWord programm = find("PROGRAMM");
    const PdfWord wiederhole = find("Wiederhole");
    const PdfWord zahl = find("Zahl");
    // PROGRAMM and Wiederhole stand on neighbouring lines, so the difference is the line height,
    // which serves as the unit for the distances below.
    const double line = wiederhole.yMin - programm.yMin;
    ASSERT_GT(line, 5);
    // One empty line first: "PROGRAMM" stands a line below the first line.
    EXPECT_EQ(programm.page, 1);
    EXPECT_GT(programm.yMin - line, 0.5 * line);
    // The tab goes to the next stop of eight average widths, past the blank.
    EXPECT_GT(zahl.xMin - wiederhole.xMin, 2.0 * line);
    // The long line continues on printed lines of its own.
    int wRows = 0;
    for (const auto& w : words)
        if (w.text.find("WWWW") != std::string::npos) {
            ++wRows;
            EXPECT_LT(w.text.size(), 300u);
        }
    EXPECT_GE(wRows, 2);
    // Page breaks: the lines run on over further pages in order.
    const PdfWord last = find("Nachsatz");
    EXPECT_GE(last.page, 2);
    EXPECT_LT(last.yMin, find("Zeile0").yMin + 200 * line);
    int pages = 0;
    for (const auto& w : words) pages = std::max(pages, w.page);
    EXPECT_EQ(last.page, pages);
}

// The number of pages of a PDF file as pdfinfo counts them; -1 when it
// cannot read the file.
int PdfPages(const std::string& pdf)
{
    FILE* out = popen(("pdfinfo '" + pdf + "' 2>/dev/null").c_str(), "r");
    if (!out) return -1;
    int pages = -1;
    char line[512];
    while (std::fgets(line, sizeof line, out))
        if (std::sscanf(line, "Pages: %d", &pages) == 1) break;
    pclose(out);
    return pages;
}

// The first word of each page of a PDF file.
std::vector<std::string> FirstWords(const std::string& pdf)
{
    std::vector<std::string> first;
    // A word opens a new page when its page number exceeds the number of words collected so far.
    // That holds as long as every page has at least one word.
    for (const PdfWord& w : PdfWords(pdf))
        if (w.page > int(first.size())) first.push_back(w.text);
    return first;
}

TEST_F(ProgramPage, PrintingHonoursThePageRangeTheCopiesTheirCollationAndTheOrder)
{
    // Prints the list through the menu item with the given printer settings and returns the path
    // of the PDF. The hook captures this call's parameters by reference, so it is valid only until
    // the call returns; each further call installs its own.
    auto print = [&](const std::string& name, int from, int to, int copies, bool collate, bool reverse) {
        const std::string pdf = (dir / name).string();
        TProgramPage::ExecPrintDialog() = [&](QPrintDialog&) {
            QPrinter& printer = *page->Printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
            printer.setFromTo(from, to);
            printer.setCopyCount(copies);
            printer.setCollateCopies(collate);
            printer.setPageOrder(reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
            return int(QDialog::Accepted);
        };
        page->Drucken1->trigger();
        return pdf;
    };
    // How many lines a page holds, then a listing of two and a half pages.
    V program{"PROGRAMM"};
    for (int i = 0; i < 400; ++i) program.push_back(" Zeile" + std::to_string(i));
    page->ProgramList().SetItems(program);
    int onFirstPage = 0;
    // Every line of this program is a single word, so the words on page 1 are its lines. The range
    // 0 to 0 means all pages.
    for (const PdfWord& w : PdfWords(print("probe.pdf", 0, 0, 1, true, false))) onFirstPage += w.page == 1;
    ASSERT_GT(onFirstPage, 4) << "pdftotext found no text";
    const int linesPerPage = onFirstPage + 1;  // and the empty line first
    // Two and a half pages less the empty first line: with 60 lines to a page, 60 * 5 / 2 - 1 =
    // 149 items.
    program.resize(std::size_t(linesPerPage * 5 / 2 - 1));
    page->ProgramList().SetItems(program);
    // The first word of each page identifies it later, as no two lines of the program are the
    // same.
    const std::vector<std::string> listing = FirstWords(print("alle.pdf", 0, 0, 1, true, false));
    ASSERT_EQ(listing.size(), 3u);
    ASSERT_EQ(PdfPages((dir / "alle.pdf").string()), 3);

    struct Case {
        int from, to, copies;
        bool collate, reverse;
        std::vector<int> pages;  // the listing's pages as they come out
    };
    // Collated copies repeat the whole range (2, 3, 2, 3), others repeat page by page (2, 2, 3,
    // 3), and the reverse order applies within each copy. A range past the end is cut, 2-9 to 2-3,
    // and one wholly beyond it, 4-5, prints nothing.
    const Case cases[] = {
        {0, 0, 1, true, false, {1, 2, 3}},
        {2, 2, 2, true, false, {2, 2}},
        {1, 2, 1, true, false, {1, 2}},
        {2, 3, 2, true, false, {2, 3, 2, 3}},
        {2, 3, 2, false, false, {2, 2, 3, 3}},
        {0, 0, 1, true, true, {3, 2, 1}},
        {1, 3, 2, true, true, {3, 2, 1, 3, 2, 1}},
        {2, 9, 1, true, false, {2, 3}},
        {4, 5, 3, true, false, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.from) + "-" + std::to_string(c.to) + " x" +
                                 std::to_string(c.copies) + (c.collate ? " collated" : "") +
                                 (c.reverse ? " reversed" : "");
        // A new file name per case, so that a file from an earlier case cannot pass for this
        // one's.
        const std::string pdf = print("fall" + std::to_string(++n) + ".pdf", c.from, c.to, c.copies, c.collate,
                                      c.reverse);
        if (c.pages.empty()) {
            EXPECT_FALSE(std::filesystem::exists(pdf)) << what << ": nothing to print, no job";
            continue;
        }
        EXPECT_EQ(PdfPages(pdf), int(c.pages.size())) << what;
        std::vector<std::string> expected;
        for (int p : c.pages) expected.push_back(listing[std::size_t(p - 1)]);
        EXPECT_EQ(FirstWords(pdf), expected) << what;
    }
}

}  // namespace
