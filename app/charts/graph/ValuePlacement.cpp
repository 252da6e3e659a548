#include "app/charts/graph/ValuePlacement.h"

#include <algorithm>

namespace {

// The move along one axis that brings [low, high] inside [roomLow, roomHigh].
int AxisMove(int low, int high, int roomLow, int roomHigh)
{
    if (high - low > roomHigh - roomLow || low < roomLow)
        return roomLow - low;
    if (high > roomHigh)
        return roomHigh - high;
    return 0;
}

} // namespace

QPoint ValuePlacement::IntoRoom(const QRect& box) const
{
    return {AxisMove(box.left(), box.right(), m_room.left(), m_room.right()),
            AxisMove(box.top(), box.bottom(), m_room.top(), m_room.bottom())};
}

bool ValuePlacement::Free(const QRect& box) const
{
    if (!m_room.contains(box))
        return false;
    const QRect kept = box.adjusted(-m_gap, -m_gap, m_gap, m_gap);
    return std::none_of(m_taken.begin(), m_taken.end(), [&](const QRect& taken) { return kept.intersects(taken); });
}

long long ValuePlacement::Covering(const QRect& box) const
{
    long long covered = 0;
    for (const QRect& taken : m_taken) {
        const QRect both = box.intersected(taken);
        if (!both.isEmpty())
            covered += (long long)(both.width()) * both.height();
    }
    return covered;
}

std::optional<size_t> ValuePlacement::TakeFree(const std::vector<QRect>& places)
{
    for (size_t i = 0; i < places.size(); ++i)
        if (Free(places[i])) {
            m_taken.push_back(places[i]);
            return i;
        }
    return std::nullopt;
}

size_t ValuePlacement::TakeLeastCovering(const std::vector<QRect>& places)
{
    size_t best = 0;
    for (size_t i = 1; i < places.size(); ++i)
        if (Covering(places[i]) < Covering(places[best]))
            best = i;
    m_taken.push_back(places[best]);
    return best;
}
