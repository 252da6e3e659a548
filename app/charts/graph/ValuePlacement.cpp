#include "app/charts/graph/ValuePlacement.h"

#include <algorithm>

namespace valueplacement {

namespace {

// The move along one axis that brings [low, high] inside [roomLow, roomHigh] (a span longer than the room keeps
// its low end on the room's).
int AxisMove(int low, int high, int roomLow, int roomHigh)
{
    if (high - low > roomHigh - roomLow || low < roomLow)
        return roomLow - low;
    if (high > roomHigh)
        return roomHigh - high;
    return 0;
}

}  // namespace

Placement Place(const QRect& room, int gap, const std::vector<Bar>& bars)
{
    Placement placement;
    placement.moves.resize(bars.size());
    int widest = 0;
    for (const Bar& bar : bars)
        widest = std::max(widest, bar.values.width());
    std::vector<QRect> placed(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        const QRect& own = bars[i].values;
        if (own.isEmpty())
            continue;  // a bar without values (a category whose values are all missing) has none to place
        const int middle = own.center().x();
        QRect box = own.translated(AxisMove(own.left(), own.right(), room.left(), room.right()), 0);
        if (box.left() > middle || box.right() < middle)
            return {Outcome::Crowded, {}};
        // Up over the figures of the other bars whose columns it reaches into.
        for (bool raised = true; raised;) {
            raised = false;
            const QRect kept = box.adjusted(-gap, -gap, gap, gap);
            const auto rise = [&](size_t j) {
                if (j != i && kept.intersects(bars[j].figure)) {
                    box.moveBottom(bars[j].figure.top() - gap - 1);
                    raised = true;
                }
            };
            for (size_t j = i; j-- > 0 && bars[j].figure.right() >= kept.left();)
                rise(j);
            for (size_t j = i + 1; j < bars.size() && bars[j].figure.left() <= kept.right(); ++j)
                rise(j);
        }
        // The values placed before lie within the widest box of their bars' middles.
        const QRect kept = box.adjusted(-gap, -gap, gap, gap);
        for (size_t j = i; j-- > 0;) {
            if (bars[j].values.isEmpty())
                continue;
            if (bars[j].values.center().x() + widest < kept.left())
                break;
            if (kept.intersects(placed[j]))
                return {Outcome::Crowded, {}};
        }
        if (box.top() < room.top())
            placement.outcome = Outcome::TooHigh;
        placed[i] = box;
        placement.moves[i] = box.topLeft() - own.topLeft();
    }
    return placement;
}

}  // namespace valueplacement
