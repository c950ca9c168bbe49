// The diagram control: an empty chart (background, grid, axis lines, tick
// labels, captions) with linear, decimal-logarithmic or definition-scaled
// axes. It keeps no data: every repaint ends with OnPainted, in which its
// users draw all their data again with DrawLine and DrawPoint, in axis units;
// between repaints they add only the newest segment or marker.
//
// DrawLine and DrawPoint map through state shared by all diagrams
// (DefDiagramScale.h): the plot area of the diagram painted last and the
// ranges of the last one whose axes passed the range checks, together with
// the drawing diagram's own axis kinds and definitions.
//
// A repainting setter paints into the control's picture and shows it in the
// same call, also while the control is hidden, so OnPainted has run when the
// setter returns. Invalidate (GraphicControl) repaints at the next paint
// event instead. A diagram that becomes visible repaints at once.
#pragma once

#include "measure/logic/DefDiagramScale.h"
#include "measure/logic/defunit.h"
#include "platform/qt/canvas.h"
#include "platform/core/colors.h"
#include "platform/qt/graphiccontrol.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TDefDiagram : public platform::GraphicControl {
public:
    // 300 x 200, canvas font "ARIAL" of 8 points, and the creation values:
    // Color clWindow, ColorText clBlack, ColorLine clGreen, ColorGrid clGray,
    // ColorPoint clMaroon, Sample off, mdNormal, ltXLINYLIN, X and Y from 0
    // to 100 with step 0 (a tenth of the range), captions "X-Achse",
    // "Y-Achse" and "Titel", empty definitions.
    explicit TDefDiagram(QWidget* owner = nullptr);

    platform::TColor Color() const { return color_; }
    platform::TColor ColorGrid() const { return colorGrid_; }
    platform::TColor ColorText() const { return colorText_; }
    platform::TColor ColorPoint() const { return colorPoint_; }
    platform::TColor ColorLine() const { return colorLine_; }
    bool Sample() const { return sample_; }
    TDiaMode DiaMode() const { return diaMode_; }
    TDiaType DiaType() const { return diaType_; }
    double Xmin() const { return xmin_; }
    double Xmax() const { return xmax_; }
    double Xdiv() const { return xdiv_; }
    double Ymin() const { return ymin_; }
    double Ymax() const { return ymax_; }
    double Ydiv() const { return ydiv_; }
    const std::string& CaptionX() const { return captionX_; }  // Windows-1252
    const std::string& CaptionY() const { return captionY_; }
    const std::string& Caption() const { return caption_; }  // stored, never drawn
    const defunit::TSensorDef& XDef() const { return xDef_; }
    const defunit::TSensorDef& YDef() const { return yDef_; }

    // Store and repaint at once, only when the value differs (the reals as
    // numbers). A NaN cannot be compared: platform::EInvalidOp, nothing stored.
    void SetColor(platform::TColor color);
    void SetColorGrid(platform::TColor color);
    void SetColorText(platform::TColor color);
    void SetSample(bool sample);
    void SetDiaMode(TDiaMode mode);
    void SetDiaType(TDiaType type);
    void SetXmin(double v);
    void SetXmax(double v);
    void SetXdiv(double v);
    void SetYmin(double v);
    void SetYmax(double v);
    void SetYdiv(double v);
    // Stored only; the next DrawPoint or DrawLine draws with them.
    void SetColorPoint(platform::TColor color);
    void SetColorLine(platform::TColor color);
    // Stored only; a caller that changes a caption invalidates the control.
    void SetCaptionX(std::string_view text);
    void SetCaptionY(std::string_view text);
    void SetCaption(std::string_view text);

    // Copies the definition of a definition axis and repaints, also when it
    // is the one already held.
    void SetXDavadiziru(const defunit::TSensorDef& def);
    void SetYDavadiziru(const defunit::TSensorDef& def);

    // At the end of every repaint.
    std::function<void(TDefDiagram* sender)> OnPainted;

    // The canvas the diagram draws on; callers set its pen mode (pmXor to
    // move a marker) around their own drawing.
    platform::Canvas& GetCanvas();

    void Paint() override;
    // The whole repaint, with the control's size, on another canvas (a
    // recorder in the tests); DrawLine and DrawPoint in OnPainted draw there.
    void PaintOn(platform::Canvas& canvas);

    // A line between two points in axis units, in ColorLine with the canvas's
    // pen width and mode; its end pixel is left out. A point without a pixel
    // throws platform::EMathError and nothing is drawn.
    void DrawLine(double x1, double y1, double x2, double y2);
    // The point marker in ColorPoint, a diamond 4 pixels from its centre to
    // each corner; drawn twice with an XOR pen it leaves the picture as it
    // was. Throws as DrawLine.
    void DrawPoint(double x, double y);

    // The column and row of a value in axis units. platform::EMathError for
    // a value without a pixel: 0 or less on a logarithmic axis, anything
    // while the shared ranges are still 0, NaN and magnitudes from 2^63.
    int XPixel(double v) const;
    int YPixel(double v) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    class PaintScope;

    platform::Canvas& Target();
    // The area a drawing between repaints changed, for the screen.
    void Changed(int left, int top, int right, int bottom);
    // Repaint for the setters; an error reaches the caller.
    void RepaintNow();

    void DrawMarker(int px, int py);
    void DrawSegment(int x1, int y1, int x2, int y2);
    void TextOutRotated(int x, int y, std::string_view text);

    void DrawAxes(double xmin, double xmax, double xdiv, double ymin, double ymax, double ydiv);
    void DrawXLinAxis();
    void DrawYLinAxis();
    void DrawYLinAxisMd05();
    void DrawXLogAxis();
    void DrawYLogAxis();
    void DrawXDefAxis();
    void DrawYDefAxis();

    platform::TColor color_ = platform::clWindow;
    platform::TColor colorText_ = platform::clBlack;
    platform::TColor colorLine_ = platform::clGreen;
    platform::TColor colorGrid_ = platform::clGray;
    int penWidth_ = 1;
    platform::TColor colorPoint_ = platform::clMaroon;
    bool sample_ = false;
    TDiaMode diaMode_ = mdNormal;
    TDiaType diaType_ = ltXLINYLIN;
    int marginLeft_ = 60, marginRight_ = 30, marginTop_ = 30, marginBottom_ = 50;
    int pointStyle_ = 2;  // diamond
    int pointSize_ = 4;
    std::string captionX_ = "X-Achse";
    std::string captionY_ = "Y-Achse";
    std::string caption_ = "Titel";
    double xmin_ = 0, xmax_ = 100, xdiv_ = 0;
    double ymin_ = 0, ymax_ = 100, ydiv_ = 0;
    defunit::TSensorDef xDef_{};
    defunit::TSensorDef yDef_{};

    platform::Canvas* paintTarget_ = nullptr;  // set while PaintOn runs
};
