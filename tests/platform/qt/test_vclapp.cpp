/*
 * Checks how exceptions, message boxes and Qt's own texts reach the user. The first two tests put
 * a responder in place of the message box and read what it was given. The last two open a real
 * box, which blocks its caller, so a timer set beforehand inspects and answers it. Title,
 * responder and translations belong to the whole process; each test that sets a responder puts the
 * earlier one back.
 */
#include "platform/qt/vclapp.h"
#include "support/qtapp.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <stdexcept>
#include <vector>

TEST(VclApp, EscapedExceptionIsShownCaptionedWithTheTitleAndTheProgramGoesOn)
{
    testsupport::QtApp();
    platform::SetApplicationTitle("Velmora Davadiziru");
    QString shownText, shownCaption;
    auto before = platform::SetMessageBoxResponder([&](const QString& text, const QString& caption, platform::MsgButtons) {
        shownText = text;
        shownCaption = caption;
        return platform::MsgResult::Ok;
    });
    bool after = false;
    // The byte \xFC is the Latin-1 "ü", while the text expected below is UTF-8, so the message has
    // to be converted on its way to the box. The escape ends before the "l", which is no hex
    // digit.
    platform::Guarded([] { throw std::runtime_error("'1,5x' ist kein g\xFCltiger Gleitkommawert"); });
    after = true;
    // Put back before the local strings go out of scope, as the responder writes to them by
    // reference.
    platform::SetMessageBoxResponder(before);
    // Reached only if Guarded returns normally instead of passing the exception on.
    EXPECT_TRUE(after);
    EXPECT_EQ(shownText.toStdString(), "'1,5x' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(shownCaption.toStdString(), "Velmora Davadiziru");
}

TEST(VclApp, ConnectedHandlersRunGuardedWithTheEventsArgumentsOrNone)
{
    testsupport::QtApp();
    std::vector<QString> shown;
    auto before = platform::SetMessageBoxResponder([&](const QString& text, const QString&, platform::MsgButtons) {
        shown.push_back(text);
        return platform::MsgResult::Ok;
    });
    QObject sender;
    QString named;
    int withoutArguments = 0;
    platform::Connect(&sender, &QObject::objectNameChanged, &sender, [&](const QString& name) {
        named = name;
        // Thrown after `named` is set, so the rejected name is stored for a moment and then
        // replaced by "gut".
        if (name == "kaputt") throw std::runtime_error("Name abgelehnt");
    });
    platform::Connect(&sender, &QObject::objectNameChanged, &sender, [&] { ++withoutArguments; });
    std::function<void(int)> onChange;
    int changedTo = 0;
    // The same guard for a plain std::function: -1 throws before the assignment, and the later 7
    // still arrives.
    platform::Connect(onChange, [&](int value) {
        if (value < 0) throw std::runtime_error("Wert abgelehnt");
        changedTo = value;
    });
    std::function<void(int)> onClick;
    int clicks = 0;
    // The handler takes no parameter although onClick passes an int; the 3 below is dropped.
    platform::Connect(onClick, [&] { ++clicks; });

    sender.setObjectName("kaputt");
    sender.setObjectName("gut");
    onChange(-1);
    onChange(7);
    onClick(3);
    platform::SetMessageBoxResponder(before);
    // Each exception shows its text, and the handlers go on running.
    EXPECT_EQ(shown, (std::vector<QString>{"Name abgelehnt", "Wert abgelehnt"}));
    EXPECT_EQ(named, "gut");
    // Counts both renames: the first handler's exception on "kaputt" does not keep the second
    // handler from running.
    EXPECT_EQ(withoutArguments, 2);
    EXPECT_EQ(changedTo, 7);
    EXPECT_EQ(clicks, 1);
}

namespace {

// The formats start as AutoText, so a PlainText found later was really read from the box. A button
// the box lacks leaves its text empty.
struct BoxSeen {
    bool found = false;
    Qt::TextFormat format = Qt::AutoText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QString yes, no;
};

// Looks at the message box once it is up and answers it with `answer`.
void AnswerBox(BoxSeen& seen, QMessageBox::StandardButton answer)
{
    // Call this before opening the box: the callback runs in the box's own event loop while the
    // caller waits. `seen` is held by reference and must live until then.
    QTimer::singleShot(10, [&seen, answer] {
        QMessageBox* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
        if (!box) {
            // If the box is not up yet, a new timer looks again 10 ms later, so each call needs a
            // box that really opens.
            AnswerBox(seen, answer);
            return;
        }
        seen.found = true;
        seen.format = box->textFormat();
        // The label that draws the text has a format of its own, so it is checked besides the
        // box's; Qt gives it this object name.
        if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) seen.labelFormat = label->textFormat();
        if (auto* b = box->button(QMessageBox::Yes)) seen.yes = b->text();
        if (auto* b = box->button(QMessageBox::No)) seen.no = b->text();
        // Must come last, as the click ends the box. `answer` has to be one of the buttons the box
        // offers, because button() returns null for others.
        box->button(answer)->click();
    });
}

}  // namespace

TEST(VclApp, MessageBoxShowsAFilesMarkupAsPlainText)
{
    testsupport::QtApp();
    BoxSeen seen;
    AnswerBox(seen, QMessageBox::Ok);
    // Under AutoText Qt would take this tag for rich text and show a link reading X instead of the
    // characters in the file.
    const auto r = platform::AppMessageBox("Marke <a href=x>X</a> ist keine Zahl", "Velmora Davadiziru",
                                           platform::MsgButtons::Ok, platform::MsgIcon::Error);
    EXPECT_EQ(r, platform::MsgResult::Ok);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.labelFormat, Qt::PlainText);
}

TEST(VclApp, QtsOwnTextsFollowTheLocale)
{
    testsupport::QtApp();
    // Stops the test here if the texts cannot be loaded, since every German text expected below
    // depends on them.
    ASSERT_TRUE(platform::LoadQtTranslations(QLocale(QLocale::German, QLocale::Germany)))
        << "Qt's German translations are missing (qt6-translations-l10n)";
    BoxSeen seen;
    AnswerBox(seen, QMessageBox::No);
    EXPECT_EQ(platform::AppMessageBox("Übernehmen?", "SIOS an COM3", platform::MsgButtons::YesNo),
              platform::MsgResult::No);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.yes.toStdString(), "&Ja");
    EXPECT_EQ(seen.no.toStdString(), "&Nein");
    // Built without AppMessageBox, to show that the translation reaches Qt's standard buttons
    // elsewhere too.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), "Abbrechen");

    // A locale Qt has no texts for puts its English ones back.
    EXPECT_FALSE(platform::LoadQtTranslations(QLocale::c()));
    QDialogButtonBox english(QDialogButtonBox::Cancel);
    EXPECT_EQ(english.button(QDialogButtonBox::Cancel)->text().toStdString(), "Cancel");
}
