// The class library's open and save dialogs over Qt's file dialog, and the
// one place the windows get their file dialogs from.
#pragma once

#include "platform/core/filedialog.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>

class QFileDialog;
class QWidget;

namespace platform {

// A path as the file dialogs give it (the system's bytes) as text to show,
// and such a text as a path again.
QString PathText(const std::string& path);
std::string PathBytes(const QString& path);

// A filter in the class library's form "Text|*.a;*.b|Text 2|*.c" as Qt's
// "Text (*.a *.b);;Text 2 (*.c)". The dialog shows each text as it stands and
// matches its patterns without regard to case, as Windows does.
QString QtFileFilter(const std::string& filter);

// Sets up `dialog` as `settings` offer it: title, open or save, the filter
// (in Qt's own dialog, since a desktop's native one may append the patterns
// and match by case), default extension, folder and name.
void PrepareFileDialog(QFileDialog& dialog, const FileDialog& settings);

// Qt's file dialog, made anew for each use from the settings it keeps. An
// open dialog takes a name with wildcards ("*.vlx") as a filter of its list
// and stays open, as the class library's does.
class TFileDialog final : public FileDialog {
public:
    // `name` is the object name of the dialog shown.
    TFileDialog(QWidget* parent, const std::string& name);

protected:
    std::optional<std::string> Show() override;

private:
    QWidget* parent_;
    QString name_;
};

// The file dialog `name` of a window: Qt's, or what the test's maker makes.
std::unique_ptr<FileDialog> MakeFileDialog(QWidget* parent, const std::string& name);

}  // namespace platform
