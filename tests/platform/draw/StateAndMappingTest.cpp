// Selection, saved states, mapping modes and clipping.
#include "platform/draw/ImageContext.h"
#include "platform/draw/RecordingContext.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(DrawState, SelectObjectReturnsWhatItReplaces)
{
    RecordingContext dc;
    const Pen first = Pen::Create(PS_DOT, 1, RGB(1, 2, 3));
    const Pen second = Pen::Create(PS_SOLID, 2, RGB(4, 5, 6));
    // Defaults reported: Pen{}, a white solid brush, Font{}, black text, OPAQUE background, and
    // TA_LEFT|TA_TOP.
    EXPECT_EQ(dc.SelectObject(first), Pen{});
    EXPECT_EQ(dc.SelectObject(second), first);
    EXPECT_EQ(dc.SelectObject(Brush::Null()), Brush::Solid(RGB(255, 255, 255)));
    Font arial;
    arial.faceName = QStringLiteral("Arial");
    EXPECT_EQ(dc.SelectObject(arial), Font{});
    EXPECT_EQ(dc.SetTextColor(RGB(9, 9, 9)), RGB(0, 0, 0));
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(dc.SetTextAlign(TA_RIGHT | TA_BOTTOM), TA_LEFT | TA_TOP);
    EXPECT_EQ(dc.GetTextColor(), RGB(9, 9, 9));
}

TEST(DrawState, RestoreDcBringsBackEverySavedPart)
{
    RecordingContext dc;
    dc.SetTextColor(RGB(1, 1, 1));
    // SaveDC returns a level that RestoreDC can name directly, skipping over the inner save.
    const int outer = dc.SaveDC();
    dc.SetTextColor(RGB(2, 2, 2));
    dc.SelectObject(Pen::Create(PS_DOT, 0, RGB(3, 3, 3)));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(300, 300);
    dc.MoveTo(5, 5);
    dc.SaveDC();
    dc.SetTextColor(RGB(4, 4, 4));

    // -1 pops the most recent save, here the inner one, restoring colour 2.
    ASSERT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetTextColor(), RGB(2, 2, 2));
    // Restoring the outer level undoes the pen, mapping mode, extents and current position set
    // after it.
    ASSERT_TRUE(dc.RestoreDC(outer));
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 1, 1));
    EXPECT_EQ(dc.GetCurrentPen(), Pen{});
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.LPtoDP({10, 10}), (POINT{10, 10}));
    EXPECT_EQ(dc.GetCurrentPosition(), (POINT{0, 0}));
    // RestoreDC(-1) reports false once no saved state is left.
    EXPECT_FALSE(dc.RestoreDC(-1)) << "nothing left to restore";
}

// One mapping: mode, window and viewport extents, viewport origin, and a logical point with its
// expected device point.
struct MappingCase {
    const char* name;
    int mode;
    SIZE window;
    SIZE viewport;
    POINT viewportOrg;
    POINT logical;
    POINT device;
};

TEST(DrawState, MappingModesTurnLogicalUnitsIntoPixels)
{
    // Worked: 100 * 2888 / 1444 = 200 and 100 * 500 / 1000 = 50. With an origin, 10 * 3 + 40 = 70.
    // Isotropic takes the smaller ratio of 2 and 4 for both axes, giving 200, 200. A negative
    // window extent flips y: 10 * 3 = 30 becomes -30.
    const MappingCase cases[] = {
        {"text ignores extents", MM_TEXT, {100, 100}, {300, 300}, {0, 0}, {10, 20}, {10, 20}},
        {"text with origin", MM_TEXT, {1, 1}, {1, 1}, {5, 7}, {10, 20}, {15, 27}},
        {"anisotropic scales each axis", MM_ANISOTROPIC, {1444, 1000}, {2888, 500}, {0, 0}, {100, 100}, {200, 50}},
        {"anisotropic with origin", MM_ANISOTROPIC, {100, 100}, {300, 300}, {40, 60}, {10, 10}, {70, 90}},
        {"isotropic keeps units square", MM_ISOTROPIC, {1364, 1000}, {2728, 4000}, {0, 0}, {100, 100}, {200, 200}},
        {"isotropic keeps signs", MM_ISOTROPIC, {100, -100}, {300, 600}, {0, 0}, {10, 10}, {30, -30}},
    };
    for (const MappingCase& c : cases) {
        RecordingContext dc;
        dc.SetMapMode(c.mode);
        dc.SetWindowExt(c.window.cx, c.window.cy);
        dc.SetViewportExt(c.viewport.cx, c.viewport.cy);
        dc.SetViewportOrg(c.viewportOrg.x, c.viewportOrg.y);
        EXPECT_EQ(dc.LPtoDP(c.logical), c.device) << c.name;
        // DPtoLP must invert each case exactly.
        EXPECT_EQ(dc.DPtoLP(c.device), c.logical) << c.name;
    }
}

TEST(DrawState, ShapesFollowTheMappingAndKeepPixelEdges)
{
    ImageContext dc(60, 60);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(200, 200);
    dc.SetViewportOrg(10, 0);
    dc.FillRect({5, 5, 10, 10}, Brush::Solid(RGB(255, 0, 0)));
    // Logical 5..10 is device 20..30 on x (after the origin) and 10..20 on y; right and bottom stay out.
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(fromQRgb(dc.image().pixel(20, 10)), RGB(255, 0, 0));
    EXPECT_EQ(fromQRgb(dc.image().pixel(29, 19)), RGB(255, 0, 0));
    EXPECT_EQ(fromQRgb(dc.image().pixel(30, 19)), RGB(255, 255, 255));
    EXPECT_EQ(fromQRgb(dc.image().pixel(29, 20)), RGB(255, 255, 255));
    EXPECT_EQ(fromQRgb(dc.image().pixel(19, 10)), RGB(255, 255, 255));
}

TEST(DrawState, ClippingLimitsDrawingUntilReleased)
{
    ImageContext dc(40, 20);
    dc.SaveDC();
    dc.IntersectClipRect(10, 0, 20, 20);
    // Clips intersect: x 10..20 from the first, y 5..10 from the second.
    dc.IntersectClipRect(0, 5, 40, 10);
    EXPECT_EQ(dc.GetClipBox(), (RECT{10, 5, 20, 10}));
    dc.FillRect({0, 0, 40, 20}, Brush::Solid(RGB(0, 0, 255)));
    EXPECT_EQ(dc.GetPixel(10, 5), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(19, 9), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(20, 9), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(15, 10), RGB(255, 255, 255));
    dc.RestoreDC(-1);
    // RestoreDC returns the clip to the whole image.
    EXPECT_EQ(dc.GetClipBox(), (RECT{0, 0, 40, 20}));
    dc.FillRect({0, 0, 40, 20}, Brush::Solid(RGB(0, 255, 0)));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 255, 0));
}

TEST(DrawState, ColourWordsConvertBothWays)
{
    // Red is the low byte and blue the high byte.
    EXPECT_EQ(RGB(0, 0, 192), 0xC00000u);
    EXPECT_EQ(RGB(0, 64, 0), 0x004000u);
    EXPECT_EQ(GetRValue(0xFFEFCE), 0xCE);
    EXPECT_EQ(GetGValue(0xFFEFCE), 0xEF);
    EXPECT_EQ(GetBValue(0xFFEFCE), 0xFF);
    EXPECT_EQ(toQColor(0xFFEFCE), QColor(206, 239, 255));
    EXPECT_EQ(fromQColor(QColor(206, 239, 255)), 0xFFEFCEu);
    // The alpha byte of the QRgb is dropped.
    EXPECT_EQ(fromQRgb(0xFF102030), RGB(0x10, 0x20, 0x30));
}

TEST(DrawState, DeviceCapsOfAScreenImage)
{
    ImageContext dc(640, 480);
    EXPECT_FALSE(dc.IsPrinting());
    // A screen image reports 96 pixels per inch and its own size in pixels.
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 640);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 480);
}
