#include "platform/draw/SlantedFace.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

bool levelOrUpright(QPoint edge)
{
    return edge.x() == 0 || edge.y() == 0;
}

bool atFortyFive(QPoint edge)
{
    return std::abs(edge.x()) == std::abs(edge.y());
}

int signOf(int value)
{
    return (value > 0) - (value < 0);
}

// The face from `base` along the straight edge and the slanted one: one run along the straight edge for each
// pixel step of the slanted one.
void addRuns(QPoint base, QPoint straight, QPoint slanted, std::vector<QRect>& runs)
{
    const int steps = std::abs(slanted.x());
    const QPoint step(signOf(slanted.x()), signOf(slanted.y()));
    runs.reserve(size_t(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const QPoint from = base + step * i;
        const QPoint to = from + straight;
        runs.emplace_back(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                          QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
    }
}

// The face from `base` along an upright edge of `height` and the slanted one, as level runs: a row of its pixels
// is one run, and rows with the same run are one rectangle. The columns of `addRuns` cover the same pixels, but
// the painter fills a rectangle row by row, so a face much taller than deep costs a fill per pixel of its columns
// that way and about one per row this way.
void addRows(QPoint base, int height, QPoint slanted, std::vector<QRect>& runs)
{
    const int steps = std::abs(slanted.x());
    const int stepX = signOf(slanted.x());
    const int stepY = signOf(slanted.y());
    const int low = std::min(0, height);
    const int high = std::max(0, height);
    // Column i (0 to steps) lies at x = base.x + i * stepX and covers the rows base.y + i * stepY + low to
    // base.y + i * stepY + high; on a row, the columns that cover it are a range of i.
    const auto columnsOn = [&](int row) {
        const int from = row - base.y() - high;
        const int to = row - base.y() - low;
        return stepY > 0 ? std::pair(std::max(from, 0), std::min(to, steps))
                         : std::pair(std::max(-to, 0), std::min(-from, steps));
    };
    const int lastRow = base.y() + std::max(0, steps * stepY) + high;
    for (int row = base.y() + std::min(0, steps * stepY) + low; row <= lastRow;) {
        const auto columns = columnsOn(row);
        int below = row + 1;
        while (below <= lastRow && columnsOn(below) == columns)
            ++below;
        const int x1 = base.x() + columns.first * stepX;
        const int x2 = base.x() + columns.second * stepX;
        runs.emplace_back(QPoint(std::min(x1, x2), row), QPoint(std::max(x1, x2), below - 1));
        row = below;
    }
}

// Columns along an upright edge taller than the face is deep go as rows (see addRows).
void addFace(QPoint base, QPoint straight, QPoint slanted, std::vector<QRect>& runs)
{
    if (straight.x() == 0 && std::abs(straight.y()) > std::abs(slanted.x()))
        addRows(base, straight.y(), slanted, runs);
    else
        addRuns(base, straight, slanted, runs);
}

} // namespace

bool slantedFaceRuns(std::span<const QPoint> corners, std::vector<QRect>& runs)
{
    runs.clear();
    if (corners.size() != 4)
        return false;
    const QPoint first = corners[1] - corners[0];
    const QPoint second = corners[2] - corners[1];
    // A parallelogram: each edge runs back along the one opposite.
    if (corners[3] - corners[2] != -first || corners[0] - corners[3] != -second)
        return false;
    if (levelOrUpright(first) && atFortyFive(second))
        addFace(corners[0], first, second, runs);
    else if (levelOrUpright(second) && atFortyFive(first))
        addFace(corners[0], second, first, runs);
    else
        return false;
    return true;
}

} // namespace platform
