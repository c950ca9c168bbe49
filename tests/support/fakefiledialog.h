// A file dialog whose user picks `choice`, or cancels when it is empty; and
// FakeFileDialogs, which makes every file dialog of the windows such a fake.
#pragma once

#include "platform/core/filedialog.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace testsupport {

class FakeFileDialog final : public platform::FileDialog {
public:
    std::string choice;  // empty: the user cancels
    int runs = 0;
    // Sees the dialog as it is shown, before the user answers.
    std::function<void(const FakeFileDialog& shown)> onShow;

protected:
    std::optional<std::string> Show() override
    {
        ++runs;
        if (onShow) onShow(*this);
        if (choice.empty()) return std::nullopt;
        return choice;
    }
};

// While it lives, the windows made get fakes for their file dialogs.
class FakeFileDialogs {
public:
    FakeFileDialogs()
        : before_(platform::SetFileDialogMaker(
              [this](const std::string& name) -> std::unique_ptr<platform::FileDialog> {
                  auto fake = std::make_unique<FakeFileDialog>();
                  made_[name] = fake.get();
                  return fake;
              }))
    {
    }
    ~FakeFileDialogs() { platform::SetFileDialogMaker(std::move(before_)); }
    FakeFileDialogs(const FakeFileDialogs&) = delete;
    FakeFileDialogs& operator=(const FakeFileDialogs&) = delete;

    // The fake made last for the dialog `name`; it lives as long as its window.
    FakeFileDialog& Of(const std::string& name) { return *made_.at(name); }

private:
    std::map<std::string, FakeFileDialog*> made_;
    platform::FileDialogMaker before_;
};

}  // namespace testsupport
