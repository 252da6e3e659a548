// The off-screen context: drawn into its bitmap, copied to the target in one block at the end.
#include "app/charts/CMemDC.h"
#include "platform/draw/RecordingContext.h"

#include <gtest/gtest.h>

using namespace platform;

// The target is green all over, and red is drawn through the memory context using the target's own
// coordinates. The red appears only once the inner block ends and the memory context is destroyed.
TEST(MemDC, CopiesItsPictureToTheTargetWhenItGoesAway)
{
    struct Case {
        const char* name;
        RECT rect;
    };
    const Case cases[] = {{"client rectangle", {0, 0, 40, 30}}, {"rectangle away from the corner", {10, 10, 50, 40}}};
    for (const Case& c : cases) {
        ImageContext target(60, 50);
        target.FillRect({0, 0, 60, 50}, Brush::Solid(RGB(0, 255, 0)));
        {
            CMemDC memory(&target, c.rect);
            memory.FillRect({c.rect.left + 5, c.rect.top + 5, c.rect.left + 15, c.rect.top + 10}, Brush::Solid(RGB(255, 0, 0)));
            EXPECT_EQ(target.GetPixel(c.rect.left + 5, c.rect.top + 5), RGB(0, 255, 0)) << c.name << ": not before the end";
        }
        EXPECT_EQ(target.GetPixel(c.rect.left + 5, c.rect.top + 5), RGB(255, 0, 0)) << c.name;
        EXPECT_EQ(target.GetPixel(c.rect.left + 14, c.rect.top + 9), RGB(255, 0, 0)) << c.name;
        // Pixels of the rectangle left undrawn come out white. The pixel at right, bottom stays
        // green, so right and bottom lie outside the copy.
        EXPECT_EQ(target.GetPixel(c.rect.left, c.rect.top), RGB(255, 255, 255)) << c.name << ": the bitmap starts white";
        EXPECT_EQ(target.GetPixel(c.rect.right - 1, c.rect.bottom - 1), RGB(255, 255, 255)) << c.name;
        EXPECT_EQ(target.GetPixel(c.rect.right, c.rect.bottom), RGB(0, 255, 0)) << c.name << ": outside the rectangle";
    }
}

TEST(MemDC, IsOneBlockTransferOnTheTarget)
{
    RecordingContext target;
    {
        CMemDC memory(&target, {10, 20, 110, 70});
        memory.MoveTo(10, 20);
        memory.LineTo(100, 20);
    }
    // The recorded call holds the destination corner 10,20, width 110 - 10 = 100, height 70 - 20 =
    // 50 and the source corner 10,20. The line itself never reaches the target.
    EXPECT_EQ(target.calls().join(u'\n').toStdString(), "BitBlt(10,20,100,50,10,20)");
}
