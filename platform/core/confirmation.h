// The question before a device found is taken: with the Ctrl key held at the
// moment of the check, a Yes/No message box asks; without it the device is
// taken at once. The window puts its implementation in place; without one,
// Ctrl is never held.
#pragma once

#include <string>

namespace platform {

class DeviceConfirmation {
public:
    virtual ~DeviceConfirmation() = default;
    // The Ctrl key's state now, not at the last key event.
    virtual bool CtrlHeld() = 0;
    // Text and caption in Windows-1252; true for Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
};

// The process-wide confirmation: one that never sees Ctrl unless another was
// installed.
DeviceConfirmation& ProcessConfirmation();
// Installs `confirmation` (not owned); nullptr restores the default. Returns
// the one installed before.
DeviceConfirmation* SetProcessConfirmation(DeviceConfirmation* confirmation);

}  // namespace platform
