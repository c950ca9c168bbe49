#pragma once

#include <QSlider>

class QKeyEvent;

// A track bar: a slider whose Position is its value, with a Tag free for
// the program's use. Setting Position fires OnChange only on a change.
class TTrackBar : public QSlider {
public:
    using QSlider::QSlider;
    int Position() const { return value(); }
    void SetPosition(int position) { setValue(position); }
    int Tag = 0;

protected:
    // Standing, it moves the thumb on Left as on Up and on Right as on Down.
    void keyPressEvent(QKeyEvent* event) override;
};
