#include "opendialog.h"

#include "platform/qt/qcodepages.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

namespace platform {

QString PathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString QtFileFilter(const std::string& filter)
{
    const QStringList parts = FromAnsi(filter).split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' ')) +
                   QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

void PrepareFileDialog(QFileDialog& dialog, const FileDialog& settings)
{
    if (!settings.Title.empty()) dialog.setWindowTitle(FromAnsi(settings.Title));
    dialog.setAcceptMode(settings.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(settings.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(QtFileFilter(settings.Filter));
    if (!settings.DefaultExt.empty()) dialog.setDefaultSuffix(FromAnsi(settings.DefaultExt));
    if (!settings.InitialDir.empty()) dialog.setDirectory(PathText(settings.InitialDir));
    if (!settings.FileName().empty()) dialog.selectFile(PathText(settings.FileName()));
}

TFileDialog::TFileDialog(QWidget* parent, const std::string& name)
    : parent_(parent), name_(QString::fromStdString(name))
{
}

std::optional<std::string> TFileDialog::Show()
{
    QFileDialog dialog(parent_);
    dialog.setObjectName(name_);
    PrepareFileDialog(dialog, *this);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
    return PathBytes(chosen.front());
}

std::unique_ptr<FileDialog> MakeFileDialog(QWidget* parent, const std::string& name)
{
    if (const FileDialogMaker& maker = FileDialogMakerInPlace()) return maker(name);
    return std::make_unique<TFileDialog>(parent, name);
}

}  // namespace platform
