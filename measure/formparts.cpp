#include "formparts.h"

#include <QLabel>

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
