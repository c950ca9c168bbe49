#include "platform/qt/vclapp.h"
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
    platform::Guarded([] { throw std::runtime_error("'1,5x' ist kein g\xFCltiger Gleitkommawert"); });
    after = true;
    platform::SetMessageBoxResponder(before);
    EXPECT_TRUE(after);
    EXPECT_EQ(shownText.toStdString(), "'1,5x' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(shownCaption.toStdString(), "Velmora Davadiziru");
}
