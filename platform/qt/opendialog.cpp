/*
 * Runs a file dialog set up from the Title, Filter and last file name, and stores the chosen path
 * only when the user accepts.
 */
#include "opendialog.h"

#include "platform/qt/qcodepages.h"

#include <QFileDialog>
#include <QStringList>

namespace platform {

QString QtFileFilter(const std::string& filter)
{
    const QStringList parts = FromAnsi(filter).split(QLatin1Char('|'));
    QStringList out;
    // Takes name and pattern in pairs: "Logs|*.log;*.txt|All|*.*" becomes "Logs (*.log *.txt);;All
    // (*.*)". A last name without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' ')) +
                   QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

void SetFileFilter(QFileDialog& dialog, const std::string& filter)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(QtFileFilter(filter));
}

void TOpenDialog::Prepare(QFileDialog& dialog) const
{
    dialog.setWindowTitle(FromAnsi(Title));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    SetFileFilter(dialog, Filter);
    // File names are held as UTF-8, unlike the title and filter, which go through FromAnsi.
    if (!fileName_.empty()) dialog.selectFile(QString::fromStdString(fileName_));
}

bool TOpenDialog::Execute()
{
    QFileDialog dialog(parent_);
    Prepare(dialog);
    // Cancelling leaves the earlier file name in place, to be preselected next time.
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) return false;
    fileName_ = chosen.front().toStdString();
    return true;
}

}  // namespace platform
