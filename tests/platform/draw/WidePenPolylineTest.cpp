// A polyline drawn with a wide (two-pixel) pen covers exactly the pixels of QPainter's own stroke of the whole
// line with the same pen, however the drawing context splits and thins it.
#include "platform/draw/ImageContext.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace platform;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 120;
constexpr COLORREF kCurveColour = RGB(0, 0, 160);

// QPainter's stroke of the whole line at once: the pen the context makes for a two-pixel width on a device.
QImage StrokedWhole(const std::vector<POINT>& points)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(toQColor(kCurveColour));
    pen.setWidthF(2.0);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    std::vector<QPoint> device;
    for (const POINT& p : points)
        device.emplace_back(p.x, p.y);
    painter.drawPolyline(device.data(), int(device.size()));
    return image;
}

int PixelsThatDiffer(const QImage& a, const QImage& b)
{
    int differ = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            differ += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return differ;
}

// A detail band's min/max curve: about two points a column over 780 columns, wandering up and down a band.
std::vector<POINT> BandCurve(unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<POINT> points;
    int y = 60;
    for (int i = 0; i < 1500; ++i) {
        y = std::clamp(y + int(random() % 21) - 10, 20, 100);
        points.push_back({200 + i * 780 / 1500, y});
    }
    return points;
}

// Points anywhere: every slope, crossings and lines that fold back over themselves.
std::vector<POINT> Scribble(unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<POINT> points;
    for (int i = 0; i < 300; ++i)
        points.push_back({int(random() % kWidth), int(random() % kHeight)});
    return points;
}

// Runs inside one column and one row, repeated points and points on the line between their neighbours.
std::vector<POINT> RunsAndRepeats()
{
    std::vector<POINT> points;
    for (int x = 10; x < 1000; x += 3) {
        for (const int y : {50, 40, 30, 30, 45, 70, 60})
            points.push_back({x, y + x % 17});
        points.push_back({x + 1, 90});
        points.push_back({x + 2, 90});
        points.push_back({x + 2, 90});
    }
    for (int k = 0; k < 40; ++k)
        points.push_back({1000 - 20 * k, 10 + k});
    return points;
}

struct CurveCase
{
    const char* name;
    std::vector<POINT> points;
};

class WidePenPolyline : public testing::TestWithParam<CurveCase>
{
};

TEST_P(WidePenPolyline, CoversThePixelsOfTheWholeStroke)
{
    const std::vector<POINT>& points = GetParam().points;
    ImageContext dc(kWidth, kHeight);
    dc.SelectObject(Pen::Create(PS_SOLID, 2, kCurveColour));
    ASSERT_TRUE(dc.Polyline(points));
    const QImage reference = StrokedWhole(points);
    EXPECT_EQ(PixelsThatDiffer(dc.image(), reference), 0);
    EXPECT_NE(reference.pixel(points.front().x, points.front().y), qRgb(255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(Curves, WidePenPolyline,
                         testing::Values(CurveCase{"BandCurve1", BandCurve(1)}, CurveCase{"BandCurve2", BandCurve(2)},
                                         CurveCase{"BandCurve3", BandCurve(3)}, CurveCase{"Scribble1", Scribble(11)},
                                         CurveCase{"Scribble2", Scribble(12)},
                                         CurveCase{"RunsAndRepeats", RunsAndRepeats()},
                                         CurveCase{"TwoPoints", {{5, 5}, {900, 100}}}),
                         [](const testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

} // namespace
