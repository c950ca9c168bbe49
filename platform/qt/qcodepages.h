// Windows-1252 bytes, the programs' text, as Qt strings and back: the one
// place where a window turns the model's text into what it shows. The
// conversions themselves belong to the code pages (platform/core/codepages.h).
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace platform {

// Windows-1252 bytes as a QString, for display.
QString FromAnsi(std::string_view text);
// A QString as Windows-1252 bytes; characters the code page lacks become '?'.
std::string ToAnsi(const QString& text);

}  // namespace platform
