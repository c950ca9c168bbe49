// Text that reaches a control from outside the keyboard: pastes, and drags
// sent as the window system sends them, since QTest has no drag helper.
#pragma once

#include <QClipboard>
#include <QDropEvent>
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

// Enters `control` with `data`, moves over it and drops there, at its centre.
// The move comes accepted when the enter was, as the window system sends it.
// True when the drop was taken.
inline bool DragAndDrop(QWidget* control, const QMimeData& data)
{
    const QPoint at = control->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    move.accept();
    QCoreApplication::sendEvent(control, &move);
    if (!move.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &drop);
    return drop.isAccepted();
}

}  // namespace testsupport
