#include "platform/qt/opendialog.h"
#include "support/qtapp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The names a dialog's list shows now.
std::set<std::string> ListedNames(const QListView& list)
{
    std::set<std::string> names;
    const QModelIndex root = list.rootIndex();
    for (int r = 0; r < list.model()->rowCount(root); ++r)
        names.insert(list.model()->index(r, 0, root).data().toString().toStdString());
    return names;
}

TEST(OpenDialog, ClassLibraryFilterBecomesQtFilter)
{
    // The string alternates between a text and its patterns. The text is kept as it is, the
    // patterns follow in brackets with spaces for semicolons, and two semicolons separate the
    // filters.
    EXPECT_EQ(platform::QtFileFilter("Davadizirusdateien (*.DEF)|*.def").toStdString(),
              "Davadizirusdateien (*.DEF) (*.def)");
    EXPECT_EQ(platform::QtFileFilter("Programme|*.vlx;*.qzt|Alle|*.*").toStdString(),
              "Programme (*.vlx *.qzt);;Alle (*.*)");
}

// The dialog as the definition file reader shows it, over a folder with
// definition files in every case and one other file.
TEST(OpenDialog, ShowsTheProgramsFilterTextOnceAndMatchesWithoutCase)
{
    testsupport::QtApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"x.DEF", "y.def", "z.Def", "w.txt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    platform::TFileDialog open(nullptr, "DefOpenDialog");
    open.Title = "Davadizirusdatei laden";
    open.Filter = "Davadizirusdateien (*.DEF)|*.def";
    open.SetFileName(dir.filePath("y.def").toStdString());

    QFileDialog dialog;
    platform::PrepareFileDialog(dialog, open);
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    dialog.show();

    EXPECT_EQ(dialog.windowTitle().toStdString(), "Davadizirusdatei laden");
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 1);
    EXPECT_EQ(types->itemText(0).toStdString(), "Davadizirusdateien (*.DEF)");

    auto* list = dialog.findChild<QListView*>("listView");
    ASSERT_NE(list, nullptr);
    const auto shown = [list] { return ListedNames(*list); };
    const std::set<std::string> definitions{"x.DEF", "y.def", "z.Def"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty() && shown() == definitions; }, 20000))
        << "shown: " << shown().size() << " files";
    EXPECT_EQ(shown(), definitions);
    dialog.close();
}

// Closes each message box as it comes up and keeps its text: a box that a
// dialog opens would otherwise wait for a user.
class MessageBoxes final : public QObject {
public:
    MessageBoxes() { testsupport::QtApp().installEventFilter(this); }
    ~MessageBoxes() override { testsupport::QtApp().removeEventFilter(this); }
    std::vector<std::string> texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* box = qobject_cast<QMessageBox*>(watched); box && event->type() == QEvent::Show) {
            texts.push_back(box->text().toStdString());
            QTimer::singleShot(0, box, &QMessageBox::reject);
        }
        return false;
    }
};

QFileDialog* ShownDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) return dialog;
    return nullptr;
}

// The names the dialog's list shows, once they are `expected` (or after a
// while, whatever they are then).
std::set<std::string> Shown(QFileDialog& dialog, const std::set<std::string>& expected)
{
    const auto* list = dialog.findChild<QListView*>("listView");
    if (QTest::qWaitFor([&] { return ListedNames(*list) == expected; }, 10000)) return expected;
    return ListedNames(*list);
}

// The program page's open dialog, as the programs run it, in a folder with
// a.vlx, b.txt and the folder sub.
class NameBoxPatterns : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::QtApp();
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : {"a.vlx", "b.txt"}) {
            QFile f(dir_.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
        open_.Filter = "Velmora-Programme |*.vlx|Tekko-Programme|*.qzt";
        open_.DefaultExt = "vlx";
        open_.InitialDir = dir_.path().toStdString();
        open_.SetFileName("*.vlx");
    }

    // Runs the dialog; `user` acts in it once it is up. A dialog that `user`
    // leaves open is cancelled, and a watchdog cancels one that `user` never
    // got to.
    bool Run(const std::function<void(QFileDialog&)>& user)
    {
        QObject guard;
        QTimer::singleShot(0, &guard, [&] {
            QFileDialog* dialog = ShownDialog();
            if (!dialog) return;
            user(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        QTimer::singleShot(60000, &guard, [] {
            ADD_FAILURE() << "the dialog was still open";
            if (QFileDialog* dialog = ShownDialog()) dialog->reject();
        });
        return open_.Execute();
    }

    bool Chose(const char* name) const
    {
        return QFileInfo(platform::PathText(open_.FileName())).canonicalFilePath() ==
               QFileInfo(dir_.filePath(name)).canonicalFilePath();
    }

    QTemporaryDir dir_;
    platform::TFileDialog open_{nullptr, "OpenDialog1"};
    MessageBoxes boxes_;
};

TEST_F(NameBoxPatterns, ThePresetPatternFiltersTheListAndAFileNameOpensTheFile)
{
    bool ran = false;
    const bool chosen = Run([&](QFileDialog& dialog) {
        ran = true;
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_TRUE(name && buttons && types);
        EXPECT_EQ(name->text().toStdString(), "*.vlx");

        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        EXPECT_TRUE(boxes_.texts.empty()) << boxes_.texts.front();
        const std::set<std::string> programs{"a.vlx", "sub"};
        EXPECT_EQ(Shown(dialog, programs), programs);

        // The open button takes a pattern as Enter does; the types stay offered.
        name->setText("?.txt");
        QPushButton* open = buttons->button(QDialogButtonBox::Open);
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(open->isEnabled());
        QTest::mouseClick(open, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(boxes_.texts.empty());
        const std::set<std::string> texts{"b.txt", "sub"};
        EXPECT_EQ(Shown(dialog, texts), texts);
        ASSERT_EQ(types->count(), 2);
        EXPECT_EQ(types->currentIndex(), 0);
        EXPECT_EQ(types->itemText(1).toStdString(), "Tekko-Programme");
        // A type chosen then filters by its own pattern again.
        types->setCurrentIndex(1);
        emit types->activated(1);
        const std::set<std::string> folders{"sub"};
        EXPECT_EQ(Shown(dialog, folders), folders);

        name->setText("a.vlx");
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(Chose("a.vlx")) << open_.FileName();
    EXPECT_TRUE(boxes_.texts.empty());
}

TEST_F(NameBoxPatterns, WhatEachNameTypedDoes)
{
    const std::set<std::string> all{"a.vlx", "b.txt", "sub"};
    struct Case {
        const char* typed;
        std::set<std::string> shown;  // the dialog stays open with this list
        const char* opens;            // or it is confirmed with this file
        bool missing;                 // or it says the file is missing
    };
    const Case cases[] = {
        {"*.vlx", {"a.vlx", "sub"}, nullptr, false},
        {"?.txt", {"b.txt", "sub"}, nullptr, false},
        {"*", all, nullptr, false},
        {"*.txt;*.vlx", all, nullptr, false},
        {"a.vlx", {}, "a.vlx", false},
        {"missing.vlx", {}, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes_.texts.clear();
        open_.SetFileName("*.vlx");
        const bool chosen = Run([&](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromLatin1(c.typed));
            QTest::keyClick(name, Qt::Key_Return);
            if (c.opens) return;
            EXPECT_TRUE(dialog.isVisible());
            if (!c.shown.empty()) {
                EXPECT_EQ(Shown(dialog, c.shown), c.shown);
            }
        });
        EXPECT_EQ(chosen, c.opens != nullptr);
        if (c.opens) {
            EXPECT_TRUE(Chose(c.opens)) << open_.FileName();
        }
        EXPECT_EQ(boxes_.texts.size(), c.missing ? 1U : 0U);
        if (c.missing && !boxes_.texts.empty()) {
            EXPECT_NE(boxes_.texts.front().find(c.typed), std::string::npos) << boxes_.texts.front();
        }
    }
}

// Linux lets a file's name hold a wildcard; such a file still opens.
TEST_F(NameBoxPatterns, AFileWhoseNameHoldsAWildcardOpens)
{
    QFile f(dir_.filePath("c*.vlx"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const bool chosen = Run([&](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText("c*.vlx");
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(Chose("c*.vlx")) << open_.FileName();
}

}  // namespace
