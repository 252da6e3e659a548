// The faster forms of the figures charts draw cover exactly the pixels of QPainter's own drawing of them: the
// faces of 3-D bars (parallelograms with a slant of 45 degrees, outlined in their fill colour) filled as runs of
// pixels, against QPainter::drawPolygon with the pen and brush the context makes; and their fronts, rectangles
// outlined in their fill colour, filled as boxes, against QPainter::drawRect; and the level and upright lines of
// a one-pixel pen (the trends' lines over more days than pixels) filled as runs, against QPainter::drawLine.
#include "platform/draw/ImageContext.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

using namespace platform;

namespace chartfigures {

constexpr int kWidth = 200;
constexpr int kHeight = 160;
constexpr COLORREF kFace = RGB(25, 125, 25);

QImage BlankImage()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The one-pixel pen the context makes for a solid pen of width 0 or 1.
void UseThinPenAndBrush(QPainter& painter, COLORREF pen, COLORREF brush)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen thin(toQColor(pen));
    thin.setWidthF(1.0);
    thin.setCosmetic(true);
    thin.setCapStyle(Qt::FlatCap);
    thin.setJoinStyle(Qt::MiterJoin);
    painter.setPen(thin);
    painter.setBrush(toQColor(brush));
}

// Drawn inside the whole image unless a clip rectangle is given.
QImage PaintersPolygon(const std::vector<POINT>& corners, COLORREF pen, COLORREF brush, const QRect& clip = {})
{
    QImage image = BlankImage();
    QPainter painter(&image);
    UseThinPenAndBrush(painter, pen, brush);
    if (!clip.isNull())
        painter.setClipRect(clip);
    std::vector<QPoint> device;
    for (const POINT& p : corners)
        device.emplace_back(p.x, p.y);
    painter.drawPolygon(device.data(), int(device.size()), Qt::OddEvenFill);
    return image;
}

QImage ContextsPolygon(const std::vector<POINT>& corners, COLORREF pen, COLORREF brush, const QRect& clip = {})
{
    ImageContext dc(kWidth, kHeight);
    if (!clip.isNull())
        dc.IntersectClipRect(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1);
    dc.SelectObject(Pen::Create(PS_SOLID, 1, pen));
    dc.SelectObject(Brush::Solid(brush));
    dc.Polygon(corners);
    return dc.image();
}

int PixelsThatDiffer(const QImage& a, const QImage& b)
{
    int differ = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            differ += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return differ;
}

// The side face right of a box and its top face, as the 3-D bars draw them, in every order of the corners.
std::vector<std::vector<POINT>> Faces(int left, int top, int right, int bottom, int depth)
{
    const std::vector<POINT> side{{right, top}, {right, bottom}, {right + depth, bottom - depth}, {right + depth, top - depth}};
    const std::vector<POINT> upper{{left, top}, {right, top}, {right + depth, top - depth}, {left + depth, top - depth}};
    std::vector<std::vector<POINT>> faces;
    for (const auto& face : {side, upper}) {
        for (size_t start = 0; start < face.size(); ++start) {
            std::vector<POINT> turned;
            for (size_t k = 0; k < face.size(); ++k)
                turned.push_back(face[(start + k) % face.size()]);
            faces.push_back(turned);
            faces.emplace_back(turned.rbegin(), turned.rend());
        }
    }
    return faces;
}

TEST(ChartFigures, FacesAsRunsCoverThePaintersPolygon)
{
    struct Box {
        int left, top, right, bottom, depth;
    };
    const Box boxes[] = {
        {40, 60, 60, 140, 12},   // a bar
        {40, 60, 41, 140, 12},   // a bar one pixel wide
        {40, 60, 40, 140, 12},   // no width
        {40, 139, 60, 140, 12},  // one pixel high
        {40, 140, 60, 140, 12},  // no height
        {40, 60, 60, 140, 1},    // one pixel deep
        {40, 60, 60, 140, 0},    // no depth
        {40, 20, 160, 150, 40},  // wide and deep
        {-20, 5, 30, 40, 15},    // beyond the left and top edges
        {170, 100, 199, 170, 30}, // beyond the right and bottom edges
        {40, 60, 60, 140, -12},  // slanted down to the left
        {40, 60, 42, 150, -3},   // slanted down to the left, far taller than deep
        {40, 100, 42, 108, 8},   // as tall as deep
        {40, 100, 42, 107, 8},   // one pixel less tall than deep
    };
    for (const Box& box : boxes) {
        for (const auto& face : Faces(box.left, box.top, box.right, box.bottom, box.depth)) {
            SCOPED_TRACE(testing::Message() << "box " << box.left << "," << box.top << "," << box.right << ","
                                            << box.bottom << " depth " << box.depth << " from " << face[0].x
                                            << "," << face[0].y << " to " << face[1].x << "," << face[1].y);
            EXPECT_EQ(PixelsThatDiffer(ContextsPolygon(face, kFace, kFace), PaintersPolygon(face, kFace, kFace)), 0);
            // A clip region through the middle of the box and its faces.
            const QRect clip(box.left + 5, box.top - box.depth / 2, 30, 40);
            EXPECT_EQ(PixelsThatDiffer(ContextsPolygon(face, kFace, kFace, clip), PaintersPolygon(face, kFace, kFace, clip)), 0);
        }
    }
}

TEST(ChartFigures, RectanglesInOneColourCoverThePaintersRectangle)
{
    const std::array<RECT, 8> boxes{{
        {40, 60, 60, 140},    // a bar's front
        {40, 60, 41, 140},    // one pixel wide
        {40, 139, 60, 140},   // one pixel high
        {60, 140, 40, 60},    // corners given the other way round
        {40, 60, 40, 140},    // no width
        {-10, -10, 30, 30},   // beyond the left and top edges
        {180, 150, 230, 190}, // beyond the right and bottom edges
        {0, 0, kWidth, kHeight},
    }};
    const QRect clip(50, 50, 40, 40);
    for (const RECT& box : boxes) {
        SCOPED_TRACE(testing::Message() << "box " << box.left << "," << box.top << "," << box.right << "," << box.bottom);
        for (const bool clipped : {false, true}) {
            ImageContext dc(kWidth, kHeight);
            if (clipped)
                dc.IntersectClipRect(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1);
            dc.SelectObject(Pen::Create(PS_SOLID, 1, kFace));
            dc.SelectObject(Brush::Solid(kFace));
            dc.Rectangle(box.left, box.top, box.right, box.bottom);

            QImage expected = BlankImage();
            QPainter painter(&expected);
            UseThinPenAndBrush(painter, kFace, kFace);
            if (clipped)
                painter.setClipRect(clip);
            const QRect device = QRect(QPoint(std::min(box.left, box.right), std::min(box.top, box.bottom)),
                                       QPoint(std::max(box.left, box.right) - 1, std::max(box.top, box.bottom) - 1));
            if (device.width() > 0 && device.height() > 0)
                painter.drawRect(QRect(device.x(), device.y(), device.width() - 1, device.height() - 1));
            painter.end();
            EXPECT_EQ(PixelsThatDiffer(dc.image(), expected), 0);
        }
    }
}

TEST(ChartFigures, LevelAndUprightThinLinesCoverThePaintersLine)
{
    struct Line {
        POINT from, to;
    };
    const Line lines[] = {
        {{50, 40}, {50, 90}},   // down
        {{50, 90}, {50, 40}},   // up
        {{20, 60}, {120, 60}},  // right
        {{120, 60}, {20, 60}},  // left
        {{70, 70}, {70, 71}},   // one pixel down
        {{70, 71}, {70, 70}},   // one pixel up
        {{70, 70}, {71, 70}},   // one pixel right
        {{70, 70}, {70, 70}},   // no length
        {{30, -20}, {30, 40}},  // from beyond the top edge
        {{190, 100}, {250, 100}}, // beyond the right edge
        {{0, 0}, {0, kHeight - 1}}, // along the left edge
        {{40, 30}, {90, 80}},   // slanted: the painter's own
    };
    const QRect clip(45, 45, 40, 40);
    for (const Line& line : lines) {
        SCOPED_TRACE(testing::Message() << "line " << line.from.x << "," << line.from.y << " to " << line.to.x << ","
                                        << line.to.y);
        for (const bool clipped : {false, true}) {
            ImageContext dc(kWidth, kHeight);
            if (clipped)
                dc.IntersectClipRect(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1);
            dc.SelectObject(Pen::Create(PS_SOLID, 1, kFace));
            dc.MoveTo(line.from.x, line.from.y);
            dc.LineTo(line.to.x, line.to.y);

            QImage expected = BlankImage();
            QPainter painter(&expected);
            UseThinPenAndBrush(painter, kFace, kFace);
            if (clipped)
                painter.setClipRect(clip);
            if (line.from.x != line.to.x || line.from.y != line.to.y)
                painter.drawLine(line.from.x, line.from.y, line.to.x, line.to.y);
            painter.end();
            EXPECT_EQ(PixelsThatDiffer(dc.image(), expected), 0);
        }
    }
}

// Other polygons, and faces whose outline and fill differ, still go to the painter's fill.
TEST(ChartFigures, OtherPolygonsAreThePaintersOwn)
{
    const std::vector<std::vector<POINT>> polygons{
        {{20, 20}, {80, 30}, {60, 90}, {10, 70}},            // any quadrilateral
        {{20, 100}, {60, 100}, {90, 70}, {50, 70}},          // slanted at another angle
        {{100, 20}, {150, 20}, {150, 60}},                   // a triangle
        {{100, 80}, {140, 80}, {160, 60}, {120, 60}},        // slant of 45 degrees and 20 levels
    };
    for (const auto& polygon : polygons) {
        EXPECT_EQ(PixelsThatDiffer(ContextsPolygon(polygon, kFace, kFace), PaintersPolygon(polygon, kFace, kFace)), 0);
        EXPECT_EQ(PixelsThatDiffer(ContextsPolygon(polygon, RGB(0, 0, 0), kFace),
                                   PaintersPolygon(polygon, RGB(0, 0, 0), kFace)), 0);
    }
}

} // namespace chartfigures
