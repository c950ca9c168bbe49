// What the programs need of a file dialog, without Qt: what it offers, kept
// from one use to the next, and the user's choice. The windows get their
// dialogs from MakeFileDialog (platform/qt/opendialog.h); a test puts a maker
// of its own in place, so that the logic and the windows run without a user.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class FileDialog {
public:
    virtual ~FileDialog() = default;

    // What the dialog offers; each setting stays from one use to the next.
    bool Save = false;       // a save dialog takes any name; an open dialog only an existing file
    std::string Title;       // Windows-1252; empty: the platform's own
    std::string Filter;      // the class library's form "Text|*.a;*.b|Text 2|*.c", Windows-1252
    std::string DefaultExt;  // given to a name typed without an extension
    std::string InitialDir;  // the folder it opens in unless FileName names one; empty: the platform's choice

    // Shows the dialog; true when the user chose a file, false on cancel.
    bool Execute()
    {
        std::optional<std::string> chosen = Show();
        if (!chosen) return false;
        fileName_ = std::move(*chosen);
        return true;
    }
    // The name the dialog offers and, after a choice, the file chosen (a
    // Linux path, UTF-8); kept over a cancel, empty at first.
    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string name) { fileName_ = std::move(name); }

protected:
    // Shows the dialog as it is set; the path chosen, or nothing on cancel.
    virtual std::optional<std::string> Show() = 0;

private:
    std::string fileName_;
};

// Makes the dialog that a window asks for by its name (such as "OpenDialog1").
using FileDialogMaker = std::function<std::unique_ptr<FileDialog>(const std::string& name)>;
// Puts a test's maker in place for every dialog made from then on; an empty
// one gives the platform's dialogs back. Returns the maker in place before.
FileDialogMaker SetFileDialogMaker(FileDialogMaker maker);
// The test's maker in place; empty while the windows make the platform's dialogs.
const FileDialogMaker& FileDialogMakerInPlace();

}  // namespace platform
