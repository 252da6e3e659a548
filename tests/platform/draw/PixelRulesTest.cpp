// The pixel rules of the shapes, drawn into an image and read back.
#include "platform/draw/ImageContext.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);

// One probe: a point and the colour expected there.
struct PixelCase {
    int x;
    int y;
    COLORREF expected;
};

// Each mismatch is reported with its coordinates and the loop goes on, so one run shows every
// wrong pixel.
void expectPixels(const ImageContext& dc, std::initializer_list<PixelCase> cases)
{
    for (const PixelCase& c : cases)
        EXPECT_EQ(dc.GetPixel(c.x, c.y), c.expected) << "at (" << c.x << "," << c.y << ")";
}

} // namespace

TEST(PixelRules, RectangleOutlinesAndFillsWithoutRightAndBottomEdge)
{
    ImageContext dc(20, 20);
    dc.SelectObject(Pen::Create(PS_SOLID, 0, black));
    dc.SelectObject(Brush::Solid(red));
    // Box 2..8 by 2..6: the outline covers x 2..7 and y 2..5, leaving column 8 and row 6 out, and
    // the fill lies inside it.
    dc.Rectangle(2, 2, 8, 6);
    expectPixels(dc, {{2, 2, black}, {7, 2, black}, {2, 5, black}, {7, 5, black}, // outline corners
                      {8, 3, white}, {4, 6, white}, {1, 3, white}, {4, 1, white},  // outside
                      {3, 3, red}, {6, 4, red}});                                 // interior
}

TEST(PixelRules, RectangleWithNullPenFillsOnePixelLess)
{
    ImageContext dc(20, 20);
    dc.SelectObject(Pen::Null());
    dc.SelectObject(Brush::Solid(red));
    // Without an outline the fill ends one pixel short of the drawn case: x 2..6, y 2..4, so (7,4)
    // and (6,5) stay white.
    dc.Rectangle(2, 2, 8, 6);
    expectPixels(dc, {{2, 2, red}, {6, 4, red}, {7, 4, white}, {6, 5, white}});
}

TEST(PixelRules, FillRectAndFrameRectExcludeRightAndBottom)
{
    ImageContext dc(30, 20);
    dc.FillRect({2, 2, 8, 6}, Brush::Solid(blue));
    // FrameRect draws a one-pixel border inside the same half-open bounds FillRect uses; its
    // inside, e.g. (14,3), is untouched.
    dc.FrameRect({12, 2, 18, 6}, Brush::Solid(red));
    expectPixels(dc, {{2, 2, blue}, {7, 5, blue}, {8, 5, white}, {7, 6, white}, {1, 2, white},
                      {12, 2, red}, {17, 2, red}, {12, 5, red}, {17, 5, red}, {18, 3, white}, {14, 6, white},
                      {14, 3, white}});
}

TEST(PixelRules, LineToLeavesOutItsEndPixelAndMovesThePosition)
{
    ImageContext dc(20, 20);
    dc.MoveTo(1, 1);
    dc.LineTo(10, 1);
    // The first line leaves out (10,1), but the second starts there and draws it. Only (10,8), the
    // final end point, stays white.
    dc.LineTo(10, 8);
    EXPECT_EQ(dc.GetCurrentPosition(), (POINT{10, 8}));
    expectPixels(dc, {{1, 1, black}, {9, 1, black}, {10, 1, black}, {10, 7, black}, {10, 8, white}, {0, 1, white}});
}

TEST(PixelRules, PolylineLeavesOutItsLastPixelOnly)
{
    ImageContext dc(20, 20);
    const POINT points[] = {{1, 5}, {6, 5}, {6, 9}};
    // The inner vertex (6,5) is drawn by the second segment; only the last point (6,9) is left
    // out.
    dc.Polyline(points);
    expectPixels(dc, {{1, 5, black}, {6, 5, black}, {6, 8, black}, {6, 9, white}});
}

TEST(PixelRules, WidthZeroPenIsOnePixelWide)
{
    ImageContext dc(20, 20);
    dc.SelectObject(Pen::Create(PS_SOLID, 0, black));
    dc.MoveTo(0, 10);
    dc.LineTo(20, 10);
    // A width of 0 draws a single row: rows 9 and 11 stay white.
    expectPixels(dc, {{5, 9, white}, {5, 10, black}, {5, 11, white}});
}

TEST(PixelRules, DottedPenLeavesGapsFilledOnlyWhenOpaque)
{
    ImageContext dc(30, 10);
    dc.SelectObject(Pen::Create(PS_DOT, 1, black));
    // In transparent mode the dot gaps keep the white background.
    dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(0, 2);
    dc.LineTo(30, 2);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(red);
    // A plain fill between does not take the background away from the next dotted line.
    dc.FillRect(RECT{0, 8, 30, 9}, Brush::Solid(black));
    dc.MoveTo(0, 6);
    dc.LineTo(30, 6);

    int inkTransparent = 0;
    int gapsTransparent = 0;
    int gapsOpaque = 0;
    // Stops at 29 because LineTo leaves out x 30 and the image has no column 30. The equal counts
    // show the opaque line has the same dot pattern, with every gap filled in the background
    // colour.
    for (int x = 0; x < 29; ++x) {
        (dc.GetPixel(x, 2) == black ? inkTransparent : gapsTransparent) += 1;
        gapsOpaque += dc.GetPixel(x, 6) == red ? 1 : 0;
    }
    EXPECT_GT(inkTransparent, 8);
    EXPECT_GT(gapsTransparent, 8);
    EXPECT_EQ(gapsOpaque, gapsTransparent);
    // Ink at 0 and 2, gaps at 3 and 5, ink again at 6, consistent with runs of three.
    expectPixels(dc, {{0, 2, black}, {2, 2, black}, {3, 2, white}, {5, 2, white}, {6, 2, black}});
}

TEST(PixelRules, PieBetweenTwoRadialsAndTheDegeneratePieIsTheWholeEllipse)
{
    ImageContext dc(80, 40);
    dc.SelectObject(Pen::Null());
    dc.SelectObject(Brush::Solid(blue));
    // Counter-clockwise from the right (three o'clock) to the left: the upper half.
    dc.Pie(0, 0, 31, 31, 30, 15, 0, 15);
    // Start and end on the same point: the whole ellipse.
    dc.Pie(40, 0, 71, 31, 70, 15, 70, 15);
    expectPixels(dc, {{15, 5, blue}, {15, 25, white}, {3, 10, blue},
                      {55, 5, blue}, {55, 25, blue}, {43, 15, blue}, {67, 15, blue}, {41, 1, white}});
}

TEST(PixelRules, EllipseStaysInsideItsBox)
{
    ImageContext dc(30, 30);
    dc.SelectObject(Brush::Solid(red));
    // The default pen outlines it in black at x 0 and 20 but never at 21, the right edge of the
    // box. The box corner (1,1) lies outside the curve.
    dc.Ellipse(0, 0, 21, 21);
    expectPixels(dc, {{10, 10, red}, {10, 0, black}, {0, 10, black}, {20, 10, black}, {10, 20, black},
                      {21, 10, white}, {10, 21, white}, {1, 1, white}});
}

TEST(PixelRules, PolygonIsFilledAndOutlined)
{
    ImageContext dc(30, 30);
    dc.SelectObject(Brush::Solid(red));
    const POINT triangle[] = {{2, 2}, {22, 2}, {2, 22}};
    // (20,20) lies beyond the long edge from (22,2) to (2,22) (x + y = 24), so it stays white.
    dc.Polygon(triangle);
    expectPixels(dc, {{2, 2, black}, {12, 2, black}, {6, 6, red}, {20, 20, white}});
}

TEST(PixelRules, BlockTransfersCopyAndStretch)
{
    ImageContext source(4, 4);
    source.FillRect({0, 0, 2, 2}, Brush::Solid(red));
    source.FillRect({2, 2, 4, 4}, Brush::Solid(blue));

    ImageContext dc(20, 20);
    // Copies the 4 by 4 source to 10..13. (14,14) is outside the copy.
    dc.BitBlt(10, 10, 4, 4, source, 0, 0);
    // Doubles each source pixel. Source red 0..1 becomes 0..3 and source blue 2..3 becomes 4..7.
    // (4,0) maps to the source's untouched white (2,0).
    dc.StretchBlt(0, 0, 8, 8, source, 0, 0, 4, 4);
    expectPixels(dc, {{10, 10, red}, {11, 11, red}, {12, 12, blue}, {13, 13, blue}, {14, 14, white},
                      {0, 0, red}, {3, 3, red}, {4, 4, blue}, {7, 7, blue}, {8, 8, white}, {4, 0, white}});
}

TEST(PixelRules, SetPixelAndGetPixelUseColourWords)
{
    ImageContext dc(4, 4);
    // SetPixel returns the colour it set, and GetPixel reads back the same word. x 4 equals the
    // width, so it lies outside and gives CLR_INVALID.
    EXPECT_EQ(dc.SetPixel(1, 2, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(1, 2), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(4, 0), CLR_INVALID);
}
