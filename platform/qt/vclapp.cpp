#include "vclapp.h"

#include "canvas.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>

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
    Title() = title;
    QApplication::setApplicationDisplayName(title);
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
    // The box's own buttons speak German, as the rest of the program does.
    if (auto* yes = box.button(QMessageBox::Yes)) yes->setText("&Ja");
    if (auto* no = box.button(QMessageBox::No)) no->setText("&Nein");
    const int r = box.exec();
    if (buttons == MsgButtons::Ok) return MsgResult::Ok;
    return r == QMessageBox::Yes ? MsgResult::Yes : MsgResult::No;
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
