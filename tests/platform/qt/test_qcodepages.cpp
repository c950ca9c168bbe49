/*
 * Converts Windows-1252 bytes to Unicode and back: 80 is the euro sign, and a letter the code page
 * lacks becomes a question mark.
 */
#include "platform/qt/qcodepages.h"

#include <gtest/gtest.h>

TEST(QtCodePages, AnsiTextIsShownAsUnicodeAndGoesBack)
{
    EXPECT_EQ(platform::FromAnsi("5\xB0" "C \xE4\x80").toStdString(), "5\u00B0C \u00E4\u20AC");
    EXPECT_EQ(platform::ToAnsi(QString::fromUtf8("Gr\u00F6\u00DFe")), "Gr\xF6\xDF" "e");
    EXPECT_EQ(platform::ToAnsi(QString::fromUtf8("\u0416")), "?");
}
