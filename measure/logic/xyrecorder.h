// The X-Y recorder without its window: the recorded points, the conversion
// of a raw reading into a plot and a display value, the tick (reading, the
// XOR cursor, the record decision), the redraw after a repaint, the axes for
// a choice of inputs, and the text copy.
//
// The page hands each routine its diagram control, as a Diagram, and what
// else it changes in the window, as an XYView.
#pragma once

#include "measure/devices/devices.h"
#include "measure/logic/DefDiagramScale.h"
#include "measure/logic/defunit.h"
#include "measure/logic/recorders.h"
#include "platform/core/colors.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace recorders {

// Raw readings of the X and the Y input as ReadAnalogIn returned them.
struct TXYPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TXYPoint&, const TXYPoint&) = default;
};

inline constexpr std::size_t kBufferPoints = 16384;
// A point stored at index XYMaxPoints - 1 ends the recording.
inline constexpr std::int32_t XYMaxPoints = 8191;
// Maximum of the memory bar.
inline constexpr std::int32_t kBarMax = 8192;

// How one input's readings are plotted and shown: through the meter's
// definition while it has one (the axis then maps raw readings), else in volts.
struct Conversion {
    bool isDef = false;
    const defunit::TSensorDef* def = nullptr;  // used while isDef
    double countsPerVolt = velmhard::FactsOf(hwNone).countsPerVolt;

    double Plot(std::int32_t raw) const;
    // The definition's physical value (readings beyond its table take its
    // nearest end, since interfaces deliver up to 1023), else volts.
    double Display(std::int32_t raw) const;
};

// The inputs on the two axes, 1 to 4, with their conversions, and the
// user's decimal separator for the labels and the copy.
struct Choice {
    int x = 1;
    int y = 2;
    Conversion cx, cy;
    char separator = '.';
};

// What the recorder changes in the window besides its diagram.
class XYView {
public:
    virtual ~XYView() = default;
    // The two value labels, Windows-1252.
    virtual void SetLabels(const std::string& x, const std::string& y) = 0;
    virtual void SetBarPosition(std::int32_t position) = 0;
    // Moves the start/stop switch to 1 (not recording), which clears the
    // record through the switch's change handler.
    virtual void StopRecording() = 0;
};

// The axes for a choice of inputs x and y (1 to 4) and whether each has a
// definition. A caption is set only on a volt axis, whose range is the
// device's volt range of that input.
struct Axes {
    double xmax = 5, ymax = 5;
    TDiaType type = ltXLINYLIN;
    std::optional<std::string> captionX, captionY;
    bool xDef = false, yDef = false;  // the axis takes the input's definition
    friend bool operator==(const Axes&, const Axes&) = default;
};
Axes ChooseAxes(int x, int y, bool dx, bool dy, std::int32_t hardwareType);

class XYRecorder {
public:
    // The point buffer of start-up, zero-filled, and its release at
    // shut-down; each with an empty record.
    void Allocate();
    void Free();

    std::int32_t Count() const { return count_; }
    const TXYPoint& Point(std::int32_t i) const { return points_[static_cast<std::size_t>(i)]; }
    double LastX() const { return lastX_; }
    double LastY() const { return lastY_; }

    platform::TColor PenColor = platform::clYellow;
    int ColorTarget = 0;  // 0 to 4: what the colour box edits

    // One tick: reads the inputs (one reading when both axes take the same
    // one), shows them, erases the last cursor, records the position while
    // `recording` when it changed, and draws the cursor there. A failed
    // reading changes nothing (ReadFailed); else Continue.
    TickResult Tick(velmhard::Devices& dev, const Choice& choice, bool recording, Diagram& diagram, XYView& view);
    // After the diagram's repaint: the curve again from the stored points,
    // converted with the current choice; the cursor is gone with the repaint.
    void Redraw(const Choice& choice, Diagram& diagram);
    // Every change of the switch: an empty record.
    void Clear() { count_ = 0; }
    // One line per point, "%f" TAB "%f" CR LF, with the current conversions.
    std::string CopyText(const Choice& choice) const;

private:
    std::vector<TXYPoint> points_;
    std::int32_t count_ = 0;
    double lastX_ = -1.0, lastY_ = -1.0;
};

}  // namespace recorders
