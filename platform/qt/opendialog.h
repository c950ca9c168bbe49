// The class library's open dialog over Qt's file dialog.
#pragma once

#include "platform/core/filedialog.h"

#include <QString>

#include <string>
#include <utility>

class QWidget;

namespace platform {

// A filter in the class library's form "Text|*.a;*.b|Text 2|*.c" as Qt's
// "Text (*.a *.b);;Text 2 (*.c)"; every pattern also in upper and lower case,
// since Windows matches names without regard to case.
QString QtFileFilter(const std::string& filter);

class TOpenDialog : public FileDialog {
public:
    explicit TOpenDialog(QWidget* parent = nullptr) : parent_(parent) {}

    std::string Title;   // Windows-1252
    std::string Filter;  // the class library's form, Windows-1252

    bool Execute() override;
    std::string FileName() const override { return fileName_; }
    void SetFileName(std::string path) { fileName_ = std::move(path); }

private:
    QWidget* parent_;
    std::string fileName_;
};

}  // namespace platform
