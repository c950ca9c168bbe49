/*
 * Draws lines, shapes, text and pictures into a 32-bit QImage, mostly by setting pixels directly.
 * Canvas holds the pen, brush, font and pen position; ImageCanvas reads them at each call, clips
 * to the picture and writes through a Raster, a raw view of the pixel rows. QPainter serves for
 * wide lines, turned text and the rendering of text masks. Font metrics are cached per canvas,
 * while text advances and masks sit in one unlocked map shared by all canvases.
 */
#include "canvas.h"

#include "platform/qt/qcodepages.h"

#include <QPainter>

#include <optional>
#include <unordered_map>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Line multiplies 2 * i * a, where i and a can each come near 2^32; the product does not fit into
// 64 bits.
__extension__ typedef __int128 Int128;

struct FaceName {
    const char* windowsName;  // lower case
    const char* family;
};

// Searched with the lower-cased face name, so new entries must be lower case to be found.
constexpr FaceName kFaces[] = {
    {"arial", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"tahoma", "Liberation Sans"},
    {"system", "Liberation Sans"},
    {"arial narrow", "Liberation Sans Narrow"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"ms serif", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
};

constexpr QRgb kOpaque = 0xFF000000u;

}  // namespace

std::string ToString(TPoint p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

std::string ToString(const TRect& r)
{
    return ToString(TPoint{r.left, r.top}) + "-" + ToString(TPoint{r.right, r.bottom});
}

// Converts points to pixels at 96 dots per inch: 8 points give 10.67, rounded to 11.
void TFont::SetSize(int points) { Height = static_cast<int>(std::lround(points * 96.0 / 72.0)); }

QString FontFamilyFor(std::string_view faceName)
{
    std::string lower(faceName);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a signed char above 7Fh would give.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& face : kFaces)
        if (lower == face.windowsName) return QString::fromLatin1(face.family);
    return QStringLiteral("Liberation Sans");
}

QFont QtFontFor(const TFont& font)
{
    QFont f(FontFamilyFor(font.Name));
    // The sign of Height is dropped, so -11 and 11 give the same size, and 0 becomes one pixel
    // because Qt does not accept a pixel size of 0.
    f.setPixelSize(std::max(1, std::abs(font.Height)));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    // The Windows text output places every character by its own advance.
    f.setKerning(false);
    return f;
}

QRgb ToQRgb(TColor color)
{
    const std::uint32_t bgr = ColorToRGB(color);
    // Red sits in the lowest byte of bgr but in the third byte of a QRgb, so red and blue change
    // places: 0x0000FF becomes 0xFFFF0000.
    return kOpaque | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

TColor FromQColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

// ---------------------------------------------------------------- Canvas

void Canvas::ResetState()
{
    pen_ = TPen{};
    brush_ = TBrush{};
    font_ = TFont{};
    textAlign_ = TA_LEFT | TA_TOP;
    penPos_ = {};
}

void Canvas::LineTo(int x, int y)
{
    // The pen position moves even when the line lies outside the picture, so the next call
    // continues from the requested point.
    Line(penPos_, {x, y});
    penPos_ = {x, y};
}

// Rebuilds the Qt font, its metrics and its key when font_ differs from the font they were made
// for. The rebuild destroys the old entry, so a returned reference must not be used after a font
// change and another call.
const Canvas::FontCache& Canvas::CurrentFont() const
{
    if (!fontCache_ || !(fontCache_->font == font_)) {
        const QFont qfont = QtFontFor(font_);
        fontCache_.emplace(FontCache{font_, qfont, QFontMetrics(qfont), qfont.key()});
    }
    return *fontCache_;
}

namespace {

// The coverage of an unturned text, rendered once and kept for every canvas:
// the meters repaint the same labels many times a second. Drawing happens on
// the main thread only.
struct TextMask {
    QImage alpha;  // Format_Alpha8
    int dx = 0;    // its top left, from the text's reference box
    int dy = 0;
};

struct CachedText {
    int advance = 0;
    std::optional<TextMask> mask;  // made when the text is first drawn
};

// Finds or makes the entry of one text in one font. The returned reference lasts until a miss
// finds the map full, since clear() destroys the entries; mere growth of an unordered_map leaves
// references valid. A caller should therefore finish with one entry before it asks for another.
CachedText& TextCacheEntry(const QString& fontKey, const QFontMetrics& metrics, const QString& text)
{
    static std::unordered_map<QString, CachedText> texts;
    // The separator keeps a font key ending in 1 with the text 23 apart from a font key ending in
    // 12 with the text 3.
    const QString key = fontKey + QChar(1) + text;
    if (auto it = texts.find(key); it != texts.end()) return it->second;
    if (texts.size() >= 2048) texts.clear();  // the numbers shown come and go
    return texts.emplace(key, CachedText{metrics.horizontalAdvance(text), std::nullopt}).first->second;
}

// Renders the text in white on a transparent picture, so that alpha alone tells how strongly a
// pixel is covered and one mask serves all text colours. The reference box starts at (0, 0), is as
// wide as the advance and as high as the line, and has its baseline at ascent.
TextMask MakeMask(const QString& text, const QFont& font, int ascent)
{

    const QFontMetrics metrics(font);
    // Glyphs may reach beyond the advance and the line (italics, accents).
    const QRect ink = metrics.boundingRect(text).translated(0, ascent);
    // The ink is joined with the reference box and widened by 2 pixels on each side, so the box's
    // left and top are -2 or less.
    const QRect box = ink.united(QRect(0, 0, metrics.horizontalAdvance(text), metrics.height())).adjusted(-2, -2, 2, 2);
    QImage coverage(box.size(), QImage::Format_ARGB32_Premultiplied);
    coverage.fill(Qt::transparent);
    {
        QPainter p(&coverage);
        p.setFont(font);
        p.setPen(Qt::white);
        // Shifts the text so that the box's corner falls on pixel (0, 0): with left and top at -2
        // the baseline starts at x 2, y 2 + ascent.
        p.drawText(QPoint(-box.left(), -box.top() + ascent), text);
    }
    return TextMask{coverage.convertToFormat(QImage::Format_Alpha8), box.left(), box.top()};
}

}  // namespace

int Canvas::CachedAdvance(const QString& text) const
{
    const FontCache& font = CurrentFont();
    return TextCacheEntry(font.key, font.metrics, text).advance;
}

int Canvas::TextWidth(std::string_view text) const
{
    if (text.empty()) return 0;
    return CachedAdvance(FromAnsi(text));
}

// The height comes from the font alone, so an empty text is as high as a full one.
int Canvas::TextHeight(std::string_view) const { return CurrentFont().metrics.height(); }

// ----------------------------------------------------------- ImageCanvas

ImageCanvas::ImageCanvas(int width, int height) { SetSize(width, height); }

// Leaves the canvas white even when the size stays the same. Negative sizes count as 0, and a 0 in
// either direction leaves a null image, which the drawing methods check for.
void ImageCanvas::SetSize(int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == 0 || height == 0) {
        image_ = QImage();
        return;
    }
    // A new QImage has uninitialised pixels, so the fill must follow.
    if (image_.width() != width || image_.height() != height) image_ = QImage(width, height, QImage::Format_RGB32);
    image_.fill(0xFFFFFFFFu);
}

// The conversion is needed because Pixel and Pixels read the rows as 32-bit QRgb values.
void ImageCanvas::Assign(const QImage& image) { image_ = image.convertToFormat(QImage::Format_RGB32); }

TColor ImageCanvas::Pixel(int x, int y) const
{
    // A null image has width 0, so each position falls outside it and gives -1.
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return -1;
    const QRgb p = reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x];
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// Gives direct write access to the rows, with the stride counted in pixels. bits() detaches, so
// data shared with another QImage is copied first and that image keeps its content. The pointer is
// good until image_ is replaced or detached again; take a new Raster for each drawing call.
ImageCanvas::Raster ImageCanvas::Pixels()
{
    if (image_.isNull()) return {};
    return {reinterpret_cast<QRgb*>(image_.bits()), image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb)),
            image_.width(), image_.height()};
}

// Sets the pixels x0 <= x < x1 of row y, clipped to the raster. pmCopy stores rgb as given, so
// callers pass an opaque value; any other mode is drawn as XOR.
void ImageCanvas::Raster::Span(int y, int x0, int x1, QRgb rgb, TPenMode mode) const
{
    if (y < 0 || y >= height) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width);
    QRgb* row = bits + y * stride;
    if (mode == pmCopy) {
        if (x0 < x1) std::fill(row + x0, row + x1, rgb);
        return;
    }
    // Only the colour bits take part: XOR of two opaque alpha bytes would give 0. The same span
    // drawn twice restores the old colours.
    for (int x = x0; x < x1; ++x) row[x] = (row[x] ^ (rgb & 0x00FFFFFFu)) | kOpaque;
}

// Draws a one-pixel line that includes from and leaves out to, so that joined segments do not set
// their shared point twice, which XOR would undo. It first works out which steps fall inside the
// picture and visits just those, so far-away end points do not lead to long loops.
void ImageCanvas::Line(TPoint from, TPoint to)
{
    if (Pen().Width > 1) {
        WideLine(from, to);
        return;
    }
    // Taken in 64 bits because the difference of two ints can exceed the range of int.
    const std::int64_t dx = std::int64_t{to.x} - from.x;
    const std::int64_t dy = std::int64_t{to.y} - from.y;
    if ((dx == 0 && dy == 0) || image_.isNull()) return;

    // Step i (0 <= i < n) along the major axis sets the pixel whose minor
    // offset is i * a / n rounded, halves towards the start.
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const std::int64_t n = xMajor ? std::abs(dx) : std::abs(dy);
    const std::int64_t a = xMajor ? std::abs(dy) : std::abs(dx);
    const std::int64_t major0 = xMajor ? from.x : from.y;
    const std::int64_t minor0 = xMajor ? from.y : from.x;
    const int majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
    // A minor difference of 0 gives -1 here, which does no harm: a is then 0 and the offset stays
    // 0.
    const int minorStep = (xMajor ? dy : dx) > 0 ? 1 : -1;
    const std::int64_t majorLimit = xMajor ? image_.width() : image_.height();
    const std::int64_t minorLimit = xMajor ? image_.height() : image_.width();
    // Adding n - 1 and not n before the division by 2 * n sends exact halves down. With n 4 and a
    // 2 the steps 0 to 3 give the offsets 0, 0, 1, 1: step 1 is exactly one half and stays at 0.
    auto offset = [&](std::int64_t i) {
        return static_cast<std::int64_t>((Int128{2} * i * a + n - 1) / (Int128{2} * n));
    };

    // The steps whose pixel lies inside the picture: one interval on each axis.
    std::int64_t lo = 0;
    std::int64_t hi = n;
    if (majorStep > 0) {
        lo = std::max(lo, -major0);
        hi = std::min(hi, majorLimit - major0);
    } else {
        // Follows from 0 <= major0 - i < majorLimit. Going left from x 10 in a picture 8 wide, lo
        // is 10 - 8 + 1 = 3, the step that reaches x 7, and hi is at most 11, one past the step
        // that reaches x 0.
        lo = std::max(lo, major0 - majorLimit + 1);
        hi = std::min(hi, major0 + 1);
    }
    // The visible minor offsets, offLo <= offset < offHi, found in the same way as the bounds on
    // i.
    const std::int64_t offLo = minorStep > 0 ? -minor0 : minor0 - minorLimit + 1;
    const std::int64_t offHi = minorStep > 0 ? minorLimit - minor0 : minor0 + 1;
    // The offset does not fall as i grows, so a binary search finds the first step that reaches
    // target; the result is hi when none does.
    auto firstReaching = [&](std::int64_t target) {
        std::int64_t l = lo, h = hi;
        while (l < h) {
            const std::int64_t m = l + (h - l) / 2;
            if (offset(m) >= target)
                h = m;
            else
                l = m + 1;
        }
        return l;
    };
    if (lo >= hi) return;
    const std::int64_t first = firstReaching(offLo);
    const std::int64_t last = firstReaching(offHi);
    if (first >= last) return;

    const QRgb rgb = ToQRgb(Pen().Color);
    const TPenMode mode = Pen().Mode;
    const Raster raster = Pixels();
    // Sets quotient and remainder for step first with the formula of offset. The loop then adds 2
    // * a per step and carries at 2 * n, without dividing again; one carry is enough because a <=
    // n.
    const Int128 num = Int128{2} * first * a + n - 1;
    std::int64_t off = static_cast<std::int64_t>(num / (Int128{2} * n));
    std::int64_t rem = static_cast<std::int64_t>(num % (Int128{2} * n));
    for (std::int64_t i = first; i < last; ++i) {
        const auto major = static_cast<int>(major0 + majorStep * i);
        const auto minor = static_cast<int>(minor0 + minorStep * off);
        if (xMajor)
            raster.Plot(major, minor, rgb, mode);
        else
            raster.Plot(minor, major, rgb, mode);
        rem += 2 * a;
        if (rem >= 2 * n) {
            rem -= 2 * n;
            ++off;
        }
    }
}

// Leaves wide pens to QPainter, which clips by itself. The round caps reach past both end points,
// whereas the thin line stops short of the second.
void ImageCanvas::WideLine(TPoint from, TPoint to)
{
    if (image_.isNull()) return;
    QPainter p(&image_);
    p.setPen(QPen(QColor(ToQRgb(Pen().Color)), Pen().Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (Pen().Mode == pmXor) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawLine(from.x, from.y, to.x, to.y);
}

// With a thin pen each segment leaves out its end, which the next one sets as its start; the end
// of the last segment stays out. Fewer than two points draw nothing.
void ImageCanvas::Polyline(std::span<const TPoint> points)
{
    for (std::size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i]);
}

// Takes the corners in any order; right and bottom are exclusive. A box 0, 0, 4, 3 with pen width
// 1 has a 4 by 3 outline around an inside of 2 by 1. The spans of a row adjoin without overlap, so
// XOR mode touches each pixel once.
void ImageCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    if (right == left || bottom == top || image_.isNull()) return;
    const int w = std::max(1, Pen().Width);
    const QRgb pen = ToQRgb(Pen().Color);
    const QRgb brush = ToQRgb(Brush().Color);
    const bool fill = Brush().Style == bsSolid;
    const TPenMode mode = Pen().Mode;
    const Raster raster = Pixels();
    // Brings 64-bit edges back to int. Values beyond -1 or 2^30 lie outside the picture either
    // way, so Span clips them to the same pixels.
    const auto near = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -1, 1 << 30)); };
    const int innerLeft = near(std::min<std::int64_t>(std::int64_t{left} + w, right));
    // Keeps the side borders from overlapping under a wide pen: with left 0, right 5 and w 3,
    // innerLeft is 3 and innerRight is max(2, 3) = 3, so the sides cover 0 to 2 and 3 to 4.
    const int innerRight = near(std::max<std::int64_t>(std::int64_t{right} - w, innerLeft));
    for (int y = std::max(top, 0); y < std::min(bottom, raster.height); ++y) {
        if (y < std::int64_t{top} + w || y >= std::int64_t{bottom} - w) {
            raster.Span(y, left, right, pen, mode);
            continue;
        }
        raster.Span(y, left, innerLeft, pen, mode);
        if (fill) raster.Span(y, innerLeft, innerRight, brush, mode);
        raster.Span(y, innerRight, right, pen, mode);
    }
}

// Sets the pixels whose centres lie inside the ellipse that fits the box. A pixel belongs to the
// outline when it ends its row or when the pixel above or below it is not inside; the rest take
// the brush. Each pixel is set once, as XOR mode requires.
void ImageCanvas::Ellipse(int left, int top, int right, int bottom)
{
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    if (right == left || bottom == top || image_.isNull()) return;
    const Raster raster = Pixels();
    const double cx = (static_cast<double>(left) + right) / 2.0, cy = (static_cast<double>(top) + bottom) / 2.0;
    const double rx = (static_cast<double>(right) - left) / 2.0, ry = (static_cast<double>(bottom) - top) / 2.0;
    // The pixels of row y whose centres lie inside: [first, last], empty when
    // first > last; kept within a pixel of the picture, so far-away boxes
    // cannot overflow.
    const double lowest = -1.0, highest = raster.width;
    auto span = [&](int y, int& first, int& last) {
        first = 1;
        last = 0;
        if (y < top || y >= bottom) return;
        // v is the row centre's distance from the middle in half heights. In a box 0, 0, 4, 4, row
        // 0 has v = -0.75 and half = 2 * sqrt(0.4375) = 1.32, so its pixels run from x 1 to x 2.
        const double v = (y + 0.5 - cy) / ry;
        if (v * v > 1.0) return;
        const double half = rx * std::sqrt(1.0 - v * v);
        // The limits are -1 and width, not 0 and width - 1: the drawing loop does not reach these
        // two values, so a rim cut off by the picture's edge is not drawn along that edge.
        first = static_cast<int>(std::clamp(std::ceil(cx - half - 0.5), lowest, highest));
        last = static_cast<int>(std::clamp(std::floor(cx + half - 0.5), lowest, highest));
    };
    const QRgb pen = ToQRgb(Pen().Color);
    const QRgb brush = ToQRgb(Brush().Color);
    const bool fill = Brush().Style == bsSolid;
    const TPenMode mode = Pen().Mode;
    for (int y = std::max(top, 0); y < std::min(bottom, raster.height); ++y) {
        int f, l, fa, la, fb, lb;
        span(y, f, l);
        // Beyond the top or bottom of the box the neighbour row comes back empty, so the whole
        // first and last rows count as outline.
        span(y - 1, fa, la);
        span(y + 1, fb, lb);
        for (int x = std::max(f, 0); x <= l && x < raster.width; ++x) {
            const bool inAbove = fa <= x && x <= la;
            const bool inBelow = fb <= x && x <= lb;
            if (x == f || x == l || !inAbove || !inBelow)
                raster.Plot(x, y, pen, mode);
            else if (fill)
                raster.Plot(x, y, brush, mode);
        }
    }
}

// Uses the brush alone and copies whatever the pen mode is. Corners are not swapped as in
// Rectangle: a reversed rectangle fills nothing.
void ImageCanvas::FillRect(const TRect& rect)
{
    if (Brush().Style != bsSolid || image_.isNull()) return;
    const QRgb rgb = ToQRgb(Brush().Color);
    const Raster raster = Pixels();
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, raster.height); ++y)
        raster.Span(y, rect.left, rect.right, rgb, pmCopy);
}


// Places the text's box relative to (x, y) by the alignment flags, fills it when the brush is
// solid and draws the text over it. Turned text goes through QPainter each time; unturned text is
// blended from the cached mask in the current font colour.
void ImageCanvas::TextOut(int x, int y, std::string_view text)
{
    if (text.empty() || image_.isNull()) return;
    const FontCache& font = CurrentFont();
    const QString s = FromAnsi(text);
    // This reference stays valid to the end because nothing below asks the cache for another text.
    CachedText& cached = TextCacheEntry(font.key, font.metrics, s);
    const int w = cached.advance;
    const int h = font.metrics.height();
    const int ascent = font.metrics.ascent();
    const unsigned align = TextAlign();
    int left = 0;
    // The alignments share bits: TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of
    // TA_BOTTOM. Each is therefore masked and compared as a whole; a plain bit test would take
    // centred text for right-aligned.
    if ((align & TA_CENTER) == TA_CENTER)
        left = -(w / 2);
    else if ((align & TA_CENTER) == TA_RIGHT)
        left = -w;
    int top = 0;
    if ((align & TA_BASELINE) == TA_BASELINE)
        top = -ascent;
    else if ((align & TA_BASELINE) == TA_BOTTOM)
        top = -h;

    if (Font().Escapement != 0) {
        QPainter p(&image_);
        p.translate(x, y);
        // Escapement counts tenths of a degree anticlockwise and QPainter turns clockwise, hence
        // the minus: 900 becomes -90 and the text runs upwards. Translating first makes (x, y) the
        // centre of the turn.
        p.rotate(-Font().Escapement / 10.0);
        if (Brush().Style == bsSolid) p.fillRect(QRect(left, top, w, h), QColor(ToQRgb(Brush().Color)));
        p.setFont(font.qfont);
        p.setPen(QColor(ToQRgb(Font().Color)));
        p.drawText(QPoint(left, top + ascent), s);
        return;
    }

    const Raster raster = Pixels();
    const int boxLeft = x + left, boxTop = y + top;
    if (Brush().Style == bsSolid) {
        const QRgb fill = ToQRgb(Brush().Color);
        for (int row = boxTop; row < boxTop + h; ++row) raster.Span(row, boxLeft, boxLeft + w, fill, pmCopy);
    }
    // Coverage blended over the picture, as the raster engine draws text.
    if (!cached.mask) cached.mask = MakeMask(s, font.qfont, ascent);
    const TextMask& mask = *cached.mask;
    const QRgb colour = ToQRgb(Font().Color);
    const unsigned cr = qRed(colour), cg = qGreen(colour), cb = qBlue(colour);
    // The mask's offsets are negative, so it starts outside the filled box and glyphs may mark
    // pixels the fill did not cover.
    const int ox = boxLeft + mask.dx, oy = boxTop + mask.dy;
    const int x0 = std::max(ox, 0), x1 = std::min(ox + mask.alpha.width(), raster.width);
    const int y0 = std::max(oy, 0), y1 = std::min(oy + mask.alpha.height(), raster.height);
    for (int py = y0; py < y1; ++py) {
        const uchar* cover = mask.alpha.constScanLine(py - oy);
        QRgb* row = raster.bits + py * raster.stride;
        for (int px = x0; px < x1; ++px) {
            const unsigned a = cover[px - ox];
            if (a == 0) continue;
            if (a == 255) {
                row[px] = colour | 0xFF000000u;
                continue;
            }
            const QRgb d = row[px];
            // Mean of both channels weighted by coverage; the 127 makes the division round to
            // nearest. With a 128, src 255 and dst 0 it gives (32640 + 127) / 255 = 128.
            const auto mix = [a](unsigned src, unsigned dst) { return (src * a + dst * (255 - a) + 127) / 255; };
            row[px] = qRgb(int(mix(cr, unsigned(qRed(d)))), int(mix(cg, unsigned(qGreen(d)))),
                           int(mix(cb, unsigned(qBlue(d)))));
        }
    }
}


// Copies source onto dest, scaled by nearest pixel where the sizes differ. With a key, source
// pixels of that colour are written in the brush colour. Destination pixels whose source position
// lies outside image stay as they are, and an empty or reversed rectangle copies nothing.
void ImageCanvas::CopyPixels(const TRect& dest, const QImage& image, const TRect& source, const TColor* key)
{
    const int dw = dest.Width(), dh = dest.Height();
    const int sw = source.Width(), sh = source.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || image.isNull() || image_.isNull()) return;
    // src holds its own share of the pixel data. If image is this canvas's own picture, Pixels()
    // below detaches image_ and the copy still reads the old content.
    const QImage src = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    const int srcWidth = src.width(), srcHeight = src.height();
    const auto* srcBits = reinterpret_cast<const QRgb*>(src.constBits());
    const qsizetype srcStride = src.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const QRgb keyRgb = key ? ToQRgb(*key) & 0x00FFFFFFu : 0;
    const QRgb brush = ToQRgb(Brush().Color);
    const Raster raster = Pixels();
    const int x0 = std::max(dest.left, 0), x1 = std::min(dest.right, raster.width);
    const int y0 = std::max(dest.top, 0), y1 = std::min(dest.bottom, raster.height);
    // Also guards front() and back() below, which need at least one column.
    if (x0 >= x1) return;
    // The source column of each destination column; -1 outside the source.
    std::vector<int> columns(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        // Scaling takes the source pixel under the centre of the destination pixel. From 4 columns
        // to 2 it picks 1 and 3; from 2 columns to 4 it picks 0, 0, 1, 1.
        const int sx = sw == dw ? source.left + (x - dest.left)
                                : source.left + static_cast<int>((std::int64_t{2} * (x - dest.left) + 1) * sw /
                                                                 (std::int64_t{2} * dw));
        columns[static_cast<std::size_t>(x - x0)] = sx >= 0 && sx < srcWidth ? sx : -1;
    }
    const bool keyed = key != nullptr;
    // An unscaled opaque copy whose columns all lie in the source moves whole rows.
    const bool contiguous = !keyed && sw == dw && src.format() == QImage::Format_RGB32 && columns.front() >= 0 &&
                            columns.back() >= 0;
    for (int y = y0; y < y1; ++y) {
        const int sy = source.top + static_cast<int>((std::int64_t{2} * (y - dest.top) + 1) * sh / (std::int64_t{2} * dh));
        if (sy < 0 || sy >= srcHeight) continue;
        const QRgb* in = srcBits + sy * srcStride;
        QRgb* out = raster.bits + y * raster.stride + x0;
        const int* col = columns.data();
        const int n = x1 - x0;
        // Unscaled columns rise by one, so with the first and last inside the source those between
        // are too. ARGB32 pictures take the loop below, which makes their pixels opaque.
        if (contiguous) {
            std::copy(in + col[0], in + col[0] + n, out);
            continue;
        }
        for (int i = 0; i < n; ++i) {
            if (col[i] < 0) continue;
            const QRgb p = in[col[i]] | kOpaque;
            // Compared without alpha, as keyRgb was masked in the same way.
            out[i] = keyed && (p & 0x00FFFFFFu) == keyRgb ? brush : p;
        }
    }
}

void ImageCanvas::Draw(int x, int y, const QImage& image)
{
    CopyPixels({x, y, x + image.width(), y + image.height()}, image, {0, 0, image.width(), image.height()}, nullptr);
}

void ImageCanvas::StretchDraw(const TRect& dest, const QImage& image)
{
    CopyPixels(dest, image, {0, 0, image.width(), image.height()}, nullptr);
}

void ImageCanvas::CopyRect(const TRect& dest, const QImage& image, const TRect& source)
{
    CopyPixels(dest, image, source, nullptr);
}

void ImageCanvas::BrushCopy(const TRect& dest, const QImage& image, const TRect& source, TColor key)
{
    // The key goes by address because null means no key; a key of 0, black, therefore works like
    // any other colour.
    CopyPixels(dest, image, source, &key);
}

}  // namespace platform
