#include "velmora_hardware.h"

#include "measure/controls/DefAmm.h"
#include "measure/controls/DefDiagram.h"
#include "measure/devices/velmhard.h"
#include "measure/velmora.h"
#include "platform/qt/ctrlconfirm.h"
#include "platform/qt/vclapp.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QVariant>

#include <string>

namespace {

// The texts of the hardware choice.
constexpr const char* kSearchingText = "Hardware wird gesucht .....";
constexpr const char* kHygroFoundText = "Hardware: Hygro-Karte USB.";
constexpr const char* kUsbFoundText = "Hardware: VavuvEva USB#";
constexpr const char* kVavuvEvaItem = "VavuvEVA #";
constexpr const char* kHygroItem = "Hygro-Karte USB";
constexpr const char* kUsbChosenText = " VavuvEVA-USB#%1 gewählt.";
constexpr const char* kHygroChosenText = " Hygro-Karte USB gewählt.";
constexpr const char* kNothingChosenText = " Keine Hygro-Karte USB: Simulation";

// The serial interfaces' texts: "Hardware: " + name + " an Com " + n + ".";
// the C-Control's has no blank before the number.
struct SerialText {
    std::int32_t type;
    const char* prefix;
};
constexpr SerialText kSerialTexts[] = {
    {hwVavuvEva, "Hardware: VavuvEva an Com "}, {hwSios, "Hardware: SIOS an Com "},
    {hwZelle, "Hardware: Zelle/DL410 an Com "}, {hwRsBox, "Hardware: RSBOX an Com "},
    {hwCamface, "Hardware: Camface an Com "},   {hwCControl, "Hardware: C-Control an Com"},
    {hwMbad210, "Hardware: MBAD210 an Com "},
};

// The volt range of a device: the meters' scale and maximum (on the meters
// it names), the recorders' axis maxima and the divisor.
struct VoltRange {
    const char* scale;
    std::int32_t max;
    int meters;  // A, B, ... : how many take the scale
    double axisMax;
    double countsPerVolt;
};
constexpr VoltRange kDefaultRange{"0;1;2;3;4;5", 255, 4, 5.0, 51.0};
constexpr VoltRange kZelleRange{"0;0,5;1;1,5;2;2,5", 255, 4, 2.5, 102.0};
constexpr VoltRange kMbad210Range{"0;2;4;6;8;10", 1024, 2, 10.0, 102.3};

}  // namespace

THardwareChoice::THardwareChoice(TForm1& form)
    : form_(form), confirmation_(std::make_unique<platform::QtDeviceConfirmation>())
{
    previousConfirmation_ = platform::SetProcessConfirmation(confirmation_.get());
    // The device layer is made with the window: libusb8ioadd.so is bound at start-up.
    velmhard::Hardware();
}

THardwareChoice::~THardwareChoice()
{
    if (&platform::ProcessConfirmation() == confirmation_.get())
        platform::SetProcessConfirmation(previousConfirmation_);
}

QString THardwareChoice::FoundText(std::int32_t type)
{
    velmhard::VelmHard& hard = velmhard::Hardware();
    if (type == hwVavuvEvaUsb) return QString::fromUtf8(kUsbFoundText) + QString::fromStdString(hard.UsbDeviceNumberText());
    if (type == hwHygroUsb) return QString::fromUtf8(kHygroFoundText);
    for (const auto& t : kSerialTexts)
        if (t.type == type) return QString::fromUtf8(t.prefix) + QString::number(hard.GetSerialPortNumber()) + ".";
    return QString::fromUtf8(TForm1::kNoHardwareText);
}

void THardwareChoice::HardFindClick()
{
    form_.SetSimpleText(QString::fromUtf8(kSearchingText));
    // The search holds the main thread: show the text before it starts.
    form_.StatusText->repaint();
    SetupHardware();
    // The switches' pattern goes to the device now chosen.
    form_.RxSwitch1Off();
}

void THardwareChoice::SetupHardware()
{
    TDefAnal* const meters[4] = {form_.Anal1, form_.Anal2, form_.Anal3, form_.Anal4};
    // The recorders' diagrams, once they exist; the one place their ranges follow the device.
    const auto apply = [&](const VoltRange& range, bool withMax) {
        for (int i = 0; i < range.meters; ++i) {
            meters[i]->SetScale(range.scale);
            if (withMax) meters[i]->SetMax(range.max);
        }
        if (form_.YTDiagram) form_.YTDiagram->SetYmax(range.axisMax);
        if (form_.xydiagram) {
            form_.xydiagram->SetYmax(range.axisMax);
            form_.xydiagram->SetXmax(range.axisMax);
        }
        CountsPerVolt = range.countsPerVolt;
    };
    apply(kDefaultRange, true);

    const std::int32_t found = velmhard::Hardware().SearchHardware();
    if (found == hwZelle) apply(kZelleRange, false);  // the maxima stay 255
    else if (found == hwMbad210) apply(kMbad210Range, true);
    form_.SetSimpleText(FoundText(found));
}

void THardwareChoice::PopupMenu3Popup()
{
    QMenu* menu = form_.PopupMenu3;
    menu->clear();  // the items of the last opening are freed
    velmhard::VelmHard& hard = velmhard::Hardware();
    const auto add = [&](const QString& caption) {
        QAction* item = menu->addAction(caption);
        QObject::connect(item, &QAction::triggered, menu,
                         [this, item] { platform::Guarded([this, item] { MyPopupHandler(item); }); });
        return item;
    };
    for (std::int32_t d = 0; d <= 100; ++d)
        if (hard.UsbDevicePresent(d)) add(QString::fromUtf8(kVavuvEvaItem) + QString::number(d))->setData(d);
    const std::int32_t inUse = hard.GetHardwareType();
    if (hard.HygroCardPresent()) add(QString::fromUtf8(kHygroItem));
    // The check repeats the start-up of the device in use; when that fails the
    // readings are simulated, and the status must not name the device any more.
    if (inUse != hwNone && hard.GetHardwareType() == hwNone) form_.NoHardClick();
}

void THardwareChoice::MyPopupHandler(QAction* item)
{
    velmhard::VelmHard& hard = velmhard::Hardware();
    // A VavuvEVA item carries its device number; the card's item carries none.
    const QVariant number = item->data();
    if (number.isValid()) {
        const std::int32_t d = number.toInt();
        if (hard.SelectUsbDevice(d)) {
            form_.SetSimpleText(QString::fromUtf8(kUsbChosenText).arg(d));
            return;
        }
    }
    if (hard.SelectHygroCard()) {
        form_.SetSimpleText(QString::fromUtf8(kHygroChosenText));
        return;
    }
    // Only when the layer is in simulation: a device still in use keeps its text.
    if (hard.GetHardwareType() == hwNone) form_.SetSimpleText(QString::fromUtf8(kNothingChosenText));
}
