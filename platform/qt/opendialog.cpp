#include "opendialog.h"

#include "platform/qt/canvas.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace platform {

QString QtFileFilter(const std::string& filter)
{
    const QStringList parts = FromAnsi(filter).split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            for (const QString& variant : {p.toLower(), p.toUpper()})
                if (!patterns.contains(variant)) patterns << variant;
        }
        out << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

bool TOpenDialog::Execute()
{
    const QString last = QString::fromStdString(fileName_);
    const QString chosen = QFileDialog::getOpenFileName(parent_, FromAnsi(Title), last, QtFileFilter(Filter));
    if (chosen.isEmpty()) return false;
    fileName_ = chosen.toStdString();
    return true;
}

}  // namespace platform
