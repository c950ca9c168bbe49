// The measurement window's hardware choice and status: the search behind
// "Hardware &suchen", which adapts the meters, the recorders' axis ranges and
// the volt divisor to the device found, and the status bar's menu of the USB
// devices present. Both report in the status bar.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class QAction;
class TForm1;

namespace platform {
class DeviceConfirmation;
class QtDeviceConfirmation;
}  // namespace platform

class THardwareChoice {
public:
    // Puts the window's Ctrl confirmation in place for the device layer.
    explicit THardwareChoice(TForm1& form);
    ~THardwareChoice();
    THardwareChoice(const THardwareChoice&) = delete;
    THardwareChoice& operator=(const THardwareChoice&) = delete;

    // The status text after a search that found `type` (the port and USB
    // number as the device layer holds them now).
    static QString FoundText(std::int32_t type);

    // Handlers.
    void HardFindClick();
    void PopupMenu3Popup();
    void MyPopupHandler(QAction* item);

    // The reset, the search, and the settings of the device found.
    void SetupHardware();

private:
    TForm1& form_;
    std::unique_ptr<platform::QtDeviceConfirmation> confirmation_;
    platform::DeviceConfirmation* previousConfirmation_ = nullptr;
};
