/*
 * Converts Windows-1252 bytes to Qt strings one character per byte, and back by way of UTF-8.
 */
#include "qcodepages.h"

#include "platform/core/codepages.h"

#include <QByteArray>

namespace platform {

QString FromAnsi(std::string_view text)
{
    // Left uninitialized because the loop below writes all text.size() characters.
    QString s(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* out = s.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(text[i]))));
    return s;
}

std::string ToAnsi(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace platform
