// Text placement on a real font: the reference point, the alignments, rotation, fallback faces and DrawText.
#include "platform/draw/ImageContext.h"

#include <gtest/gtest.h>

#include <optional>

using namespace platform;

namespace {

// The bounding box of every pixel that is not white.
std::optional<QRect> inkBox(const QImage& image)
{
    std::optional<QRect> box;
    // Scans every row and column and masks off the alpha byte so only the RGB value decides. An
    // all-white image leaves the optional empty, which the callers assert against.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                box = box ? box->united(QRect(x, y, 1, 1)) : QRect(x, y, 1, 1);
    return box;
}

// Only the face name, height and escapement are set; every other field keeps the default of a Font
// made with no arguments. The rotation test passes 900 for an upward line.
Font face(const char* name, int height, int escapement = 0)
{
    Font font;
    font.faceName = QString::fromLatin1(name);
    font.height = height;
    font.escapement = escapement;
    return font;
}

// Pairs a label for failure messages with one horizontal and one vertical TA_ flag.
struct AlignCase {
    const char* name;
    unsigned align;
};

} // namespace

TEST(Text, AlignmentPlacesTheCellAroundTheReferencePoint)
{
    // Every case draws at (100, 50), so the expected cell corner comes from that point, the text
    // extent and the font metrics.
    const AlignCase cases[] = {
        {"left top", TA_LEFT | TA_TOP},
        {"right bottom", TA_RIGHT | TA_BOTTOM},
        {"centre baseline", TA_CENTER | TA_BASELINE},
    };
    for (const AlignCase& c : cases) {
        // A fresh context for each case, so ink left by one alignment cannot widen the next case's
        // bounding box.
        ImageContext dc(200, 100);
        // With a transparent background the cell is not filled, so only glyph strokes count as
        // ink.
        dc.SetBkMode(TRANSPARENT);
        dc.SelectObject(face("DejaVu Sans", 30));
        dc.SetTextAlign(c.align);
        dc.TextOut(100, 50, QStringLiteral("HHH"));
        const TEXTMETRIC tm = dc.GetTextMetrics();
        const SIZE extent = dc.GetTextExtent(QStringLiteral("HHH"));
        const std::optional<QRect> ink = inkBox(dc.image());
        ASSERT_TRUE(ink) << c.name;

        // For the horizontal part, left starts the cell at x=100, right ends it there, and centre
        // takes half the extent. For example, an extent of 60 gives 40 for right and 70 for
        // centre.
        const int cellLeft = (c.align & TA_HORIZONTAL_MASK) == TA_LEFT ? 100
                             : (c.align & TA_HORIZONTAL_MASK) == TA_RIGHT ? 100 - extent.cx
                                                                          : 100 - extent.cx / 2;
        // For the vertical part, top starts the cell at y=50 and bottom ends it there, at 50 −
        // tmHeight. Baseline puts the ascent above the point, at 50 − tmAscent.
        const int cellTop = (c.align & TA_VERTICAL_MASK) == TA_TOP      ? 50
                            : (c.align & TA_VERTICAL_MASK) == TA_BOTTOM ? 50 - tm.tmHeight
                                                                        : 50 - tm.tmAscent;
        // Capital letters sit inside the cell: below its internal leading and on the baseline.
        EXPECT_GE(ink->top(), cellTop) << c.name;
        // Four pixels of slack below the internal leading allow for where the top of H is drawn.
        EXPECT_LE(ink->top(), cellTop + tm.tmInternalLeading + 4) << c.name;
        // H has no descender, so its lowest ink row is the last row above the baseline: cellTop +
        // tmAscent − 1, within one pixel.
        EXPECT_NEAR(ink->bottom(), cellTop + tm.tmAscent - 1, 1) << c.name;
        EXPECT_GE(ink->left(), cellLeft) << c.name;
        EXPECT_LE(ink->right(), cellLeft + extent.cx) << c.name;
    }
}

TEST(Text, OpaqueTextFillsItsCellWithTheBackgroundColour)
{
    ImageContext dc(100, 60);
    dc.SelectObject(face("DejaVu Sans", 20));
    dc.SetBkColor(RGB(0, 255, 0));
    dc.TextOut(10, 10, QStringLiteral("x"));
    // The background mode is opaque by default, so the cell's top-left pixel at (10, 10) is green
    // even though the glyph 'x' does not reach it. The row just above the top-aligned cell stays
    // white.
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(10, 9), RGB(255, 255, 255));
}

TEST(Text, PositiveHeightIsTheCellAndNegativeHeightTheEm)
{
    ImageContext dc(10, 10);
    dc.SelectObject(face("DejaVu Sans", 26));
    // A positive height is the whole cell, so tmHeight matches 26 within a pixel, and the extent's
    // cy equals tmHeight exactly.
    EXPECT_NEAR(dc.GetTextMetrics().tmHeight, 26, 1);
    EXPECT_EQ(dc.GetTextExtent(QStringLiteral("ab")).cy, dc.GetTextMetrics().tmHeight);
    // A negative height sets the em, so the cell is the em plus the internal leading and exceeds
    // 20.
    dc.SelectObject(face("DejaVu Sans", -20));
    EXPECT_GT(dc.GetTextMetrics().tmHeight, 20);
    EXPECT_GT(dc.GetTextMetrics().tmInternalLeading, 0);
}

TEST(Text, MissingFaceFallsBackToDejaVuSansAndPointFontsUseScreenResolution)
{
    ImageContext dc(10, 10);
    dc.SelectObject(face("DejaVu Sans", 24));
    const SIZE reference = dc.GetTextExtent(QStringLiteral("Quillon"));
    dc.SelectObject(face("No Such Face At All", 24));
    // A face that cannot be found measures exactly like DejaVu Sans at the same height.
    EXPECT_EQ(dc.GetTextExtent(QStringLiteral("Quillon")), reference);

    // Point sizes are in tenths and give negative heights at 96 dots per inch. For example, 150 is
    // 15 pt, and 15 × 96 / 72 = 20; 250 gives 33.3, which becomes 33; 100 gives 13; 90 gives 12.
    EXPECT_EQ(Font::Point(150, QStringLiteral("Arial")).height, -20);
    EXPECT_EQ(Font::Point(250, QStringLiteral("Arial")).height, -33);
    EXPECT_EQ(Font::Point(100, QStringLiteral("Arial")).height, -13);
    EXPECT_EQ(Font::Point(90, QStringLiteral("Arial")).height, -12);
}

TEST(Text, EscapementNinetyDegreesReadsUpward)
{
    ImageContext dc(100, 200);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(face("DejaVu Sans", 20, 900));
    dc.TextOut(50, 150, QStringLiteral("HHHHHH"));
    const std::optional<QRect> ink = inkBox(dc.image());
    ASSERT_TRUE(ink);
    // Six H's turned by 900 form a column more than twice as tall as it is wide. The column rises
    // from the reference point, so no ink lies below y=150.
    EXPECT_GT(ink->height(), ink->width() * 2);
    EXPECT_LE(ink->bottom(), 150);
    EXPECT_GE(ink->left(), 50) << "the cell's top lies to the right of an upward line";
}

TEST(Text, DrawTextClipsToItsRectangleUnlessAskedNotTo)
{
    // The test runs once clipped and once with DT_NOCLIP. Eight W's are far wider than the
    // 30-pixel rectangle from x=10 to x=40.
    for (const bool noClip : {false, true}) {
        ImageContext dc(200, 40);
        dc.SetBkMode(TRANSPARENT);
        dc.SelectObject(face("DejaVu Sans", 20));
        RECT rect{10, 10, 40, 30};
        dc.DrawText(QStringLiteral("WWWWWWWW"), rect, DT_SINGLELINE | (noClip ? DT_NOCLIP : 0u));
        const std::optional<QRect> ink = inkBox(dc.image());
        ASSERT_TRUE(ink);
        // A RECT's right edge is exclusive, so clipped ink stops by column 39, while unclipped
        // text runs past column 60.
        if (noClip)
            EXPECT_GT(ink->right(), 60);
        else
            EXPECT_LE(ink->right(), 39);
    }
}

TEST(Text, TextColourPersistsAcrossCalls)
{
    ImageContext dc(100, 40);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(face("DejaVu Sans", 24));
    dc.SetTextColor(RGB(0, 0, 255));
    dc.TextOut(0, 0, QStringLiteral("I"));
    // A line drawn between the two TextOut calls must not reset the text colour set before them.
    dc.MoveTo(0, 39);
    dc.LineTo(100, 39);
    dc.TextOut(50, 0, QStringLiteral("I"));
    // Searches the area of the second I, columns 50–69 and rows 0–29, for any exactly blue pixel.
    bool blueInk = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 50; x < 70; ++x)
            blueInk = blueInk || dc.GetPixel(x, y) == RGB(0, 0, 255);
    EXPECT_TRUE(blueInk);
    EXPECT_EQ(dc.GetPixel(10, 39), RGB(0, 0, 0)) << "lines keep the pen's colour";
}
