/*
 * Fills a combo box with named colours and keeps each entry's TColor as its item data, so no
 * separate list of colours has to stay in step with it. The constructor builds the entries from
 * constant tables, and the lookups then go through that data by index or by value. A choice made
 * by the user reaches OnChange, one made from code does not.
 */
#include "colorbox.h"

#include "platform/qt/canvas.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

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

TColorBox::TColorBox(QWidget* parent, int style) : QComboBox(parent)
{
    const QSize swatch(16, 10);
    setIconSize(swatch);
    auto add = [&](const NamedColor& c) {
        const QString name = QString::fromLatin1(c.name);
        // Stored as int because IndexOfColor searches for an int. The value is the TColor itself,
        // not its RGB, so a system colour that looks white stays a different entry from clWhite.
        addItem(Swatch(c.color, swatch), style & cbPrettyNames ? name : "cl" + name, QVariant(int(c.color)));
    };
    if (style & cbStandardColors)
        for (const auto& c : kStandard) add(c);
    if (style & cbExtendedColors)
        for (const auto& c : kExtended) add(c);
    if (style & cbSystemColors)
        for (const auto& c : kSystem) add(c);
    if (style & cbIncludeNone) add({clNone, "None"});
    setMaxVisibleItems(16);
    // Qt emits activated only for a user's choice; currentIndexChanged would also run the handler
    // for SetSelected.
    connect(this, &QComboBox::activated, this, [this](int) {
        if (OnChange) OnChange(this);
    });
}

TColor TColorBox::Colors(int index) const { return itemData(index).toInt(); }

TColor TColorBox::Selected() const { return currentIndex() < 0 ? clBlack : Colors(currentIndex()); }

int TColorBox::IndexOfColor(TColor color) const { return findData(QVariant(int(color))); }

// A colour not listed gives index -1, which clears the choice, and Selected then returns clBlack.
void TColorBox::SetSelected(TColor color) { setCurrentIndex(IndexOfColor(color)); }
