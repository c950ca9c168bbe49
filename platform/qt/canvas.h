// The drawing layer of the controls: a canvas with the semantics of the
// Windows canvas the programs were drawn with, over a Qt image.
//
// - Colours are TColor values (colors.h), turned into RGB only when a pixel
//   is set, so system colours come from one fixed table.
// - Lines are one pixel wide, drawn by our own Bresenham from the start
//   point towards the end point, with the end pixel left out; the pen mode
//   copies the pen colour or XORs it into the picture.
// - Rectangles and ellipses take the box from (left, top) to (right, bottom)
//   with right and bottom exclusive, outlined with the pen and filled with
//   the brush; every pixel is set once, so XOR drawn twice leaves the picture.
// - Texts are Windows-1252 bytes. The text alignment flags move the
//   reference point (TA_CENTER | TA_TOP puts the top centre of the text on
//   the point); with a solid brush the text's box is filled with the brush
//   colour first. A font with an escapement turns the text about the point.
// - Fonts carry Windows face names, mapped to the fonts the set-up script
//   installs ("ARIAL" and "MS Sans Serif" to Liberation Sans), and a height
//   in pixels, so the picture does not depend on the screen's resolution.
// - Coordinates are clipped at the picture's edges; nothing fails.
//
// Canvas holds the drawing state and the text metrics and leaves the
// primitives to ImageCanvas (pixels) or to a recorder in the tests.
#pragma once

#include "platform/core/colors.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace platform {

struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};
// For test output: "(x,y)".
std::string ToString(TPoint p);

// Right and bottom are exclusive.
struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return static_cast<int>(std::int64_t{right} - left); }
    int Height() const { return static_cast<int>(std::int64_t{bottom} - top); }
    friend bool operator==(const TRect&, const TRect&) = default;
};
// For test output: "(left,top)-(right,bottom)".
std::string ToString(const TRect& r);
inline void PrintTo(TPoint p, std::ostream* os) { *os << ToString(p); }
inline void PrintTo(const TRect& r, std::ostream* os) { *os << ToString(r); }

enum TPenMode { pmCopy, pmXor };
enum TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;  // wider pens are drawn by Qt with round ends
    TPenMode Mode = pmCopy;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;  // bsClear: shapes unfilled, texts transparent
};

struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = 11;  // character height in pixels (the em size)
    TColor Color = clWindowText;
    bool Bold = false;
    bool Italic = false;
    int Escapement = 0;  // tenths of a degree, counter-clockwise; 900 runs upward

    // Height from a size in points, at the 96 pixels per inch the programs
    // were laid out for (8 points give 11 pixels).
    void SetSize(int points);
    friend bool operator==(const TFont&, const TFont&) = default;
};

// Text alignment flags, combined with |: one horizontal and one vertical.
inline constexpr unsigned TA_LEFT = 0;
inline constexpr unsigned TA_RIGHT = 2;
inline constexpr unsigned TA_CENTER = 6;
inline constexpr unsigned TA_TOP = 0;
inline constexpr unsigned TA_BOTTOM = 8;
inline constexpr unsigned TA_BASELINE = 24;

// The installed font family that stands for a Windows face name (any case);
// an unknown name gives Liberation Sans.
QString FontFamilyFor(std::string_view faceName);
// The Qt font for a canvas font: family, pixel height, weight, slant.
QFont QtFontFor(const TFont& font);
// The colour value as a Qt pixel, opaque.
QRgb ToQRgb(TColor color);
// A Qt colour as a colour value (alpha dropped).
TColor FromQColor(const QColor& color);

class Canvas {
public:
    virtual ~Canvas() = default;

    // The drawing state, changed in place: Pen().Color = clRed.
    TPen& Pen() { return pen_; }
    TBrush& Brush() { return brush_; }
    TFont& Font() { return font_; }
    const TPen& Pen() const { return pen_; }
    const TBrush& Brush() const { return brush_; }
    const TFont& Font() const { return font_; }
    void SetTextAlign(unsigned flags) { textAlign_ = flags; }
    unsigned TextAlign() const { return textAlign_; }
    // Back to a new canvas's state: black pen of width 1 in copy mode, white
    // solid brush, default font, TA_LEFT | TA_TOP, pen at (0, 0).
    void ResetState();

    // The pen position that LineTo starts from.
    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    TPoint PenPos() const { return penPos_; }
    // A line from the pen position to (x, y), which becomes the pen position.
    void LineTo(int x, int y);
    // Lines through the points, each leaving out its end pixel; the pen
    // position stays. Fewer than two points draw nothing.
    virtual void Polyline(std::span<const TPoint> points) = 0;

    // Outlined with the pen and filled with the brush; coordinates in any order.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    // The ellipse inside the box, outlined and filled like Rectangle.
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    // Fills with the brush colour in copy mode, whatever the pen mode; an
    // empty or turned-round rectangle, or a clear brush, fills nothing.
    virtual void FillRect(const TRect& rect) = 0;

    // Writes the text at the reference point (alignment flags, font
    // escapement); an empty text draws nothing.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    // The text's advance width and its height (ascent plus descent) in the
    // current font, unturned; 0 and the font's height for an empty text.
    int TextWidth(std::string_view text) const;
    int TextHeight(std::string_view text) const;

    // The whole image at (x, y), unscaled.
    virtual void Draw(int x, int y, const QImage& image) = 0;
    // The whole image scaled to fill the rectangle (nearest pixel).
    virtual void StretchDraw(const TRect& dest, const QImage& image) = 0;
    // The part `source` of the image into `dest`, scaled when the sizes
    // differ; pixels from outside the image are left out.
    virtual void CopyRect(const TRect& dest, const QImage& image, const TRect& source) = 0;
    // CopyRect in which every source pixel of the colour `key` is painted in
    // this canvas's brush colour instead.
    virtual void BrushCopy(const TRect& dest, const QImage& image, const TRect& source, TColor key) = 0;

protected:
    // One line segment with the current pen, end pixel left out.
    virtual void Line(TPoint from, TPoint to) = 0;

private:
    TPen pen_;
    TBrush brush_;
    TFont font_;
    unsigned textAlign_ = TA_LEFT | TA_TOP;
    TPoint penPos_;

protected:
    // The Qt font and metrics of the current font, made again only when it changed.
    struct FontCache {
        TFont font;
        QFont qfont;
        QFontMetrics metrics{QFont()};
        QString key;  // the Qt font's key, for the text cache
    };
    // The advance width of a text in the current font, measured once per
    // font and text for the whole process.
    int CachedAdvance(const QString& text) const;
    const FontCache& CurrentFont() const;

private:
    mutable std::optional<FontCache> fontCache_;
};

// A canvas over its own image, the stand-in for a bitmap: 32-bit RGB pixels.
class ImageCanvas : public Canvas {
public:
    ImageCanvas() = default;
    // A white picture of the size; sizes below 0 count as 0.
    ImageCanvas(int width, int height);

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    // Resizes; the picture is white afterwards. The drawing state stays.
    void SetSize(int width, int height);
    // Takes a copy of the image, converted to 32-bit RGB.
    void Assign(const QImage& image);
    bool Empty() const { return image_.isNull(); }
    const QImage& Image() const { return image_; }
    // The RGB colour value of a pixel; -1 outside the picture.
    TColor Pixel(int x, int y) const;

    void Polyline(std::span<const TPoint> points) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void FillRect(const TRect& rect) override;
    void TextOut(int x, int y, std::string_view text) override;
    void Draw(int x, int y, const QImage& image) override;
    void StretchDraw(const TRect& dest, const QImage& image) override;
    void CopyRect(const TRect& dest, const QImage& image, const TRect& source) override;
    void BrushCopy(const TRect& dest, const QImage& image, const TRect& source, TColor key) override;

protected:
    void Line(TPoint from, TPoint to) override;

private:
    // The pixels, taken once per primitive (QImage's accessors are calls).
    struct Raster {
        QRgb* bits = nullptr;
        qsizetype stride = 0;  // pixels per row
        int width = 0;
        int height = 0;
        void Plot(int x, int y, QRgb rgb, TPenMode mode) const
        {
            if (x < 0 || y < 0 || x >= width || y >= height) return;
            QRgb& p = bits[y * stride + x];
            p = mode == pmXor ? (p ^ (rgb & 0x00FFFFFFu)) | 0xFF000000u : rgb;
        }
        // Pixels [x0, x1) of row y, clipped.
        void Span(int y, int x0, int x1, QRgb rgb, TPenMode mode) const;
    };
    Raster Pixels();
    void WideLine(TPoint from, TPoint to);
    void CopyPixels(const TRect& dest, const QImage& image, const TRect& source, const TColor* key);

    QImage image_;
};

}  // namespace platform
