#include "formparts.h"

#include "measure/controls/DefDiagram.h"
#include "platform/qt/canvas.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

QFrame* Panel(QWidget* parent, const char* name, int x, int y, int w, int h, QFrame::Shadow bevel)
{
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFrameStyle(QFrame::Panel | bevel);
    p->setLineWidth(1);
    p->setGeometry(x, y, w, h);
    return p;
}

QLabel* Label(QWidget* parent, const char* name, const char* text, int x, int y)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    l->move(x, y);
    l->adjustSize();
    return l;
}

int SideBySide(int x, std::initializer_list<QWidget*> controls, int gap)
{
    int right = x;
    for (QWidget* control : controls) {
        control->setGeometry(x, control->y(), control->minimumSizeHint().width(), control->height());
        right = x + control->width();
        x = right + gap;
    }
    return right;
}

QSplitter* RecorderSplitter(QWidget* page, const char* name, QWidget* diagram, QWidget* bar)
{
    auto* splitter = new QSplitter(Qt::Vertical, page);
    splitter->setObjectName(name);
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(3);
    splitter->addWidget(diagram);
    splitter->addWidget(bar);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    return splitter;
}

void RecorderDiagram::SetColorLine(platform::TColor color) { diagram_.SetColorLine(color); }
void RecorderDiagram::DrawLine(double x1, double y1, double x2, double y2) { diagram_.DrawLine(x1, y1, x2, y2); }
void RecorderDiagram::DrawPoint(double x, double y) { diagram_.DrawPoint(x, y); }
void RecorderDiagram::SetXorPen(bool on) { diagram_.GetCanvas().Pen().Mode = on ? platform::pmXor : platform::pmCopy; }
