// A colour box: a drop-down list of colours, each shown as a swatch and its
// name. It offers a custom colour entry, the standard colours, the extended
// ones, the system colours, an entry for no colour and one for the default
// colour, in that order, as the flags ask.
//
// Selected is the colour of the chosen entry. OnChange runs only when the
// user chooses an entry; setting Selected or the index from code runs
// nothing, so a window's start-up fires no handler. Choosing the custom
// entry asks the colour chooser first: the colour it returns becomes the
// entry's; when it is cancelled the box goes back to the entry it showed
// before and OnChange does not run.
#pragma once

#include "platform/core/colors.h"

#include <QComboBox>

#include <functional>
#include <optional>

namespace platform {

// The colours beyond the sixteen standard ones.
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
// No colour: painted as white, since its high byte is no system colour's.
inline constexpr TColor clNone = 0x1FFFFFFF;
// The default colour: painted as black, for the same reason.
inline constexpr TColor clDefault = 0x20000000;

// Asks the user for a colour, starting from `initial`; nothing when the user
// cancels.
using ColorChooser = std::function<std::optional<TColor>(TColor initial, QWidget* parent)>;
// The chooser of the custom colour entries; returns the one installed before.
// An empty one restores the desktop's colour dialog.
ColorChooser SetColorChooser(ColorChooser chooser);

}  // namespace platform

class TColorBox : public QComboBox {
public:
    enum StyleFlag {
        cbStandardColors = 1,
        cbExtendedColors = 2,
        cbSystemColors = 4,
        cbIncludeNone = 8,
        cbPrettyNames = 16,  // "Black" rather than "clBlack"
        cbIncludeDefault = 32,
        cbCustomColor = 64,  // first, "Benutzerdefiniert...", black until a colour is chosen
    };
    static constexpr int kAllColors = cbStandardColors | cbExtendedColors | cbSystemColors | cbIncludeNone | cbPrettyNames;

    explicit TColorBox(QWidget* parent = nullptr, int style = kAllColors);

    // The chosen entry's colour; clBlack while no entry is chosen.
    platform::TColor Selected() const;
    // Chooses the entry of `color`. A colour the list lacks becomes the
    // custom entry's, where there is one; otherwise no entry is chosen. Runs
    // no handler.
    void SetSelected(platform::TColor color);

    int ColorCount() const { return count(); }
    platform::TColor Colors(int index) const;
    QString ColorNames(int index) const { return itemText(index); }
    // The index of the named entry of `color`, -1 when the list lacks it.
    int IndexOfColor(platform::TColor color) const;

    // After the user chose an entry.
    std::function<void(TColorBox* sender)> OnChange;

protected:
    // The ways a user starts a choice: each notes the entry shown before it.
    void showPopup() override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Chosen(int index);
    void SetCustomColor(platform::TColor color);

    bool custom_ = false;
    int beforeChoice_ = -1;
};
