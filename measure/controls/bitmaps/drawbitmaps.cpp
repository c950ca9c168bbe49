// Draws the controls' bitmaps into a folder: the five digit strips of the
// counter (ten cells, digits 0 to 9 from left to right, 256 colours) and the
// 64 LED shapes (13 x 13, 16 colours). The pictures are committed next to
// this program; run it again only to change them:
//
//     QT_QPA_PLATFORM=offscreen build/measure/controls/drawbitmaps measure/controls/bitmaps
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// ------------------------------------------------------------ digit strips

// The outline of the digit in the font, scaled to fill `box`.
QPainterPath DigitPath(int digit, const QFont& font, const QRectF& box)
{
    QPainterPath path;
    path.addText(0, 0, font, QString::number(digit));
    // All digits share the box of "0" in height, so they stand on one line.
    QPainterPath zero;
    zero.addText(0, 0, font, QStringLiteral("0"));
    const QRectF own = path.boundingRect();
    const QRectF ref = zero.boundingRect();
    const double sy = box.height() / ref.height();
    // The width is taken as at least 0.6 of the zero's, so a narrow 1 stays narrow instead of
    // being stretched across the whole box.
    const double sx = box.width() / std::max(own.width(), ref.width() * 0.6);
    QTransform t;
    // The calls apply to the points in reverse: the glyph's centre and the zero's top move to the
    // origin, then it is scaled, then placed in the box.
    t.translate(box.center().x(), box.top());
    t.scale(std::min(sx, box.width() / own.width()), sy);
    t.translate(-own.center().x(), -ref.top());
    return t.map(path);
}

QFont Font(const char* family, bool bold)
{
    QFont f(QString::fromLatin1(family));
    // The size cancels out, because DigitPath scales by the ratio of box to outline. If the family
    // is not installed, Qt substitutes another, and the pictures change.
    f.setPixelSize(100);
    f.setBold(bold);
    return f;
}

using CellPainter = std::function<void(QPainter&, int digit, const QRectF& cell)>;

// Calls paintCell once per digit on a shared image. The cell rectangle is in strip coordinates, so
// painters must offset x by its left edge; y starts at 0 in all cells.
QImage Strip(int cellWidth, int height, const CellPainter& paintCell)
{
    QImage image(cellWidth * 10, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int d = 0; d < 10; ++d) {
        p.save();
        // Keeps smoothed edges out of the neighbouring cell: with a width of 18, digit 3 may touch
        // only x 54 to 71. The restore below drops the clip and also a pen or brush set by the
        // painter.
        p.setClipRect(d * cellWidth, 0, cellWidth, height);
        paintCell(p, d, QRectF(d * cellWidth, 0, cellWidth, height));
        p.restore();
    }
    p.end();
    // ThresholdDither maps each pixel to the closest palette colour, so gradients and smoothed
    // edges get no dot pattern.
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
}

QImage SmallStrip()
{
    return Strip(11, 30, [](QPainter& p, int d, const QRectF& c) {
        p.fillRect(c, Qt::white);
        p.fillPath(DigitPath(d, Font("Liberation Sans Narrow", true), QRectF(c.left() + 1.5, 5, 8, 20)), Qt::black);
    });
}

QImage TraditionalStrip()
{
    return Strip(18, 24, [](QPainter& p, int d, const QRectF& c) {
        // A drum of the counter: dark at the edges, lit in the middle.
        QLinearGradient drum(0, 0, 0, 24);
        drum.setColorAt(0.0, QColor(20, 20, 20));
        drum.setColorAt(0.5, QColor(78, 74, 70));
        drum.setColorAt(1.0, QColor(20, 20, 20));
        p.fillRect(c, drum);
        p.fillRect(QRectF(c.left(), 0, 1, 24), QColor(0, 0, 0));
        p.fillRect(QRectF(c.right() - 1, 0, 1, 24), QColor(0, 0, 0));
        p.fillPath(DigitPath(d, Font("Liberation Sans", true), QRectF(c.left() + 4, 4, 10, 16)), QColor(255, 140, 0));
    });
}

QImage TypographicalStrip()
{
    return Strip(21, 27, [](QPainter& p, int d, const QRectF& c) {
        p.fillRect(c, Qt::white);
        p.fillPath(DigitPath(d, Font("Liberation Mono", false), QRectF(c.left() + 4, 4, 13, 19)), Qt::black);
    });
}

// Segments a to g of a seven-segment digit.
constexpr bool kSegments[10][7] = {
    {1, 1, 1, 1, 1, 1, 0}, {0, 1, 1, 0, 0, 0, 0}, {1, 1, 0, 1, 1, 0, 1}, {1, 1, 1, 1, 0, 0, 1},
    {0, 1, 1, 0, 0, 1, 1}, {1, 0, 1, 1, 0, 1, 1}, {1, 0, 1, 1, 1, 1, 1}, {1, 1, 1, 0, 0, 0, 0},
    {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 0, 1, 1},
};

QImage LedStrip()
{
    return Strip(18, 24, [](QPainter& p, int d, const QRectF& c) {
        p.fillRect(c, Qt::black);
        // The digit's left, right, top, middle and bottom lines and the stroke width. Each half is
        // 9 high: 3 to 12 and 12 to 21.
        const double l = c.left() + 4, r = c.left() + 14, t = 3, m = 12, b = 21, w = 2.4;
        // A segment between two points, with pointed ends.
        auto segment = [&](QPointF a, QPointF z, bool on) {
            // Only level or upright segments work, and the points must run left to right or top to
            // bottom. The top segment from x 4 to 14 has its tips at 4.72 and 13.28 and its full
            // thickness from 5.92 to 12.08, which leaves a gap at the corners.
            const bool horizontal = a.y() == z.y();
            const QPointF along = horizontal ? QPointF(w / 2, 0) : QPointF(0, w / 2);
            const QPointF across = horizontal ? QPointF(0, w / 2) : QPointF(w / 2, 0);
            const QPolygonF poly({a + along * 0.6, a + along * 1.6 - across, z - along * 1.6 - across, z - along * 0.6,
                                  z - along * 1.6 + across, a + along * 1.6 + across});
            QPainterPath path;
            path.addPolygon(poly);
            // Unlit segments are still drawn, in dark green, so the whole figure 8 shows faintly
            // behind each digit.
            p.fillPath(path, on ? QColor(0, 255, 0) : QColor(0, 40, 0));
        };
        const bool* s = kSegments[d];
        segment({l, t}, {r, t}, s[0]);
        segment({r, t}, {r, m}, s[1]);
        segment({r, m}, {r, b}, s[2]);
        segment({l, b}, {r, b}, s[3]);
        segment({l, m}, {l, b}, s[4]);
        segment({l, t}, {l, m}, s[5]);
        segment({l, m}, {r, m}, s[6]);
    });
}

QImage GoldStrip()
{
    return Strip(18, 30, [](QPainter& p, int d, const QRectF& c) {
        p.fillRect(c, Qt::black);
        // The half-pixel offset lets the 1-wide pen, centred on the edge, cover whole pixels: the
        // left border fills exactly x 1 to 2 of the cell.
        const QRectF panel(c.left() + 1.5, 1.5, 15, 27);
        p.setPen(QPen(QColor(96, 80, 40), 1));
        p.setBrush(QColor(16, 14, 10));
        p.drawRoundedRect(panel, 2, 2);
        QLinearGradient gold(0, 5, 0, 25);
        gold.setColorAt(0.0, QColor(255, 230, 120));
        gold.setColorAt(0.5, QColor(230, 180, 30));
        gold.setColorAt(1.0, QColor(160, 110, 10));
        p.fillPath(DigitPath(d, Font("Liberation Serif", true), QRectF(c.left() + 4, 5, 10, 20)), gold);
    });
}

// ---------------------------------------------------------------- LEDs

constexpr int kLed = 13;

using Shape = std::function<bool(int x, int y)>;

bool InPolygon(const QPolygonF& poly, int x, int y)
{
    return poly.containsPoint(QPointF(x, y), Qt::OddEvenFill);
}

QPolygonF Star()
{
    // Tips at radius 6.3 alternate with notches at 2.6, 36 degrees apart, starting straight up
    // since y grows downwards. The centre lies at y 6.6 because the lower tips reach less far: the
    // star then spans about 0.3 to 11.7, even about row 6.
    QPolygonF poly;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 6.3 : 2.6;
        const double a = -M_PI / 2 + i * M_PI / 5;
        poly << QPointF(6 + r * std::cos(a), 6.6 + r * std::sin(a));
    }
    return poly;
}

// The limit is 5.5 squared: (11, 6) gives 25 and is inside, (12, 6) gives 36 and is outside. The
// free outer ring leaves room for the white edge drawn by Led.
bool Round(int x, int y) { return (x - 6) * (x - 6) + (y - 6) * (y - 6) <= 30.25; }
// The disc minus a second one centred 3 pixels further right; in row 6 only x 1 to 4 remain.
bool MoonLeft(int x, int y) { return Round(x, y) && (x - 9) * (x - 9) + (y - 6) * (y - 6) > 18.5; }
// The half width grows by one pixel every two rows, from x 6 alone in row 1 to x 1 to 11 in row
// 11.
bool TriangleUp(int x, int y) { return y >= 1 && y <= 11 && std::abs(x - 6) <= (y - 1) / 2.0 + 0.01; }
bool ParallelBack(int x, int y)
{
    if (y < 3 || y > 9) return false;
    // The row of 8 pixels moves right by one every two rows: it starts at x 1 in rows 3 and 4 and
    // at x 4 in row 9.
    const int left = 1 + (y - 3) / 2;
    return x >= left && x <= left + 7;
}

struct LedShape {
    const char* base;
    Shape inside;
};

const LedShape kShapes[] = {
    {"AMDMDLED", [](int x, int y) { return std::abs(x - 6) + std::abs(y - 6) <= 5; }},
    {"AMLPSLEDHRZ", [](int x, int y) { return (x - 6) * (x - 6) / 30.25 + (y - 6) * (y - 6) / 12.25 <= 1.0; }},
    {"AMLPSLEDVRT", [](int x, int y) { return (x - 6) * (x - 6) / 12.25 + (y - 6) * (y - 6) / 30.25 <= 1.0; }},
    {"AMMONLEDLEFT", MoonLeft},
    {"AMMONLEDRIGHT", [](int x, int y) { return MoonLeft(12 - x, y); }},
    {"AMPRLLEDBCK", ParallelBack},
    {"AMPRLLEDFWT", [](int x, int y) { return ParallelBack(12 - x, y); }},
    {"AMPNTLED", [](int x, int y) { return InPolygon(Star(), x, y); }},
    {"AMRNDLED", Round},
    {"AMRCTLEDHRZ", [](int x, int y) { return x >= 1 && x <= 11 && y >= 4 && y <= 8; }},
    {"AMRCTLEDVRT", [](int x, int y) { return x >= 4 && x <= 8 && y >= 1 && y <= 11; }},
    {"AMSQRLED", [](int x, int y) { return x >= 2 && x <= 10 && y >= 2 && y <= 10; }},
    {"AMTRILEDDWN", [](int x, int y) { return TriangleUp(x, 12 - y); }},
    {"AMTRILEDLEFT", [](int x, int y) { return TriangleUp(y, x); }},
    {"AMTRILEDRIGHT", [](int x, int y) { return TriangleUp(y, 12 - x); }},
    {"AMTRILEDUP", TriangleUp},
};

// Up and Down add a white edge outside the shape, on opposite sides. Flat is the one without the
// glint.
enum class Variant { Base, Up, Down, Flat };

// The sixteen colours of the LED bitmaps; the pictures use four of them.
QList<QRgb> LedPalette()
{
    // The order matters: Led writes pixels as indices into this list, and its enum relies on
    // positions 3, 7, 8 and 15.
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

QImage Led(const Shape& inside, Variant variant)
{
    enum : uchar { olive = 3, silver = 7, grey = 8, white = 15 };
    QImage image(kLed, kLed, QImage::Format_Indexed8);
    image.setColorTable(LedPalette());
    image.fill(olive);
    // Neighbours beyond the picture count as outside, so the tests below may ask for -1 or 13, and
    // a shape is only called with 0 to 12.
    auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < kLed && y < kLed && inside(x, y); };
    // Meant for pixels already known to be inside. Only the four direct neighbours count, so a gap
    // on the diagonal alone does not make an outline.
    auto outline = [&](int x, int y) { return !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1); };

    // Starts as an empty box around the body, the inside pixels that are not outline; maxX stays
    // -1 if there are none.
    int minX = kLed, minY = kLed, maxX = -1, maxY = -1;
    for (int y = 0; y < kLed; ++y)
        for (int x = 0; x < kLed; ++x) {
            if (!in(x, y)) {
                // An outside pixel whose right or lower neighbour is inside borders the shape at
                // its upper left. White there makes the LED look raised; white at the lower right
                // makes it look sunken.
                const bool upperLeft = in(x + 1, y) || in(x, y + 1);
                const bool lowerRight = in(x - 1, y) || in(x, y - 1);
                if ((variant == Variant::Up && upperLeft) || (variant == Variant::Down && lowerRight))
                    image.setPixel(x, y, white);
                continue;
            }
            if (outline(x, y)) {
                image.setPixel(x, y, grey);
                continue;
            }
            // A checkerboard of silver and grey gives a mixed tone within the sixteen colours.
            image.setPixel(x, y, (x + y) % 2 == 0 ? silver : grey);
            minX = std::min(minX, x), minY = std::min(minY, y);
            maxX = std::max(maxX, x), maxY = std::max(maxY, y);
        }
    if (variant != Variant::Flat && maxX >= 0) {
        // The glint: the body pixel nearest to a third of the way in from the
        // upper left, and the one right of it.
        const double gx = minX + (maxX - minX) / 3.0, gy = minY + (maxY - minY) / 3.0;
        int bx = -1, by = -1;
        double best = 1e9;
        for (int y = 0; y < kLed; ++y)
            for (int x = 0; x < kLed; ++x)
                if (in(x, y) && !outline(x, y) && (x - gx) * (x - gx) + (y - gy) * (y - gy) < best) {
                    best = (x - gx) * (x - gx) + (y - gy) * (y - gy);
                    bx = x, by = y;
                }
        // A body pixel was found, since maxX >= 0 is required above. For AMSQRLED the body spans 3
        // to 9, so the target is (5, 5), and (5, 5) and (6, 5) turn white.
        image.setPixel(bx, by, white);
        if (in(bx + 1, by) && !outline(bx + 1, by)) image.setPixel(bx + 1, by, white);
    }
    return image;
}

bool Save(const QImage& image, const std::string& folder, const std::string& name)
{
    const std::string path = folder + "/" + name + ".png";
    // The folder must already exist, as saving does not create it.
    if (image.save(QString::fromStdString(path), "PNG")) return true;
    std::fprintf(stderr, "drawbitmaps: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    // Needed before any font is used. It also removes Qt's own options from argc and argv, so the
    // check below counts only what is left.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawbitmaps FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // The first strip that cannot be written ends this chain and the later strips are skipped.
    bool ok = Save(SmallStrip(), folder, "SMALL") && Save(TraditionalStrip(), folder, "TRAD") &&
              Save(TypographicalStrip(), folder, "TYPO") && Save(LedStrip(), folder, "LED") &&
              Save(GoldStrip(), folder, "GOLD");
    const std::pair<Variant, const char*> variants[] = {
        {Variant::Base, ""}, {Variant::Up, "3DUP"}, {Variant::Down, "3DDWN"}, {Variant::Flat, "FLAT"}};
    // Save stands before ok in the loop, so every LED picture is tried even after a failure, and a
    // single failure still makes the exit code 1.
    for (const auto& shape : kShapes)
        for (const auto& [variant, suffix] : variants)
            ok = Save(Led(shape.inside, variant), folder, std::string(shape.base) + suffix) && ok;
    return ok ? 0 : 1;
}
