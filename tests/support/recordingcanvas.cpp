/*
 * Turns each drawing call into DrawOp entries appended to `ops`, in call order. Op makes an entry
 * with the current pen, brush, font and alignment, and the drawing method adds its geometry.
 * Polyline goes through Line, and Draw and StretchDraw through CopyRect, so tests find them under
 * those kinds.
 */
#include "recordingcanvas.h"

namespace testsupport {

using platform::TPoint;
using platform::TRect;

std::vector<DrawOp> RecordingCanvas::Of(DrawOp::Kind kind) const
{
    std::vector<DrawOp> out;
    for (const auto& op : ops)
        if (op.kind == kind) out.push_back(op);
    return out;
}

// Copies the drawing state at the time of the call, so later changes to the canvas leave recorded
// entries as they are.
DrawOp RecordingCanvas::Op(DrawOp::Kind kind) const
{
    DrawOp op{};
    op.kind = kind;
    op.pen = Pen();
    op.brush = Brush();
    op.font = Font();
    op.align = TextAlign();
    return op;
}

void RecordingCanvas::Line(TPoint from, TPoint to)
{
    DrawOp op = Op(DrawOp::Line);
    op.from = from;
    op.to = to;
    ops.push_back(op);
}

void RecordingCanvas::Polyline(std::span<const TPoint> points)
{
    // Four points give three Line entries; none or one gives nothing. Starting at 1 also avoids
    // computing size() - 1 on an empty span.
    for (std::size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i]);
}

void RecordingCanvas::Rectangle(int left, int top, int right, int bottom)
{
    DrawOp op = Op(DrawOp::Rectangle);
    op.from = {left, top};
    op.to = {right, bottom};
    ops.push_back(op);
}

void RecordingCanvas::Ellipse(int left, int top, int right, int bottom)
{
    DrawOp op = Op(DrawOp::Ellipse);
    op.from = {left, top};
    op.to = {right, bottom};
    ops.push_back(op);
}

void RecordingCanvas::FillRect(const TRect& rect)
{
    DrawOp op = Op(DrawOp::FillRect);
    op.dest = rect;
    ops.push_back(op);
}

void RecordingCanvas::TextOut(int x, int y, std::string_view text)
{
    DrawOp op = Op(DrawOp::Text);
    op.from = {x, y};
    // Stored as an own copy, since the caller's characters may be gone when the test looks.
    op.text = std::string(text);
    ops.push_back(op);
}

void RecordingCanvas::Draw(int x, int y, const QImage& image)
{
    // A 10 by 4 image drawn at (5, 7) is recorded with dest {5, 7, 15, 11} and source {0, 0, 10,
    // 4}.
    CopyRect({x, y, x + image.width(), y + image.height()}, image, {0, 0, image.width(), image.height()});
}

void RecordingCanvas::StretchDraw(const TRect& dest, const QImage& image)
{
    CopyRect(dest, image, {0, 0, image.width(), image.height()});
}

// Just the geometry is kept; the image's pixels are not recorded.
void RecordingCanvas::CopyRect(const TRect& dest, const QImage&, const TRect& source)
{
    DrawOp op = Op(DrawOp::Copy);
    op.dest = dest;
    op.source = source;
    ops.push_back(op);
}

void RecordingCanvas::BrushCopy(const TRect& dest, const QImage&, const TRect& source, platform::TColor key)
{
    DrawOp op = Op(DrawOp::BrushCopy);
    op.dest = dest;
    op.source = source;
    op.key = key;
    ops.push_back(op);
}

}  // namespace testsupport
