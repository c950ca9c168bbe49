// What the logic needs of a file-open dialog, so that it runs without Qt and
// tests can fake the user's choice.
#pragma once

#include <string>

namespace platform {

class FileDialog {
public:
    virtual ~FileDialog() = default;
    // Shows the dialog; true when the user chose a file, false on cancel.
    virtual bool Execute() = 0;
    // The file chosen last (a Linux path, UTF-8); kept over a cancel, empty
    // before the first choice.
    virtual std::string FileName() const = 0;
};

}  // namespace platform
