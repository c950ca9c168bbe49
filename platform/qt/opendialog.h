// The class library's open dialog over Qt's file dialog.
#pragma once

#include "platform/core/filedialog.h"

#include <QString>

#include <string>
#include <utility>

class QFileDialog;
class QWidget;

namespace platform {

// A filter in the class library's form "Text|*.a;*.b|Text 2|*.c" as Qt's
// "Text (*.a *.b);;Text 2 (*.c)". The dialog shows each text as it stands and
// matches its patterns without regard to case, as Windows does.
QString QtFileFilter(const std::string& filter);
// Gives `dialog` that filter, shown and matched that way: Qt's own dialog,
// since a desktop's native one may append the patterns and match by case.
void SetFileFilter(QFileDialog& dialog, const std::string& filter);

class TOpenDialog : public FileDialog {
public:
    explicit TOpenDialog(QWidget* parent = nullptr) : parent_(parent) {}

    std::string Title;   // Windows-1252
    std::string Filter;  // the class library's form, Windows-1252

    bool Execute() override;
    std::string FileName() const override { return fileName_; }
    void SetFileName(std::string path) { fileName_ = std::move(path); }

    // Sets up `dialog` as Execute shows it: title, filter, the folder and the
    // name of the file chosen last.
    void Prepare(QFileDialog& dialog) const;

private:
    QWidget* parent_;
    std::string fileName_;
};

}  // namespace platform
