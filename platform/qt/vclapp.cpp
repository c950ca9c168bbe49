#include "vclapp.h"

#include "qcodepages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <memory>
#include <stdexcept>

namespace platform {

namespace {
QString& Title()
{
    static QString title;
    return title;
}
MsgResponder& Responder()
{
    static MsgResponder responder;
    return responder;
}
}  // namespace

void SetApplicationTitle(const QString& title)
{
    // Only our own boxes take it: set as Qt's display name, the platforms
    // would append it to every window's caption.
    Title() = title;
}

QString ApplicationTitle() { return Title(); }

MsgResult AppMessageBox(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon icon)
{
    if (Responder()) return Responder()(text, caption, buttons);
    QMessageBox box(icon == MsgIcon::Error      ? QMessageBox::Critical
                    : icon == MsgIcon::Question ? QMessageBox::Question
                                                : QMessageBox::NoIcon,
                    caption, text,
                    buttons == MsgButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    QApplication::activeWindow());
    // Texts may quote a user's file; they are never markup.
    box.setTextFormat(Qt::PlainText);
    const int r = box.exec();
    if (buttons == MsgButtons::Ok) return MsgResult::Ok;
    return r == QMessageBox::Yes ? MsgResult::Yes : MsgResult::No;
}

bool LoadQtTranslations(const QLocale& locale)
{
    // One translator for the whole run; a later call replaces it.
    static std::unique_ptr<QTranslator> installed;
    auto next = std::make_unique<QTranslator>();
    const bool found = next->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (installed) QCoreApplication::removeTranslator(installed.get());
    installed.reset();
    if (!found) return false;
    QCoreApplication::installTranslator(next.get());
    installed = std::move(next);
    return true;
}

MsgResponder SetMessageBoxResponder(MsgResponder responder)
{
    MsgResponder before = std::move(Responder());
    Responder() = std::move(responder);
    return before;
}

void ShowException(const std::exception& e)
{
    // Our exception texts are Windows-1252, as all text of the programs is.
    AppMessageBox(FromAnsi(e.what()), ApplicationTitle(), MsgButtons::Ok, MsgIcon::Error);
}

}  // namespace platform
