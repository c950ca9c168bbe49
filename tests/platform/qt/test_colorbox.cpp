// The colour box: its entries, their names and colours, Selected, and that
// only a choice by the user runs OnChange.
#include "platform/qt/colorbox.h"
#include "support/qtapp.h"

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

TEST(ColorBox, StandardExtendedSystemColoursAndNoneInThatOrder)
{
    testsupport::QtApp();
    TColorBox box;
    // The groups start at 0, 16, 20 and 45. Positions in the table below depend on these sizes, so
    // an entry added to one group moves all that follow.
    ASSERT_EQ(box.ColorCount(), 16 + 4 + 25 + 1);
    struct Entry {
        int index;
        TColor color;
        const char* name;
    };
    const Entry entries[] = {
        {0, clBlack, "Black"},        {4, clNavy, "Navy"},          {11, clYellow, "Yellow"},
        {15, clWhite, "White"},       {16, clMoneyGreen, "MoneyGreen"}, {19, clMedGray, "MedGray"},
        {20, clScrollBar, "ScrollBar"}, {25, clWindow, "Window"},   {35, clBtnFace, "BtnFace"},
        {44, clInfoBk, "InfoBk"},     {45, clNone, "None"},
    };
    for (const auto& e : entries) {
        EXPECT_EQ(box.Colors(e.index), e.color) << e.index;
        EXPECT_EQ(box.ColorNames(e.index).toStdString(), e.name) << e.index;
    }

    TColorBox plain(nullptr, TColorBox::cbStandardColors);
    EXPECT_EQ(plain.ColorCount(), 16);
    // The default box shows names without their cl prefix; with the standard colours as the only
    // style the prefix stays.
    EXPECT_EQ(plain.ColorNames(1).toStdString(), "clMaroon");
}

TEST(ColorBox, SelectedByCodeRunsNoHandlerAndAnUnknownColourChoosesNothing)
{
    testsupport::QtApp();
    TColorBox box;
    int changes = 0;
    box.OnChange = [&](TColorBox*) { ++changes; };
    box.SetSelected(clNavy);
    EXPECT_EQ(box.currentIndex(), 4);
    EXPECT_EQ(box.Selected(), clNavy);
    box.SetSelected(clBtnFace);
    EXPECT_EQ(box.Selected(), clBtnFace);
    // Qt reports an index change made by code as well, so the handler must not hang on that signal
    // alone.
    box.setCurrentIndex(0);
    EXPECT_EQ(changes, 0);

    box.SetSelected(RGB(1, 2, 3));
    // Selected falls back to black when nothing is chosen, so only the index tells this state from
    // a real choice of Black at 0.
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.Selected(), clBlack);
}

TEST(ColorBox, AChoiceByTheUserRunsOnChange)
{
    testsupport::QtApp();
    TColorBox box;
    box.SetSelected(clNavy);
    box.show();
    TColor seen = clNone;
    int changes = 0;
    box.OnChange = [&](TColorBox* sender) {
        ++changes;
        // The handler asks the sender, so the new choice must already be in place when OnChange
        // runs.
        seen = sender->Selected();
    };
    box.setFocus();
    // In the closed box the key moves one entry on, from Navy at 4 to Purple at 5.
    QTest::keyClick(&box, Qt::Key_Down);  // the next entry, as the keyboard chooses
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seen, clPurple);
}
