// The end of the run once a window has closed: no window shown later keeps
// the run going, and only the closed window and what it owns lose their input.
#include "platform/qt/windowclose.h"
#include "support/qtapp.h"
#include "support/runend.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TEST(WindowClose, NoWindowShownAfterTheCloseKeepsTheRunGoing)
{
    testsupport::QtApp();
    QWidget closed;
    closed.show();
    // Not the closed window's own: the window of another part of the program.
    QWidget later;
    EXPECT_TRUE(testsupport::RunEnds([&] {
        closed.close();
        platform::EndRunAfterClose(&closed);
        later.show();
    }));
    EXPECT_FALSE(later.isVisible());
}

TEST(WindowClose, OnlyTheClosedWindowAndWhatItOwnsLoseTheirInput)
{
    testsupport::QtApp();
    QWidget closed;
    auto* button = new QPushButton("Eins", &closed);
    auto* edit = new QLineEdit(&closed);
    // A dialog of the window is a window of its own, and still the window's.
    auto* dialog = new QDialog(&closed);
    auto* dialogButton = new QPushButton("Zwei", dialog);
    QWidget other;
    auto* otherButton = new QPushButton("Drei", &other);
    auto* otherEdit = new QLineEdit(&other);
    closed.show();
    dialog->show();
    other.show();
    closed.close();
    platform::EndRunAfterClose(&closed);

    struct Case {
        QPushButton* button;
        QLineEdit* edit;
        bool takesInput;
    };
    const Case cases[] = {
        {button, edit, false},
        {dialogButton, nullptr, false},
        {otherButton, otherEdit, true},
    };
    for (const Case& c : cases) {
        int clicks = 0;
        QObject::connect(c.button, &QPushButton::clicked, [&] { ++clicks; });
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(clicks, c.takesInput ? 1 : 0) << c.button->text().toStdString();
        if (!c.edit) continue;
        QTest::keyClick(c.edit, Qt::Key_A);
        EXPECT_EQ(c.edit->text().toStdString(), c.takesInput ? "a" : "") << c.button->text().toStdString();
    }
}
