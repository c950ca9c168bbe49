/*
 * Builds the resource path :/controls/NAME.png from the bare name, which must be Latin-1, and lets
 * Qt decode it, passing a failed load through unconverted.
 */
#include "bitmaps.h"

#include <QString>

namespace controls {

QImage LoadBitmapResource(std::string_view name)
{
    const QString path = QStringLiteral(":/controls/") +
                         QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) +
                         QStringLiteral(".png");
    const QImage image(path);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace controls
