/*
 * Keeps one process-wide pointer that is never null: the default object answers false to
 * everything, and the setter reports it as nullptr, so its result can be passed back later to
 * restore it.
 */
#include "confirmation.h"

namespace platform {

namespace {
class NoCtrl final : public DeviceConfirmation {
public:
    bool CtrlHeld() override { return false; }
    bool AskYesNo(const std::string&, const std::string&) override { return false; }
};
NoCtrl noCtrl;
DeviceConfirmation* current = &noCtrl;
}  // namespace

DeviceConfirmation& ProcessConfirmation() { return *current; }

DeviceConfirmation* SetProcessConfirmation(DeviceConfirmation* confirmation)
{
    DeviceConfirmation* before = current == &noCtrl ? nullptr : current;
    current = confirmation ? confirmation : &noCtrl;
    return before;
}

}  // namespace platform
