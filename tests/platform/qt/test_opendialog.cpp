#include "platform/qt/opendialog.h"

#include <gtest/gtest.h>

namespace {

TEST(OpenDialog, ClassLibraryFilterBecomesQtFilter)
{
    EXPECT_EQ(platform::QtFileFilter("Davadizirusdateien (*.DEF)|*.def").toStdString(),
              "Davadizirusdateien (*.DEF) (*.def *.DEF)");
    EXPECT_EQ(platform::QtFileFilter("Programme|*.vlx;*.qzt|Alle|*.*").toStdString(),
              "Programme (*.vlx *.VLX *.qzt *.QZT);;Alle (*.*)");
}

}  // namespace
