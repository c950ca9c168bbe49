// The controls' bitmaps, embedded with the Qt resource system (drawn by
// bitmaps/drawbitmaps.cpp).
#pragma once

#include <QImage>

#include <string_view>

namespace controls {

// The bitmap of that resource name ("TRAD", "AMRNDLED3DUP") as 32-bit RGB;
// a null image when there is none.
QImage LoadBitmapResource(std::string_view name);

}  // namespace controls
