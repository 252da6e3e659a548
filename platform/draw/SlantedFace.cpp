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
        addRuns(corners[0], first, second, runs);
    else if (levelOrUpright(second) && atFortyFive(first))
        addRuns(corners[0], second, first, runs);
    else
        return false;
    return true;
}

} // namespace platform
