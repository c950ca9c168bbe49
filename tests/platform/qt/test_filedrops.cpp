// Files dropped on a window's controls go to the window; other drops stay
// with the control under the mouse.
#include "platform/qt/filedrops.h"
#include "platform/qt/textbox.h"
#include "support/qtapp.h"
#include "support/textinput.h"

#include <QDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A window that counts the drops it takes, as the measurement window takes files.
class DropWindow : public QWidget {
public:
    int drops = 0;

protected:
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        if (e->mimeData()->hasUrls()) e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override
    {
        ++drops;
        e->acceptProposedAction();
    }
};

}  // namespace

TEST(FileDrops, FilesOverAnyControlGoToTheWindowOtherDropsToTheControl)
{
    testsupport::QtApp();
    DropWindow window;
    platform::AcceptDroppedFiles(&window);
    EXPECT_TRUE(window.acceptDrops());
    auto* box = new platform::TextBox(&window);
    auto* edit = new QLineEdit(&window);
    // A dialog of the window is a window of its own: its controls keep their drops.
    auto* dialog = new QDialog(&window);
    auto* dialogEdit = new QLineEdit(dialog);
    window.show();
    dialog->show();

    // What a file manager offers: the file's URL and its path as text.
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile("/tmp/eins.vlx")});
    file.setText("/tmp/eins.vlx");
    QMimeData link;
    link.setUrls({QUrl("http://example.org/eins.vlx")});
    link.setText("http://example.org/eins.vlx");
    QMimeData text;
    text.setText("Hallo");

    struct Case {
        const char* what;
        QWidget* control;
        const QMimeData* data;
        int windowDrops;
        QString boxText, editText, dialogText;
    };
    const Case cases[] = {
        {"file on the text box", box->viewport(), &file, 1, "", "", ""},
        {"file on the edit box", edit, &file, 1, "", "", ""},
        {"file on the window", &window, &file, 1, "", "", ""},
        {"file in a dialog", dialogEdit, &file, 0, "", "", "/tmp/eins.vlx"},
        {"link on the text box", box->viewport(), &link, 0, "http://example.org/eins.vlx", "", ""},
        {"text on the text box", box->viewport(), &text, 0, "Hallo", "", ""},
        {"text on the edit box", edit, &text, 0, "", "Hallo", ""},
    };
    for (const Case& c : cases) {
        window.drops = 0;
        box->clear();
        edit->clear();
        dialogEdit->clear();
        EXPECT_TRUE(testsupport::DragAndDrop(c.control, *c.data)) << c.what;
        EXPECT_EQ(window.drops, c.windowDrops) << c.what;
        EXPECT_EQ(box->toPlainText(), c.boxText) << c.what;
        EXPECT_EQ(edit->text(), c.editText) << c.what;
        EXPECT_EQ(dialogEdit->text(), c.dialogText) << c.what;
    }
}
