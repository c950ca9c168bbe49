// The clipboard as the window programs use it: a picture of a window's
// client area, and texts kept byte for byte (TABs and CR LF included).
#pragma once

#include <QImage>

#include <string>
#include <string_view>

class QWidget;

namespace platform {

// The client area of `form` with every visible control painted on it, in
// the form's size (what the class library's form image gives).
QImage FormImage(QWidget* form);
void ClipboardSetImage(const QImage& image);
// Windows-1252 text; line ends and TABs stay as they are.
void ClipboardSetText(std::string_view text);
// The clipboard's text as Windows-1252, for tests and pastes.
std::string ClipboardText();

}  // namespace platform
