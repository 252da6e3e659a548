// Colour cells and the pressure colour scale.
#include "app/charts/PressureColorScale.h"
#include "platform/draw/ImageContext.h"
#include "platform/draw/RecordingContext.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ColorCell, FillsItsRectangleWithItsColourAndNoOutline)
{
    CColorCell cell;
    // The fill comes out as RGB(206,239,255), so the colour number keeps red in its lowest byte
    // and blue in its highest, as RGB packs it.
    cell.SetColor(0xFFEFCE);
    EXPECT_EQ(cell.GetColor(), 0xFFEFCEu);

    RecordingContext recorder;
    // The four numbers are edges, not a size: the fill covers x 10 to 29 and y 20 to 39, which is
    // why pixel 29,39 is filled and 30,39 keeps the white ground.
    cell.FillRect(&recorder, 10, 20, 30, 40);
    EXPECT_EQ(recorder.calls().join(u'\n').toStdString(), "FillRect(10,20,30,40,Brush(RGB(206,239,255)))");

    ImageContext image(40, 40);
    cell.FillRect(&image, 10, 20, 30, 40);
    EXPECT_EQ(image.GetPixel(10, 20), RGB(206, 239, 255));
    EXPECT_EQ(image.GetPixel(29, 39), RGB(206, 239, 255));
    EXPECT_EQ(image.GetPixel(30, 39), RGB(255, 255, 255));
    // The fill paints with its own brush and leaves the context's selected brush as it was.
    EXPECT_EQ(image.GetCurrentBrush(), Brush::Solid(RGB(255, 255, 255))) << "the selected brush is left alone";
}

TEST(PressureColorScale, HasTwentySixBlackCellsAndClampsItsIndex)
{
    PressureColorScale scale;
    EXPECT_EQ(scale.size(), 26);
    for (int i = 0; i < scale.size(); ++i)
        EXPECT_EQ(scale[i].GetColor(), 0u);

    scale[0].SetColor(RGB(255, 255, 255));
    scale[25].SetColor(RGB(255, 0, 0));
    // An index below 0 reads cell 0 and one past 25 reads cell 25, so 0xFF / 2 = 127 lands on the
    // last cell.
    EXPECT_EQ(scale[-1].GetColor(), RGB(255, 255, 255));
    EXPECT_EQ(scale[26].GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(scale[0xFF / 2].GetColor(), RGB(255, 0, 0)) << "a 'none' pressure byte halved";
    EXPECT_EQ(gPressureColorScale[5].GetColor(), 0u) << "black until the daily view stores its colours";
}
