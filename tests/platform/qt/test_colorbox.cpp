// The colour box: its entries, their names and colours, Selected, and that
// only a choice by the user runs OnChange.
#include "platform/qt/colorbox.h"
#include "support/qtapp.h"

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace platform;

TEST(ColorBox, StandardExtendedSystemColoursAndNoneInThatOrder)
{
    // Qt needs its application object before the first widget is built.
    testsupport::QtApp();
    TColorBox box;
    // The groups follow one another, so they begin at 0, 16, 20 and 45, and the last index is 45.
    ASSERT_EQ(box.ColorCount(), 16 + 4 + 25 + 1);
    struct Entry {
        int index;
        TColor color;
        const char* name;
    };
    // The rows include the first and last entry of each group, so an entry missing or added in one
    // group shows as a shifted index in the next.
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

    // With this flag alone the names keep their "cl" prefix; the default style above shows them
    // without it.
    TColorBox plain(nullptr, TColorBox::cbStandardColors);
    EXPECT_EQ(plain.ColorCount(), 16);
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
    // Choosing by index through Qt's own setter counts as code too: after three changes the
    // handler has still not run.
    box.setCurrentIndex(0);
    EXPECT_EQ(changes, 0);

    box.SetSelected(RGB(1, 2, 3));
    EXPECT_EQ(box.currentIndex(), -1);
    // With nothing chosen Selected() answers black, so only currentIndex() tells this state from a
    // chosen clBlack.
    EXPECT_EQ(box.Selected(), clBlack);
}

TEST(ColorBox, AChoiceByTheUserRunsOnChange)
{
    testsupport::QtApp();
    TColorBox box;
    // Navy is entry 4 in this style, so one step down must land on entry 5, purple.
    box.SetSelected(clNavy);
    box.show();
    TColor seen = clNone;
    int changes = 0;
    box.OnChange = [&](TColorBox* sender) {
        ++changes;
        // Read inside the handler on purpose: the new choice must already be in place when
        // OnChange runs.
        seen = sender->Selected();
    };
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Down);  // the next entry, as the keyboard chooses
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seen, clPurple);
}

TEST(ColorBox, CustomAndDefaultEntriesOnlyWhereTheFlagsAskForThem)
{
    testsupport::QtApp();
    struct Case {
        int style;
        int count;
        const char* first;
        const char* last;
    };
    // Each flag adds one entry to the 46 or 16 of its base style: the custom entry goes to the
    // front, the default one to the end. Both together give 46 + 1 + 1 = 48.
    const Case cases[] = {
        {TColorBox::kAllColors, 46, "Black", "None"},
        {TColorBox::kAllColors | TColorBox::cbIncludeDefault, 47, "Black", "Default"},
        {TColorBox::kAllColors | TColorBox::cbCustomColor, 47, "Benutzerdefiniert...", "None"},
        {TColorBox::kAllColors | TColorBox::cbIncludeDefault | TColorBox::cbCustomColor, 48, "Benutzerdefiniert...",
         "Default"},
        {TColorBox::cbStandardColors | TColorBox::cbIncludeDefault, 17, "clBlack", "clDefault"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        TColorBox box(nullptr, c.style);
        ASSERT_EQ(box.ColorCount(), c.count);
        EXPECT_EQ(box.ColorNames(0).toStdString(), c.first);
        EXPECT_EQ(box.ColorNames(c.count - 1).toStdString(), c.last);
        // A colour that is not in the list gives a negative index, so clDefault may be found only
        // where its flag is set.
        EXPECT_EQ(box.IndexOfColor(clDefault) >= 0, (c.style & TColorBox::cbIncludeDefault) != 0);
    }
}

TEST(ColorBox, AColourTheListLacksBecomesTheCustomEntrysAndANamedOneKeepsItsEntry)
{
    testsupport::QtApp();
    TColorBox box(nullptr, TColorBox::kAllColors | TColorBox::cbCustomColor);
    // The custom entry starts out black, the same colour as the named entry that it pushes to
    // index 1.
    EXPECT_EQ(box.Colors(0), clBlack);
    box.SetSelected(RGB(1, 2, 3));
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.Selected(), RGB(1, 2, 3));
    box.SetSelected(clBlack);  // the named entry, not the custom one
    EXPECT_EQ(box.currentIndex(), 1);
    // IndexOfColor does not answer 0 here, although entry 0 was given this colour two choices
    // earlier.
    EXPECT_EQ(box.IndexOfColor(RGB(1, 2, 3)), -1);
}

TEST(ColorBox, TheCustomEntryTakesTheChoosersColourAndACancelGoesBack)
{
    testsupport::QtApp();
    struct Case {
        std::optional<TColor> answer;
        TColor selected;
        int index;
        int changes;
    };
    // The custom entry shifts navy from 4 to 5. A colour from the chooser stays on entry 0 and
    // runs OnChange once; no answer leads back to entry 5 without running it.
    const Case cases[] = {
        {RGB(10, 20, 30), RGB(10, 20, 30), 0, 1},
        {std::nullopt, clNavy, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changes);
        std::vector<TColor> asked;
        // The chooser is shared by all boxes, so the earlier one is kept and put back. That must
        // happen within the same pass, because the lambda refers to `asked`, which ends with it.
        const ColorChooser before = SetColorChooser([&](TColor initial, QWidget*) {
            asked.push_back(initial);
            return c.answer;
        });
        TColorBox box(nullptr, TColorBox::kAllColors | TColorBox::cbCustomColor);
        box.SetSelected(clNavy);
        int changes = 0;
        box.OnChange = [&](TColorBox*) { ++changes; };
        // Home reaches entry 0, the custom one, and that choice is what calls the chooser.
        QTest::keyClick(&box, Qt::Key_Home);  // the first entry, as the keyboard chooses
        SetColorChooser(before);
        EXPECT_EQ(asked, std::vector<TColor>{clNavy});  // it starts from the colour shown
        EXPECT_EQ(box.currentIndex(), c.index);
        EXPECT_EQ(box.Selected(), c.selected);
        EXPECT_EQ(changes, c.changes);
    }
}
