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
    const auto& meters = form_.Meters;
    // The recorders' diagrams, once they exist; the one place their ranges follow the device.
    const auto apply = [&](const velmhard::DeviceFacts& facts) {
        for (int i = 0; i < 4; ++i) {
            const velmhard::InputPairFacts& pair = facts.PairOf(i + 1);
            meters[i]->SetScale(pair.scale);
            meters[i]->SetMax(pair.max);
        }
        // After a search the axes take the range of inputs A and B.
        if (form_.YTDiagram) form_.YTDiagram->SetYmax(facts.ab.volts);
        if (form_.xydiagram) {
            form_.xydiagram->SetYmax(facts.ab.volts);
            form_.xydiagram->SetXmax(facts.ab.volts);
        }
        CountsPerVolt = facts.countsPerVolt;
    };
    apply(velmhard::FactsOf(hwNone));

    const std::int32_t found = velmhard::Hardware().SearchHardware();
    // A setter given the value it holds does nothing: a device with the
    // defaults changes nothing here.
    apply(velmhard::FactsOf(found));
    form_.SetSimpleText(FoundText(found));
}

void THardwareChoice::PopupMenu3Popup()
{
    QMenu* menu = form_.PopupMenu3;
    menu->clear();  // the items of the last opening are freed
    velmhard::VelmHard& hard = velmhard::Hardware();
    const auto add = [&](const QString& caption) {
        QAction* item = menu->addAction(caption);
        platform::Connect(item, &QAction::triggered, menu, [this, item] { MyPopupHandler(item); });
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
