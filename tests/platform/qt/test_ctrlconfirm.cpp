// The window's device confirmation asks through the application's message box.
#include "platform/qt/ctrlconfirm.h"
#include "platform/qt/vclapp.h"
#include "support/qtapp.h"

#include <gtest/gtest.h>

TEST(CtrlConfirmation, AsksYesNoThroughTheApplicationsMessageBox)
{
    testsupport::QtApp();
    platform::QtDeviceConfirmation confirmation;
    EXPECT_FALSE(confirmation.CtrlHeld());  // nobody holds a key here

    QString text, caption;
    platform::MsgButtons buttons = platform::MsgButtons::Ok;
    platform::MsgResult answer = platform::MsgResult::Yes;
    // The responder replaces the real box and holds references to the locals above, so the
    // previous one must be put back before they go out of scope.
    auto before = platform::SetMessageBoxResponder([&](const QString& t, const QString& c, platform::MsgButtons b) {
        text = t;
        caption = c;
        buttons = b;
        return answer;
    });
    // DC is the letter Ü in Windows-1252 and must arrive as C3 9C in UTF-8. The literal is split
    // because the b and e that follow would be read as further hex digits.
    EXPECT_TRUE(confirmation.AskYesNo("\xDC" "bernehmen?", "SIOS an COM3"));
    EXPECT_EQ(text.toStdString(), "\xC3\x9C" "bernehmen?");
    EXPECT_EQ(caption.toStdString(), "SIOS an COM3");
    EXPECT_EQ(buttons, platform::MsgButtons::YesNo);
    // The responder sees this variable by reference, so its next answer is No.
    answer = platform::MsgResult::No;
    EXPECT_FALSE(confirmation.AskYesNo("\xDC" "bernehmen?", "Hygro-Karte-USB"));
    platform::SetMessageBoxResponder(before);
}
