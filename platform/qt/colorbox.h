// A colour box: a drop-down list of colours, each shown as a swatch and its
// name. It offers the standard colours, the extended ones, the system
// colours and an entry for no colour, in that order, as the flags ask.
//
// Selected is the colour of the chosen entry. OnChange runs only when the
// user chooses an entry; setting Selected or the index from code runs
// nothing, so a window's start-up fires no handler.
#pragma once

#include "platform/core/colors.h"

#include <QComboBox>

#include <functional>

namespace platform {

// The colours beyond the sixteen standard ones.
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
// No colour: painted as white, since its high byte is no system colour's.
inline constexpr TColor clNone = 0x1FFFFFFF;

}  // namespace platform

class TColorBox : public QComboBox {
public:
    enum StyleFlag {
        cbStandardColors = 1,
        cbExtendedColors = 2,
        cbSystemColors = 4,
        cbIncludeNone = 8,
        cbPrettyNames = 16,  // "Black" rather than "clBlack"
    };
    static constexpr int kAllColors = cbStandardColors | cbExtendedColors | cbSystemColors | cbIncludeNone | cbPrettyNames;

    explicit TColorBox(QWidget* parent = nullptr, int style = kAllColors);

    // The chosen entry's colour; clBlack while no entry is chosen.
    platform::TColor Selected() const;
    // Chooses the entry of `color`; a colour the list lacks leaves no entry
    // chosen. Runs no handler.
    void SetSelected(platform::TColor color);

    int ColorCount() const { return count(); }
    platform::TColor Colors(int index) const;
    QString ColorNames(int index) const { return itemText(index); }
    // The index of `color`, -1 when the list lacks it.
    int IndexOfColor(platform::TColor color) const;

    // After the user chose an entry.
    std::function<void(TColorBox* sender)> OnChange;
};
