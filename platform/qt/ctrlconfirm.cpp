#include "ctrlconfirm.h"

#include "platform/core/codepages.h"
#include "platform/qt/vclapp.h"

#include <QGuiApplication>

namespace platform {

bool QtDeviceConfirmation::CtrlHeld()
{
    // Asked of the window system now: the search runs without handling events.
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
}

bool QtDeviceConfirmation::AskYesNo(const std::string& text, const std::string& caption)
{
    return AppMessageBox(QString::fromStdString(Cp1252ToUtf8(text)), QString::fromStdString(Cp1252ToUtf8(caption)),
                         MsgButtons::YesNo) == MsgResult::Yes;
}

}  // namespace platform
