// The picture on the "Start" page: how the kit wires the USB-to-serial chip
// to the ATtiny85.
#pragma once

#include <QImage>

namespace kit {

inline constexpr int kStartPictureWidth = 414;
inline constexpr int kStartPictureHeight = 317;

QImage DrawStartPicture();

}  // namespace kit
