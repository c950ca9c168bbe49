#include "opendialog.h"

#include "platform/qt/qcodepages.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace platform {

namespace {

bool HoldsWildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// Qt's open dialog takes a name with wildcards for a file that is missing; the
// class library's open dialog filters its list by such a name and stays open,
// and so does this one, by Enter and by its open button alike.
class PatternFileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // Once the dialog is set up as an open dialog, since that makes its button.
    void FilterByTypedPatterns()
    {
        name_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            open_ = buttons->button(QDialogButtonBox::Open);
        if (!name_ || !open_) return;
        open_->installEventFilter(this);
        KeepOpenButton();
    }

    void accept() override
    {
        // A Linux file's name may hold a wildcard; such a file opens.
        if (!open_ || !HoldsWildcard(name_->text()) || QFileInfo::exists(selectedFiles().value(0))) {
            QFileDialog::accept();
            return;
        }
        // Several patterns are parted as in a filter. The type chosen stays in
        // its box; choosing a type filters by it again.
        if (auto* model = findChild<QFileSystemModel*>())
            model->setNameFilters(name_->text().split(QLatin1Char(';'), Qt::SkipEmptyParts));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == open_ && event->type() == QEvent::EnabledChange) KeepOpenButton();
        return QFileDialog::eventFilter(watched, event);
    }

private:
    // Qt disables its button for a name that no file has.
    void KeepOpenButton()
    {
        if (!open_->isEnabled() && HoldsWildcard(name_->text())) open_->setEnabled(true);
    }

    QLineEdit* name_ = nullptr;
    QPushButton* open_ = nullptr;
};

}  // namespace

QString PathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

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
    PatternFileDialog dialog(parent_);
    dialog.setObjectName(name_);
    PrepareFileDialog(dialog, *this);
    if (!Save) dialog.FilterByTypedPatterns();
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
