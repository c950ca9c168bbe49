#include "platform/qt/opendialog.h"
#include "support/qtapp.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <set>
#include <string>

namespace {

TEST(OpenDialog, ClassLibraryFilterBecomesQtFilter)
{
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
    const auto shown = [list] {
        std::set<std::string> names;
        const QModelIndex root = list->rootIndex();
        for (int r = 0; r < list->model()->rowCount(root); ++r)
            names.insert(list->model()->index(r, 0, root).data().toString().toStdString());
        return names;
    };
    const std::set<std::string> definitions{"x.DEF", "y.def", "z.Def"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty() && shown() == definitions; }, 20000))
        << "shown: " << shown().size() << " files";
    EXPECT_EQ(shown(), definitions);
    dialog.close();
}

}  // namespace
