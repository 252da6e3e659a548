// Where the values over a chart's bars stand. Each value (or pile of values) is offered its places in the
// order it would rather have them; it takes the first that lies inside the room for values and keeps a gap
// from every value placed before it. A value that finds no such place takes the one that covers the others
// least, where a drawing would rather have it written than left out.
#pragma once

#include <QPoint>
#include <QRect>

#include <optional>
#include <vector>

class ValuePlacement {
public:
    ValuePlacement(const QRect& room, int gap) : m_room(room), m_gap(gap) {}

    // How far `box` has to move to lie inside the room: not at all where it does, else the least distance
    // (a box larger than the room keeps its left or top edge on the room's).
    QPoint IntoRoom(const QRect& box) const;
    // The index of the first of `places` that is free, which is then taken; none where none is.
    std::optional<size_t> TakeFree(const std::vector<QRect>& places);
    // The index of the place that covers the values placed before least, which is then taken.
    size_t TakeLeastCovering(const std::vector<QRect>& places);

private:
    bool Free(const QRect& box) const;
    long long Covering(const QRect& box) const;

    QRect m_room;
    int m_gap;
    std::vector<QRect> m_taken;
};
