#include "colors.h"

#include <array>

namespace platform {

namespace {

// One fixed desktop scheme, indexed by the system colour index.
constexpr std::array<TColor, 25> kSystemColors = {
    RGB(212, 208, 200),  // scroll bar
    RGB(58, 110, 165),   // desktop
    RGB(10, 36, 106),    // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(212, 208, 200),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(212, 208, 200),  // active border
    RGB(212, 208, 200),  // inactive border
    RGB(128, 128, 128),  // application work space
    RGB(10, 36, 106),    // highlight
    RGB(255, 255, 255),  // highlighted text
    RGB(212, 208, 200),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(212, 208, 200),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // 3-D dark shadow
    RGB(212, 208, 200),  // 3-D light
    RGB(0, 0, 0),        // tool tip text
    RGB(255, 255, 225),  // tool tip background
};

}  // namespace

std::uint32_t ColorToRGB(TColor color)
{
    const auto value = static_cast<std::uint32_t>(color);
    if ((value >> 24) == 0xFFu) {
        const std::uint32_t index = value & 0x00FFFFFFu;
        return index < kSystemColors.size() ? static_cast<std::uint32_t>(kSystemColors[index]) : 0u;
    }
    return value & 0x00FFFFFFu;
}

}  // namespace platform
