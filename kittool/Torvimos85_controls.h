// The window's control builders, shared by the files of its pages: each
// control gets its name and its place on its panel.
#pragma once

#include "platform/qt/textbox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QString>

namespace kit {

inline QPushButton* Button(QWidget* parent, const char* name, const char* caption, QRect geometry)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    return b;
}

// An edit box with the text " ", as the status boxes start.
inline QLineEdit* StatusBox(QWidget* parent, const char* name, QRect geometry)
{
    auto* e = new QLineEdit(" ", parent);
    e->setObjectName(name);
    e->setGeometry(geometry);
    return e;
}

inline QCheckBox* CheckBox(QWidget* parent, const char* name, const char* caption, QRect geometry)
{
    auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(name);
    c->setGeometry(geometry);
    return c;
}

inline QLabel* Label(QWidget* parent, const char* name, const char* caption, QPoint at)
{
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setObjectName(name);
    l->move(at);
    l->adjustSize();
    return l;
}

inline QPlainTextEdit* Memo(QWidget* parent, const char* name, QRect geometry, bool readOnly)
{
    auto* m = new platform::TextBox(parent);
    m->setObjectName(name);
    m->setGeometry(geometry);
    m->setReadOnly(readOnly);
    return m;
}

}  // namespace kit
