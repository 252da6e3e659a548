/*
 * Remembers the latest decorations, and those of the normal state once it has been seen. From them
 * it derives the least inside size and shrinks and moves an oversized window into the screen's
 * room.
 */
#include "app/shell/FrameFit.h"

#include <algorithm>

namespace {

QSize Around(const QMargins& margins)
{
    return QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// The start nearest to `start` of `length` pixels inside [roomStart, roomStart + roomLength); longer than the
// room, they start where the room starts.
int PlaceInside(int start, int length, int roomStart, int roomLength)
{
    // With start 900, length 300 and a room of 0..1024: min(900, 724) gives 724. With length 1200:
    // max(0, -176) gives 0.
    return std::max(roomStart, std::min(start, roomStart + roomLength - length));
}

}  // namespace

void FrameFit::Observe(bool normalState, const QMargins& decorations)
{
    m_latest = decorations;
    if (normalState)
        m_normal = decorations;
}

QSize FrameFit::LeastInside() const
{
    return (m_leastFrame - Around(Decorations())).expandedTo(QSize(0, 0));
}

QRect FrameFit::Fitted(const QRect& inside, const QRect& room) const
{
    const QMargins decorations = Decorations();
    // The size is first capped at the room minus the decorations and then raised to the least
    // inside, so the least size wins when the room is smaller.
    const QSize size = inside.size().boundedTo(room.size() - Around(decorations)).expandedTo(LeastInside());
    if (size == inside.size())
        return inside;
    const QRect whole = QRect(inside.topLeft(), size).marginsAdded(decorations);
    const QPoint place(PlaceInside(whole.x(), whole.width(), room.x(), room.width()),
                       PlaceInside(whole.y(), whole.height(), room.y(), room.height()));
    return QRect(place + QPoint(decorations.left(), decorations.top()), size);
}
