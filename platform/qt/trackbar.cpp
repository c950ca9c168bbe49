#include "trackbar.h"

#include <QKeyEvent>

void TTrackBar::keyPressEvent(QKeyEvent* event)
{
    // The class library's track bar takes Left for Up and Right for Down
    // whichever way it stands; a slider ties Left and Right to the direction
    // its positions are drawn in, which for a standing one is no arrow's.
    const int key = event->key();
    if (orientation() == Qt::Vertical && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        QKeyEvent upOrDown(event->type(), key == Qt::Key_Left ? Qt::Key_Up : Qt::Key_Down, event->modifiers(),
                           event->text(), event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QSlider::keyPressEvent(&upOrDown);
        event->setAccepted(upOrDown.isAccepted());
        return;
    }
    QSlider::keyPressEvent(event);
}
