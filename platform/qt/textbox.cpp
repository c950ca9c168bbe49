/*
 * Both overrides put the same test in front of QPlainTextEdit's versions, so Qt's code runs only
 * for data with at least one format.
 */
#include "textbox.h"

#include <QMimeData>

namespace platform {

namespace {

// The null test comes first because formats() needs an object.
bool HoldsData(const QMimeData* source) { return source && !source->formats().isEmpty(); }

}  // namespace

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {}

bool TextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return HoldsData(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void TextBox::insertFromMimeData(const QMimeData* source)
{
    if (HoldsData(source)) QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace platform
