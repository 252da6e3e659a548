// A night of the demo card set drawn as the detail view lays it out, through the QPainter context into an
// image saved as PNG; the picture read back must show each band's curve in its colour.
#include <QImage>

#include "platform/draw/ImageContext.h"
#include "tests/app/data/charts/ChartFixture.h"
#include "tools/demo-card/DemoCardSet.h"

using namespace charttest;
using platform::COLORREF;
using platform::RGB;

namespace {

struct BandArea
{
    const char* name;
    int top;
    int height;
    COLORREF colour;
    int minimumPixels = 390;  // a curve across most of the band's width leaves a pixel in every column
};

int PixelsOfColour(const QImage& image, int left, int top, int right, int bottom, COLORREF colour)
{
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x)
            count += platform::fromQRgb(image.pixel(x, y)) == colour ? 1 : 0;
    return count;
}

class ChartRenderTest : public ChartSourceTest
{
};

TEST_F(ChartRenderTest, DemoNightRenderedToPngShowsEveryCurve)
{
    OpenAtDay(demo::DemoSingleNight(3));
    int start = 0;
    int length = 0;
    m_source->GetUsageTimeRange(&start, &length);
    ASSERT_EQ(start, 660);
    ASSERT_EQ(length, 180) << "23:00 to 02:00";
    m_source->SetTimeWindow(start / 60, length / 60);

    const int x = 200;
    const int cx = 780;
    const BandArea bands[] = {
        {"pressure", 60, 70, RGB(0, 0, 192)},      {"leak", 170, 50, RGB(0, 0, 192)},
        {"events", 260, 40, RGB(192, 192, 0), 20},     {"SpO2", 340, 50, RGB(0, 0, 160)},
        {"tidal volume", 430, 50, RGB(0, 0, 160)}, {"respiratory rate", 520, 50, RGB(0, 0, 160)},
        {"pulse rate", 610, 50, RGB(0, 0, 160)},   {"flow", 700, 50, RGB(0, 0, 192)},
    };
    platform::ImageContext dc(1024, 768);
    EXPECT_TRUE(m_source->DrawPressureChart(&dc, x, bands[0].top, cx, bands[0].height, 0, 0, 244, false));
    EXPECT_TRUE(m_source->DrawLeakChart(&dc, x, 0, cx, 0, bands[1].top, bands[1].height, 244, false));
    EXPECT_TRUE(m_source->DrawApneaChart(&dc, x, 0, cx, 0, bands[2].top, bands[2].height, 244, false));
    EXPECT_TRUE(m_source->DrawSpO2Chart(&dc, x, 0, cx, 0, bands[3].top, bands[3].height, 244, false));
    EXPECT_TRUE(m_source->DrawTidalVolumeChart(&dc, x, 0, cx, 0, bands[4].top, bands[4].height, 244, false));
    EXPECT_TRUE(m_source->DrawRespRateChart(&dc, x, 0, cx, 0, bands[5].top, bands[5].height, 244, false));
    EXPECT_TRUE(m_source->DrawPulseRateChart(&dc, x, 0, cx, 0, bands[6].top, bands[6].height, 244, false));
    EXPECT_TRUE(m_source->DrawWaveform(start + 60, &dc, x, bands[7].top, cx, bands[7].height));
    m_source->DrawDateHeader(&dc);

    const QString png = QString::fromStdString((Folder() / "night.png").string());
    ASSERT_TRUE(dc.image().save(png, "PNG"));
    const QImage picture(png);
    ASSERT_EQ(picture.size(), QSize(1024, 768));
    for (const BandArea& band : bands) {
        SCOPED_TRACE(band.name);
        const int pixels = PixelsOfColour(picture, x, band.top - 2, x + cx + 1, band.top + band.height + 2, band.colour);
        EXPECT_GT(pixels, band.minimumPixels);
        // Nothing of the curve lies left of the band.
        EXPECT_EQ(PixelsOfColour(picture, 0, band.top, x - 6, band.top + band.height, band.colour), 0);
    }
}

}  // namespace
