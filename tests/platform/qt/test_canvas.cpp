/*
 * Draws on small pictures in memory, reads the pixels back and compares them with exact
 * expectations. The rules held here are those of Windows GDI drawing: a line omits its end pixel,
 * right and bottom edges are exclusive, and text is placed by alignment flags. Touched collects
 * what is no longer white and BoxOf measures one colour, so both depend on a picture that starts
 * white. Tests that draw several cases on one canvas call SetSize in between to get a white
 * picture again.
 */
#include "platform/qt/canvas.h"
#include "support/qtapp.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include <algorithm>
#include <vector>

using namespace platform;

namespace {

using Points = std::vector<TPoint>;

class CanvasTest : public testing::Test {
protected:
    // Qt needs its application object before fonts can be used, so it is made before any canvas
    // measures or draws text.
    void SetUp() override { testsupport::QtApp(); }

    // The pixels that are no longer white, row by row.
    static Points Touched(const ImageCanvas& c)
    {
        Points out;
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x)
                if (c.Pixel(x, y) != clWhite) out.push_back({x, y});
        return out;
    }
    // Uses the order in which Touched scans, so the expected pixels may be listed in the order
    // they are drawn.
    static Points Sorted(Points p)
    {
        std::sort(p.begin(), p.end(), [](TPoint a, TPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        return p;
    }
    // The box around the pixels of one colour, right and bottom exclusive.
    static TRect BoxOf(const ImageCanvas& c, TColor color)
    {
        // The box starts inside out, so the first matching pixel sets all four sides. If the
        // colour does not occur, right stays -1, which callers can test for.
        TRect box{c.Width(), c.Height(), -1, -1};
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x)
                if (c.Pixel(x, y) == color) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
        return box;
    }
};

TEST_F(CanvasTest, LinesLeaveOutTheEndPixelAndBreakTiesTowardsTheStart)
{
    struct Case {
        TPoint from, to;
        Points pixels;
    };
    // A tie goes to the side of the start. From (0,0) to (4,2) the exact y at x = 1 is 0.5 and
    // becomes 0; drawn backwards, the exact y at x = 3 is 1.5 and becomes 2. The two directions
    // therefore set different pixels.
    const Case cases[] = {
        {{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {{5, 1}, {1, 1}, {{2, 1}, {3, 1}, {4, 1}, {5, 1}}},
        {{2, 6}, {2, 3}, {{2, 4}, {2, 5}, {2, 6}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {{4, 2}, {0, 0}, {{4, 2}, {3, 2}, {2, 1}, {1, 1}}},
        {{0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {{3, 3}, {3, 3}, {}},
        {{-3, 2}, {3, 2}, {{0, 2}, {1, 2}, {2, 2}}},
    };
    for (const auto& c : cases) {
        ImageCanvas canvas(8, 8);
        canvas.MoveTo(c.from.x, c.from.y);
        canvas.LineTo(c.to.x, c.to.y);
        EXPECT_EQ(Touched(canvas), Sorted(c.pixels)) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        // The pen moves to the end point although that pixel is not drawn, so a following LineTo
        // starts there and fills it in.
        EXPECT_EQ(canvas.PenPos(), c.to);
    }
}

TEST_F(CanvasTest, HugeLinesAreClippedWithoutWalkingTheirLength)
{
    // From -2^30 to 2^30 is a distance of 2^31, one more than an int can hold, and far too many
    // steps to walk one by one.
    constexpr int big = 1 << 30;
    ImageCanvas canvas(20, 10);
    canvas.MoveTo(-big, 5);
    canvas.LineTo(big, 5);
    canvas.MoveTo(7, big);
    canvas.LineTo(7, -big);
    canvas.MoveTo(-big, -big);
    canvas.LineTo(big, big);
    Points expected;
    for (int x = 0; x < 20; ++x) expected.push_back({x, 5});
    for (int y = 0; y < 10; ++y) expected.push_back({7, y});
    for (int i = 0; i < 10; ++i) expected.push_back({i, i});
    std::sort(expected.begin(), expected.end(), [](TPoint a, TPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    // The lines cross at (7,5), (5,5) and (7,7). Touched reports a pixel once, so the doubles go;
    // unique finds them only because the list is sorted.
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(Touched(canvas), expected);

    // Shapes far larger than the picture: the visible part only.
    canvas.SetSize(20, 10);
    canvas.Brush().Color = clRed;
    canvas.Rectangle(-big, -big, big, big);
    EXPECT_EQ(BoxOf(canvas, clRed), (TRect{0, 0, 20, 10}));
    canvas.Ellipse(-big, -big, big, big);
    EXPECT_EQ(BoxOf(canvas, clRed), (TRect{0, 0, 20, 10}));
}

TEST_F(CanvasTest, XorPenSetsEveryPixelOnceAndTwiceRestores)
{
    ImageCanvas canvas(12, 12);
    canvas.Pen().Mode = pmXor;
    canvas.Pen().Color = clRed;
    const TPoint diamond[] = {{6, 2}, {10, 6}, {6, 10}, {2, 6}, {6, 2}};
    canvas.Polyline(diamond);
    const Points once = Touched(canvas);
    // Four sides of four pixels make 16. If both strokes at a corner drew it, xor would turn it
    // white again and only 12 would be left.
    EXPECT_EQ(once.size(), 16u);  // each corner once, by the stroke that starts there
    // White xor red clears the red part and leaves green and blue, which is aqua.
    for (const auto& p : once) EXPECT_EQ(canvas.Pixel(p.x, p.y), clAqua);
    canvas.Polyline(diamond);
    // The shapes overlap and are drawn in turn, but the order does not matter with xor: each one
    // comes twice and cancels itself.
    canvas.Rectangle(1, 1, 9, 7);
    canvas.Ellipse(2, 3, 11, 12);
    canvas.Rectangle(1, 1, 9, 7);
    canvas.Ellipse(2, 3, 11, 12);
    EXPECT_TRUE(Touched(canvas).empty());
}

TEST_F(CanvasTest, RectangleIsOutlinedAndFilledWithRightAndBottomExclusive)
{
    ImageCanvas canvas(8, 8);
    canvas.Pen().Color = clBlack;
    canvas.Brush().Color = clRed;
    // Sorted, the corners are left 1, top 1, right 5 and bottom 4, which covers columns 1 to 4 and
    // rows 1 to 3.
    canvas.Rectangle(5, 4, 1, 1);  // corners in any order
    const char* expected[] = {
        "........",
        ".####...",
        ".#rr#...",
        ".####...",
        "........",
    };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) {
            const char want = expected[y][x];
            const TColor got = canvas.Pixel(x, y);
            EXPECT_EQ(got, want == '#' ? clBlack : want == 'r' ? clRed : clWhite) << x << "," << y;
        }
    canvas.Brush().Style = bsClear;
    // This covers columns 0 to 2 and rows 5 to 7, so (1,6) is the one inner pixel and (2,6) lies
    // on the right edge.
    canvas.Rectangle(0, 5, 3, 8);
    EXPECT_EQ(canvas.Pixel(1, 6), clWhite);
    EXPECT_EQ(canvas.Pixel(2, 6), clBlack);
}

TEST_F(CanvasTest, FillRectCopiesTheBrushWhateverThePenMode)
{
    ImageCanvas canvas(6, 6);
    canvas.Pen().Mode = pmXor;
    canvas.Brush().Color = clAppWorkSpace;
    canvas.FillRect({1, 2, 4, 3});
    // The second fill shows that the pen mode plays no part: with xor it would bring the white
    // back.
    canvas.FillRect({1, 2, 4, 3});
    canvas.FillRect({5, 5, 4, 6});  // turned round: nothing
    EXPECT_EQ(BoxOf(canvas, clGray), (TRect{1, 2, 4, 3}));
    // Three columns by one row; the reversed rectangle added nothing, whereas Rectangle sorts its
    // corners.
    EXPECT_EQ(Touched(canvas).size(), 3u);
}

TEST_F(CanvasTest, BrushCopyPaintsTheKeyColourInTheBrushColour)
{
    QImage source(3, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, ToQRgb(clOlive));
    source.setPixel(1, 0, ToQRgb(clSilver));
    source.setPixel(2, 0, ToQRgb(clGray));
    ImageCanvas canvas(4, 1);
    canvas.Brush().Color = clLime;
    // The copy is moved right by one column. Silver is the key, so the middle pixel takes the
    // brush's lime and the other two keep their colours.
    canvas.BrushCopy({1, 0, 4, 1}, source, {0, 0, 3, 1}, clSilver);
    EXPECT_EQ(canvas.Pixel(0, 0), clWhite);
    EXPECT_EQ(canvas.Pixel(1, 0), clOlive);
    EXPECT_EQ(canvas.Pixel(2, 0), clLime);
    EXPECT_EQ(canvas.Pixel(3, 0), clGray);
}

TEST_F(CanvasTest, CopyRectScalesAndLeavesOutWhatLiesOutsideTheSource)
{
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, ToQRgb(clRed));
    source.setPixel(1, 0, ToQRgb(clBlue));
    ImageCanvas canvas(6, 2);
    // Each source pixel is doubled in both directions and covers 2 x 2 pixels.
    canvas.CopyRect({0, 0, 4, 2}, source, {0, 0, 2, 1});
    // The source has columns 0 and 1 only. Column 1 lands on x = 4; column 2 does not exist, so x
    // = 5 stays white.
    canvas.CopyRect({4, 0, 6, 1}, source, {1, 0, 3, 1});
    const TColor row[] = {clRed, clRed, clBlue, clBlue, clBlue, clWhite};
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(canvas.Pixel(x, 0), row[x]) << x;
        // The second copy was one row high, so in row 1 only the first four columns have a
        // counterpart in the table.
        if (x < 4) {
            EXPECT_EQ(canvas.Pixel(x, 1), row[x]) << x;
        }
    }
}

// With the font in the brush colour the text becomes its opaque box, whose
// place shows where the alignment put the reference point.
TEST_F(CanvasTest, AlignmentFlagsPlaceTheTextBoxAroundTheReferencePoint)
{
    ImageCanvas canvas(120, 80);
    canvas.Font().Name = "ARIAL";
    canvas.Font().Color = clBlack;
    canvas.Brush().Color = clBlack;
    const std::string text = "1000";
    const int w = canvas.TextWidth(text), h = canvas.TextHeight(text);
    // Taken from the same font mapping as the canvas uses, since baseline alignment puts the top
    // of the box this far above the reference point.
    const int ascent = QFontMetrics(QtFontFor(canvas.Font())).ascent();
    ASSERT_GT(w, 10);
    struct Case {
        unsigned align;
        TRect box;
    };
    const int x = 60, y = 40;
    // Centring halves the width in whole numbers, so an odd width leaves its extra pixel on the
    // right: a width of 25 at x = 60 reaches from 48 to 73, right exclusive.
    const Case cases[] = {
        {TA_LEFT | TA_TOP, {x, y, x + w, y + h}},
        {TA_CENTER | TA_TOP, {x - w / 2, y, x - w / 2 + w, y + h}},
        {TA_RIGHT | TA_BASELINE, {x - w, y - ascent, x, y - ascent + h}},
        {TA_CENTER | TA_BOTTOM, {x - w / 2, y - h, x - w / 2 + w, y}},
        {TA_RIGHT | TA_BOTTOM, {x - w, y - h, x, y}},
    };
    for (const auto& c : cases) {
        canvas.SetSize(120, 80);
        canvas.SetTextAlign(c.align);
        canvas.TextOut(x, y, text);
        EXPECT_EQ(BoxOf(canvas, clBlack), c.box) << c.align;
    }

    // Turned upward about the point: the text's bottom faces right.
    canvas.SetSize(120, 80);
    // Escapement counts tenths of a degree, anticlockwise. Width and height change places: with a
    // width of 25 at y = 40 the text starts at the bottom, 12 below the point, and ends 13 above
    // it.
    canvas.Font().Escapement = 900;
    canvas.SetTextAlign(TA_CENTER | TA_BOTTOM);
    canvas.TextOut(x, y, text);
    EXPECT_EQ(BoxOf(canvas, clBlack), (TRect{x - h, y - (w - w / 2), x, y + w / 2}));
}

TEST_F(CanvasTest, TextIsOpaqueOnlyWithASolidBrush)
{
    ImageCanvas canvas(60, 30);
    canvas.Brush().Color = clYellow;
    canvas.TextOut(2, 2, "Volt");
    EXPECT_EQ(canvas.Pixel(2, 2), clYellow);
    canvas.SetSize(60, 30);
    canvas.Brush().Style = bsClear;
    canvas.TextOut(2, 2, "Volt");
    // The -1 means that no yellow was found: a clear brush paints no box, while the next check
    // shows that the letters were still drawn.
    EXPECT_EQ(BoxOf(canvas, clYellow).right, -1);
    EXPECT_FALSE(Touched(canvas).empty());
    canvas.SetSize(60, 30);
    canvas.TextOut(2, 2, "");
    EXPECT_TRUE(Touched(canvas).empty());
}

TEST_F(CanvasTest, WindowsFaceNamesUseTheInstalledLookAlikesInPixels)
{
    TFont font;
    font.Name = "ARIAL";
    font.SetSize(8);
    // At 96 dots per inch, 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11.
    EXPECT_EQ(font.Height, 11);
    const QFont q = QtFontFor(font);
    // QFontInfo names the font that Qt really picked, so this check also needs the Liberation
    // fonts to be installed.
    EXPECT_EQ(QFontInfo(q).family().toStdString(), "Liberation Sans");
    EXPECT_EQ(q.pixelSize(), 11);
    EXPECT_EQ(FontFamilyFor("MS Sans Serif").toStdString(), "Liberation Sans");
    EXPECT_EQ(FontFamilyFor("Courier New").toStdString(), "Liberation Mono");
    EXPECT_EQ(FontFamilyFor("Unbekannt").toStdString(), "Liberation Sans");
}

}  // namespace
