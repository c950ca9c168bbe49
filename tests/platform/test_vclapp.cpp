/*
 * Checks that Guarded catches an exception, hands its text and the application title to the
 * message box responder, and returns to its caller.
 */
#include "platform/vclapp.h"
#include "support/qtapp.h"

#include <gtest/gtest.h>

#include <stdexcept>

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
    platform::Guarded([] { throw std::runtime_error("Division durch Null"); });
    after = true;
    // The earlier responder goes back first because the lambda refers to this test's local
    // strings.
    platform::SetMessageBoxResponder(before);
    EXPECT_TRUE(after);
    EXPECT_EQ(shownText.toStdString(), "Division durch Null");
    EXPECT_EQ(shownCaption.toStdString(), "Velmora Davadiziru");
}
