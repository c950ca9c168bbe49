// The page control with rows of tabs: every tab inside the control at any
// width, in reading order, above the pages; index, click and keys as in a
// tab widget.
#include "platform/qt/pagecontrol.h"
#include "support/qtapp.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A caption's place here is its page index, from 0 to 11, and the tests rely on it. The umlaut is
// why the captions go through fromUtf8.
const char* const kCaptions[] = {"Ausgang",     "Ausgänge",  "Zahl",     "Warte",      "Uhr Start", "Uhr Stop",
                                 "Neues Blatt", "SignalTon", "Schreibe", "Wiederhole", "Wenn",      "RUN"};

// Each test gets a fresh control with twelve pages, which is not shown until the test calls
// ShowAt. `changes` collects every index that OnChange reports, in order.
class PageControl : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before the pages are added, so the first page becoming current is recorded too:
        // `changes` starts as {0} in every test.
        control.OnChange = [this](int index) { changes.push_back(index); };
        for (const char* caption : kCaptions) {
            auto* page = new QLabel(QString::fromUtf8(caption));
            pages.push_back(page);
            control.addTab(page, QString::fromUtf8(caption));
        }
    }
    // Tall enough for a row of each tab.
    void ShowAt(int width, int height = 400)
    {
        control.resize(width, height);
        control.show();
        // Lets the pending resize and layout events run; positions read before that could still be
        // those of the previous width.
        QCoreApplication::processEvents();
    }
    // The tabs are children of an inner widget, so their own coordinates do not count from the
    // control's corner. mapTo converts them, which makes tabs, pages and the control's rectangle
    // comparable.
    QRect TabRect(int index) const
    {
        QAbstractButton* tab = control.tabButton(index);
        return QRect(tab->mapTo(&control, QPoint(0, 0)), tab->size());
    }
    // The narrowest width at which a row can still hold any one tab with its whole caption.
    int WidestTab() const
    {
        int widest = 0;
        for (int i = 0; i < control.count(); ++i) widest = std::max(widest, control.tabButton(i)->sizeHint().width());
        return widest;
    }

    // Must stay the first member: members are built in this order, and the control is a widget
    // that needs the application to exist.
    QApplication& app = testsupport::QtApp();
    TPageControl control;
    std::vector<QWidget*> pages;
    std::vector<int> changes;
};

}  // namespace

TEST_F(PageControl, TabsStandInRowsInsideTheControlAboveThePagesAtEveryWidth)
{
    // Starts at the narrowest width that can work. Below it, a tab could not both stay inside the
    // control and show its whole caption.
    for (const int width : {WidestTab(), 160, 300, 438, 2000}) {
        SCOPED_TRACE(width);
        ShowAt(width);
        int bottom = 0;
        for (int i = 0; i < control.count(); ++i) {
            const QRect tab = TabRect(i);
            EXPECT_TRUE(control.tabButton(i)->isVisible()) << i;
            EXPECT_TRUE(control.rect().contains(tab)) << i;
            EXPECT_GE(tab.width(), control.tabButton(i)->sizeHint().width()) << i;  // the whole caption
            if (i > 0) {
                // Right of the tab before it in the same row, or in a row below.
                const QRect before = TabRect(i - 1);
                // QRect's right() and bottom() name the last pixel inside, hence the + 1: a tab at
                // left 0 with width 50 has right() 49, and the next may start at 50.
                const bool sameRow = tab.top() == before.top() && tab.left() >= before.right() + 1;
                EXPECT_TRUE(sameRow || tab.top() >= before.bottom() + 1) << i;
            }
            // Ends up as the first free line below the lowest tab, the earliest place where a page
            // may begin.
            bottom = std::max(bottom, tab.bottom() + 1);
        }
        // The page begins below the last row.
        const QWidget* page = control.currentWidget();
        EXPECT_GE(page->mapTo(&control, QPoint(0, 0)).y(), bottom);
        EXPECT_TRUE(page->isVisible());
    }
    // Narrow, the twelve tabs need several rows; wide, one.
    ShowAt(300);
    EXPECT_GT(TabRect(11).top(), TabRect(0).top());
    ShowAt(2000);
    EXPECT_EQ(TabRect(11).top(), TabRect(0).top());
}

TEST_F(PageControl, PagesAreReachedByIndexAsInATabWidget)
{
    EXPECT_EQ(control.count(), 12);
    EXPECT_EQ(control.currentIndex(), 0);  // the first page added is current
    EXPECT_EQ(changes, std::vector<int>{0});
    EXPECT_EQ(control.tabText(1), QString::fromUtf8("Ausgänge"));
    // Twelve pages end at index 11, so 12 is the first index past the end. It and -1 give an empty
    // text or null.
    EXPECT_EQ(control.tabText(12), QString());
    EXPECT_EQ(control.widget(12), nullptr);
    EXPECT_EQ(control.tabButton(-1), nullptr);

    control.setCurrentIndex(11);
    EXPECT_EQ(control.currentWidget(), pages[11]);
    control.setCurrentIndex(11);  // no change, no event
    control.setCurrentIndex(12);
    control.setCurrentIndex(-1);
    // A widget that was never added as a page: making it current must leave the page as it is.
    QLabel stranger;
    control.setCurrentWidget(&stranger);
    EXPECT_EQ(control.currentIndex(), 11);
    control.setCurrentWidget(pages[3]);
    EXPECT_EQ(control.currentIndex(), 3);
    EXPECT_EQ(control.indexOf(pages[3]), 3);
    // The 0 comes from adding the first page. Setting 11 again, the indexes 12 and -1 and the
    // foreign widget leave no trace.
    EXPECT_EQ(changes, (std::vector<int>{0, 11, 3}));
    // The tab of the current page is the one shown pressed.
    for (int i = 0; i < control.count(); ++i) EXPECT_EQ(control.tabButton(i)->isChecked(), i == 3) << i;
}

TEST_F(PageControl, AClickOnATabShowsItsPage)
{
    ShowAt(438);
    // Each index differs from the one before, starting from page 0, so every click here must cause
    // exactly one change.
    for (const int index : {5, 0, 11, 9}) {
        QTest::mouseClick(control.tabButton(index), Qt::LeftButton, {}, control.tabButton(index)->rect().center());
        EXPECT_EQ(control.currentIndex(), index);
        EXPECT_TRUE(pages[std::size_t(index)]->isVisible()) << index;
        EXPECT_TRUE(control.tabButton(index)->isChecked()) << index;
    }
    // Clicking the current tab keeps it.
    QTest::mouseClick(control.tabButton(9), Qt::LeftButton, {}, control.tabButton(9)->rect().center());
    // A checkable button on its own would pop out on a second click; the current tab has to stay
    // pressed.
    EXPECT_TRUE(control.tabButton(9)->isChecked());
    EXPECT_EQ(changes, (std::vector<int>{0, 5, 0, 11, 9}));
}

TEST_F(PageControl, KeysMoveBetweenThePagesAsInATabWidget)
{
    ShowAt(438);
    // The keys go to the widget that holds the tabs, not to a single tab, since that widget takes
    // the focus.
    QWidget* rows = control.tabButton(0)->parentWidget();
    ASSERT_EQ(rows->focusPolicy(), Qt::TabFocus);
    struct Case {
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
    };
    // Arrow keys stop at the first and last page, while Ctrl+Tab goes round: from 11 to 0, and
    // backwards from 0 to 11. Qt reports Shift+Tab as Key_Backtab, so that row names this key
    // together with Shift.
    const Case cases[] = {
        {0, Qt::Key_Right, {}, 1},  {5, Qt::Key_Left, {}, 4},   {11, Qt::Key_Right, {}, 11}, {0, Qt::Key_Left, {}, 0},
        {3, Qt::Key_Tab, Qt::ControlModifier, 4},                 {11, Qt::Key_Tab, Qt::ControlModifier, 0},
        {0, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 11},
    };
    for (const Case& c : cases) {
        control.setCurrentIndex(c.from);
        QTest::keyClick(rows, c.key, c.modifiers);
        EXPECT_EQ(control.currentIndex(), c.to) << c.from << " " << c.key;
    }
}
