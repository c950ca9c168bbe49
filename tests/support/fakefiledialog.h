// A file-open dialog whose user picks `choice`, or cancels when it is empty.
#pragma once

#include "platform/core/filedialog.h"

#include <string>

namespace testsupport {

class FakeFileDialog final : public platform::FileDialog {
public:
    std::string choice;  // empty: the user cancels
    int runs = 0;
    bool Execute() override
    {
        ++runs;
        if (choice.empty()) return false;
        name_ = choice;
        return true;
    }
    std::string FileName() const override { return name_; }

private:
    std::string name_;
};

}  // namespace testsupport
