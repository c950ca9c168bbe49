// Small builders for the controls that the measurement window's pages place
// by hand, at the positions and sizes the form declares, and the diagram
// control as the recorders' logic draws on it.
#pragma once

#include "measure/logic/recorders.h"

#include <QFrame>

#include <initializer_list>

class QLabel;
class QSplitter;
class QWidget;
class TDefDiagram;

// A beveled panel at x, y of w x h.
QFrame* Panel(QWidget* parent, const char* name, int x, int y, int w, int h,
              QFrame::Shadow bevel = QFrame::Raised);
// A label sized to its text (UTF-8) at x, y.
QLabel* Label(QWidget* parent, const char* name, const char* text, int x, int y);
// Moves `controls` side by side from column x on, `gap` pixels apart, each
// as wide as its text needs (a combo box: its widest item, so that every
// choice reads whole); their rows and heights stay. Returns the column after
// the last one.
int SideBySide(int x, std::initializer_list<QWidget*> controls, int gap = 4);
// A recorder page's vertical splitter filling `page`: the diagram above takes
// the page's growth, the bar of controls below keeps its height.
QSplitter* RecorderSplitter(QWidget* page, const char* name, QWidget* diagram, QWidget* bar);

// A diagram control as the recorders' logic draws on it.
class RecorderDiagram final : public recorders::Diagram {
public:
    explicit RecorderDiagram(TDefDiagram& diagram) : diagram_(diagram) {}
    void SetColorLine(platform::TColor color) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawPoint(double x, double y) override;
    void SetXorPen(bool on) override;

private:
    TDefDiagram& diagram_;
};
