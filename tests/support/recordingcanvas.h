// A canvas that records what is drawn on it instead of setting pixels, with
// the drawing state each primitive was drawn with. Text metrics are the real
// canvas's, so layouts that measure texts come out as on the screen.
#pragma once

#include "platform/qt/canvas.h"

#include <string>
#include <vector>

namespace testsupport {

struct DrawOp {
    enum Kind { Line, Rectangle, Ellipse, FillRect, Text, Copy, BrushCopy };
    Kind kind;
    platform::TPoint from, to;  // Line: the segment; shapes: the two corners
    std::string text;           // Text: the Windows-1252 bytes
    unsigned align = 0;         // Text: the alignment flags
    platform::TPen pen;
    platform::TBrush brush;
    platform::TFont font;
    platform::TRect dest, source;  // Copy, BrushCopy, FillRect (dest)
    platform::TColor key = 0;      // BrushCopy
};

class RecordingCanvas : public platform::Canvas {
public:
    std::vector<DrawOp> ops;

    std::vector<DrawOp> Of(DrawOp::Kind kind) const;
    std::vector<DrawOp> Lines() const { return Of(DrawOp::Line); }
    std::vector<DrawOp> Texts() const { return Of(DrawOp::Text); }
    std::vector<DrawOp> Rectangles() const { return Of(DrawOp::Rectangle); }

    void Polyline(std::span<const platform::TPoint> points) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void FillRect(const platform::TRect& rect) override;
    void TextOut(int x, int y, std::string_view text) override;
    void Draw(int x, int y, const QImage& image) override;
    void StretchDraw(const platform::TRect& dest, const QImage& image) override;
    void CopyRect(const platform::TRect& dest, const QImage& image, const platform::TRect& source) override;
    void BrushCopy(const platform::TRect& dest, const QImage& image, const platform::TRect& source,
                   platform::TColor key) override;

protected:
    void Line(platform::TPoint from, platform::TPoint to) override;

private:
    DrawOp Op(DrawOp::Kind kind) const;
};

}  // namespace testsupport
