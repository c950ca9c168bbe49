// The device confirmation of the window programs: the live Ctrl state from
// the window system and the application's message box (which tests answer).
#pragma once

#include "platform/core/confirmation.h"

namespace platform {

class QtDeviceConfirmation final : public DeviceConfirmation {
public:
    bool CtrlHeld() override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;
};

}  // namespace platform
