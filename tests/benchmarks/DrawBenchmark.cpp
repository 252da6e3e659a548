// A night's detail curve (28,800 points, one a second) and 500 day-list bars drawn into a 1024 x 768 image,
// through the drawing context and straight on QPainter.
#include "platform/draw/QPainterContext.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace platform;

namespace {

constexpr int imageWidth = 1024;
constexpr int imageHeight = 768;
constexpr int curvePoints = 28800;
constexpr int barCount = 500;
constexpr int barHeight = 12;

struct Bar {
    RECT rect;
    COLORREF color;
};

struct Scene {
    std::vector<POINT> curve;
    std::vector<QPoint> qtCurve;
    std::vector<Bar> bars;

    Scene()
    {
        for (int i = 0; i < curvePoints; ++i) {
            // Integer scaling spreads the points evenly over the width, about 28 to a pixel
            // column; point 14,400, for example, lands at x = 14400 * 1024 / 28800 = 512.
            const int x = int(int64_t(i) * imageWidth / curvePoints);
            // A slow wave of amplitude 120 plus a fast one of 30 around 200 keeps y between 50 and
            // 350, above the bars that start at 380.
            const int y = 200 + int(120 * std::sin(i / 700.0) + 30 * std::sin(i / 13.0));
            curve.push_back({x, y});
            qtCurve.emplace_back(x, y);
        }
        for (int i = 0; i < barCount; ++i) {
            // Thirty rows of 12 pixels from 380 reach 740, inside the 768 height; each bar is 10
            // high, leaving a 2-pixel gap between rows, and its right edge stays at most 958.
            const int row = i % 30;
            const int left = 40 + (i * 37) % 600;
            const uint8_t level = uint8_t(i * 9 % 256);
            bars.push_back({{left, 380 + row * barHeight, left + 20 + i % 300, 380 + row * barHeight + barHeight - 2},
                            RGB(level, uint8_t(255 - level), 128)});
        }
    }
};

const Scene& scene()
{
    // Built once on first use; run calls both drawings before its loop, so the build is never
    // timed.
    static const Scene instance;
    return instance;
}

void drawThroughContext(QImage& image)
{
    const Scene& s = scene();
    image.fill(Qt::white);
    QPainterContext dc(image, false);
    const Pen previous = dc.SelectObject(Pen::Create(PS_SOLID, 0, RGB(0, 0, 192)));
    dc.Polyline(s.curve);
    dc.SelectObject(previous);
    for (const Bar& bar : s.bars)
        dc.FillRect(bar.rect, Brush::Solid(bar.color));
}

void drawStraight(QImage& image)
{
    const Scene& s = scene();
    image.fill(Qt::white);
    QPainter painter(&image);
    // A cosmetic one-pixel flat-capped pen, chosen so this drawing matches the context's pixel for
    // pixel.
    QPen pen(QColor(0, 0, 192));
    pen.setCosmetic(true);
    pen.setWidth(1);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawPolyline(s.qtCurve.data(), int(s.qtCurve.size()));
    for (const Bar& bar : s.bars)
        painter.fillRect(toQRect(bar.rect), toQColor(bar.color));
}

void run(benchmark::State& state, void (*draw)(QImage&))
{
    QImage image(imageWidth, imageHeight, QImage::Format_RGB32);
    QImage other(imageWidth, imageHeight, QImage::Format_RGB32);
    drawThroughContext(image);
    drawStraight(other);
    // The timings are only reported when both paths produce the identical image.
    if (image != other) {
        state.SkipWithError("the two drawings differ");
        return;
    }
    for (auto _ : state) {
        // Each pass fills the image white again, so every iteration draws the same work.
        draw(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void throughDrawingContext(benchmark::State& state)
{
    run(state, drawThroughContext);
}

void straightOnQPainter(benchmark::State& state)
{
    run(state, drawStraight);
}

} // namespace

BENCHMARK(throughDrawingContext)->Unit(benchmark::kMicrosecond);
BENCHMARK(straightOnQPainter)->Unit(benchmark::kMicrosecond);
