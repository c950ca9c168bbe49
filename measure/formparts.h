// Small builders for the controls that the measurement window's pages place
// by hand, at the positions and sizes the form declares.
#pragma once

#include <QFrame>

#include <initializer_list>

class QLabel;
class QSplitter;
class QWidget;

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
