#include "colorbox.h"

#include "platform/qt/canvas.h"

#include <QColorDialog>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <utility>

using namespace platform;

namespace {

struct NamedColor {
    TColor color;
    const char* name;  // without the "cl" that the full names carry
};

constexpr NamedColor kStandard[] = {
    {clBlack, "Black"}, {clMaroon, "Maroon"}, {clGreen, "Green"},   {clOlive, "Olive"},
    {clNavy, "Navy"},   {clPurple, "Purple"}, {clTeal, "Teal"},     {clGray, "Gray"},
    {clSilver, "Silver"}, {clRed, "Red"},     {clLime, "Lime"},     {clYellow, "Yellow"},
    {clBlue, "Blue"},   {clFuchsia, "Fuchsia"}, {clAqua, "Aqua"},   {clWhite, "White"},
};

constexpr NamedColor kExtended[] = {
    {clMoneyGreen, "MoneyGreen"}, {clSkyBlue, "SkyBlue"}, {clCream, "Cream"}, {clMedGray, "MedGray"},
};

constexpr NamedColor kSystem[] = {
    {clScrollBar, "ScrollBar"},
    {clBackground, "Background"},
    {clActiveCaption, "ActiveCaption"},
    {clInactiveCaption, "InactiveCaption"},
    {clMenu, "Menu"},
    {clWindow, "Window"},
    {clWindowFrame, "WindowFrame"},
    {clMenuText, "MenuText"},
    {clWindowText, "WindowText"},
    {clCaptionText, "CaptionText"},
    {clActiveBorder, "ActiveBorder"},
    {clInactiveBorder, "InactiveBorder"},
    {clAppWorkSpace, "AppWorkSpace"},
    {clHighlight, "Highlight"},
    {clHighlightText, "HighlightText"},
    {clBtnFace, "BtnFace"},
    {clBtnShadow, "BtnShadow"},
    {clGrayText, "GrayText"},
    {clBtnText, "BtnText"},
    {clInactiveCaptionText, "InactiveCaptionText"},
    {clBtnHighlight, "BtnHighlight"},
    {cl3DDkShadow, "3DDkShadow"},
    {cl3DLight, "3DLight"},
    {clInfoText, "InfoText"},
    {clInfoBk, "InfoBk"},
};

constexpr const char* kCustomCaption = "Benutzerdefiniert...";
constexpr int kCustomIndex = 0;

ColorChooser& Chooser()
{
    static ColorChooser chooser;
    return chooser;
}

std::optional<TColor> AskTheDesktop(TColor initial, QWidget* parent)
{
    const QColor color = QColorDialog::getColor(QColor::fromRgb(ToQRgb(initial)), parent);
    if (!color.isValid()) return std::nullopt;
    return FromQColor(color);
}

// A swatch framed in black, as the list draws it beside each name; the
// entry for no colour shows an empty frame.
QIcon Swatch(TColor color, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(color == clNone ? Qt::white : QColor::fromRgb(ToQRgb(color)));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // With a one pixel pen drawRect reaches one pixel past the size it is given, so 15 by 9 frames
    // the 16 by 10 pixmap; the full size would lose the right and bottom edges.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(pixmap);
}

}  // namespace

namespace platform {

ColorChooser SetColorChooser(ColorChooser chooser) { return std::exchange(Chooser(), std::move(chooser)); }

}  // namespace platform

TColorBox::TColorBox(QWidget* parent, int style) : QComboBox(parent), custom_(style & cbCustomColor)
{
    const QSize swatch(16, 10);
    setIconSize(swatch);
    if (custom_) addItem(Swatch(clBlack, swatch), QString::fromUtf8(kCustomCaption), QVariant(int(clBlack)));
    auto add = [&](const NamedColor& c) {
        const QString name = QString::fromLatin1(c.name);
        addItem(Swatch(c.color, swatch), style & cbPrettyNames ? name : "cl" + name, QVariant(int(c.color)));
    };
    if (style & cbStandardColors)
        for (const auto& c : kStandard) add(c);
    if (style & cbExtendedColors)
        for (const auto& c : kExtended) add(c);
    if (style & cbSystemColors)
        for (const auto& c : kSystem) add(c);
    if (style & cbIncludeNone) add({clNone, "None"});
    if (style & cbIncludeDefault) add({clDefault, "Default"});
    setMaxVisibleItems(16);
    connect(this, &QComboBox::activated, this, [this](int index) { Chosen(index); });
}

TColor TColorBox::Colors(int index) const { return itemData(index).toInt(); }

TColor TColorBox::Selected() const { return currentIndex() < 0 ? clBlack : Colors(currentIndex()); }

int TColorBox::IndexOfColor(TColor color) const
{
    // The custom entry stands for whatever was chosen there, not for a name.
    for (int i = custom_ ? kCustomIndex + 1 : 0; i < count(); ++i)
        if (Colors(i) == color) return i;
    return -1;
}

void TColorBox::SetSelected(TColor color)
{
    int index = IndexOfColor(color);
    if (index < 0 && custom_) {
        SetCustomColor(color);
        index = kCustomIndex;
    }
    setCurrentIndex(index);
}

void TColorBox::SetCustomColor(TColor color)
{
    setItemData(kCustomIndex, QVariant(int(color)));
    setItemIcon(kCustomIndex, Swatch(color, iconSize()));
}

void TColorBox::showPopup()
{
    beforeChoice_ = currentIndex();
    QComboBox::showPopup();
}

void TColorBox::keyPressEvent(QKeyEvent* event)
{
    beforeChoice_ = currentIndex();
    QComboBox::keyPressEvent(event);
}

void TColorBox::wheelEvent(QWheelEvent* event)
{
    beforeChoice_ = currentIndex();
    QComboBox::wheelEvent(event);
}

void TColorBox::Chosen(int index)
{
    if (custom_ && index == kCustomIndex) {
        const TColor shown = beforeChoice_ >= 0 ? Colors(beforeChoice_) : Colors(kCustomIndex);
        const std::optional<TColor> color = (Chooser() ? Chooser() : AskTheDesktop)(shown, this);
        if (!color) {
            setCurrentIndex(beforeChoice_);
            return;
        }
        SetCustomColor(*color);
    }
    if (OnChange) OnChange(this);
}
