// The multi-line text box of both programs' windows. A paste with nothing on
// the clipboard does nothing: when no program owns the clipboard the desktop
// hands over data without a single format, on which Qt's own paste crashes.
#pragma once

#include <QPlainTextEdit>

namespace platform {

class TextBox : public QPlainTextEdit {
public:
    explicit TextBox(QWidget* parent = nullptr);

protected:
    // False for missing data or data without a format; otherwise as Qt decides.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    // Missing data or data without a format inserts nothing.
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace platform
