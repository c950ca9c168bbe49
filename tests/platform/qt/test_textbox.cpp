// The text box's pastes for every state the clipboard can be in.
#include "platform/qt/textbox.h"
#include "support/qtapp.h"
#include "support/textinput.h"

#include <QClipboard>
#include <QMimeData>

#include <gtest/gtest.h>

#include <functional>

TEST(TextBox, PastesTextAndNothingWhenTheClipboardHoldsNothing)
{
    testsupport::QtApp();
    struct Case {
        const char* what;
        std::function<void()> clipboard;
        const char* shown;
    };
    // "neu" appears twice in the last row because one call of PasteKeys pastes twice.
    const Case cases[] = {
        {"cleared", [] { QGuiApplication::clipboard()->clear(); }, "Alt"},
        {"no owner", testsupport::ClipboardWithoutOwner, "Alt"},
        {"empty text", [] { QGuiApplication::clipboard()->setText(""); }, "Alt"},
        {"text", [] { QGuiApplication::clipboard()->setText("neu"); }, "Altneuneu"},
    };
    for (const Case& c : cases) {
        platform::TextBox box;
        box.setPlainText("Alt");
        // After setPlainText the cursor stands at the start, where a paste would go in front of
        // "Alt".
        box.moveCursor(QTextCursor::End);
        // The clipboard outlives each box, so every row sets its own state just before pasting.
        c.clipboard();
        testsupport::PasteKeys(&box);
        EXPECT_EQ(box.toPlainText().toStdString(), c.shown) << c.what;
        // Only the row with real text may offer a paste; an empty text counts as nothing.
        EXPECT_EQ(box.canPaste(), std::string(c.what) == "text") << c.what;
    }
}
