#pragma once

#include <QSlider>

// A track bar: a slider whose Position is its value, with a Tag free for
// the program's use. Setting Position fires OnChange only on a change.
class TTrackBar : public QSlider {
public:
    using QSlider::QSlider;
    int Position() const { return value(); }
    void SetPosition(int position) { setValue(position); }
    int Tag = 0;
};
