// Text that reaches a control from outside the keyboard: pastes.
#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QWidget>

namespace testsupport {

// The clipboard as the desktop hands it over while no program owns it:
// data without a single format.
inline void ClipboardWithoutOwner() { QGuiApplication::clipboard()->setMimeData(new QMimeData); }

// Both paste keys: Ctrl+V, then Shift+Insert.
inline void PasteKeys(QWidget* box)
{
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
}

}  // namespace testsupport
