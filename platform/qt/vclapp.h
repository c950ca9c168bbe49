// What the window programs expect of their application object: a title that
// captions message boxes, message boxes that tests can answer, Qt's own texts
// in the user's language, and the default handler for an exception no handler caught, which shows its text
// and lets the program go on.
#pragma once

#include <QLocale>
#include <QString>

#include <exception>
#include <stdexcept>
#include <functional>

namespace platform {

enum class MsgButtons { Ok, YesNo };
enum class MsgResult { Ok, Yes, No };
enum class MsgIcon { None, Error, Question };

// The caption of message boxes; window captions stay as each window sets them.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// Qt's own texts (dialog and message-box buttons, file and print dialogs)
// in the language of `locale`, in place of those loaded before; false, and
// Qt's English texts, when Qt has no translation for it.
bool LoadQtTranslations(const QLocale& locale = QLocale::system());

// Shows a modal message box; a responder installed by a test answers instead.
MsgResult AppMessageBox(const QString& text, const QString& caption, MsgButtons buttons,
                        MsgIcon icon = MsgIcon::None);
using MsgResponder = std::function<MsgResult(const QString& text, const QString& caption, MsgButtons)>;
// Returns the responder installed before; an empty one restores real boxes.
MsgResponder SetMessageBoxResponder(MsgResponder responder);

// The default exception handler: the text in a box captioned with the title.
void ShowException(const std::exception& e);

// Runs a handler; an exception that escapes it goes to ShowException, so that
// no exception crosses the event loop.
template <typename F>
void Guarded(F&& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(std::runtime_error("Unbekannter Fehler"));
    }
}

}  // namespace platform
