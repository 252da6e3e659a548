#include "app/charts/graph/ValuePlacement.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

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

// The first bar other than bar `i` whose figure `box` comes within `gap` of, its neighbours looked at outwards
// from it while their figures lie within reach.
std::optional<size_t> Met(const std::vector<Bar>& bars, size_t i, const QRect& box, int gap)
{
    const QRect kept = box.adjusted(-gap, -gap, gap, gap);
    for (size_t j = i; j-- > 0 && bars[j].figure.right() >= kept.left();)
        if (kept.intersects(bars[j].figure))
            return j;
    for (size_t j = i + 1; j < bars.size() && bars[j].figure.left() <= kept.right(); ++j)
        if (kept.intersects(bars[j].figure))
            return j;
    return std::nullopt;
}

// The least move across that takes `box` (bar `i`'s values) `gap` clear of the figures it comes within `gap` of:
// left of those on its right, right of those on its left; none where it must go both ways.
std::optional<int> AsideMove(const std::vector<Bar>& bars, size_t i, const QRect& box, int gap)
{
    const QRect kept = box.adjusted(-gap, -gap, gap, gap);
    int leftmost = std::numeric_limits<int>::max();  // the farthest right its right edge may stand
    int rightmost = std::numeric_limits<int>::min(); // the farthest left its left edge may stand
    for (size_t j = i; j-- > 0 && bars[j].figure.right() >= kept.left();)
        if (kept.intersects(bars[j].figure))
            rightmost = std::max(rightmost, bars[j].figure.right() + gap + 1);
    for (size_t j = i + 1; j < bars.size() && bars[j].figure.left() <= kept.right(); ++j)
        if (kept.intersects(bars[j].figure))
            leftmost = std::min(leftmost, bars[j].figure.left() - gap - 1);
    const int right = std::min(0, leftmost == std::numeric_limits<int>::max() ? 0 : leftmost - box.right());
    const int left = std::max(0, rightmost == std::numeric_limits<int>::min() ? 0 : rightmost - box.left());
    if (right < 0 && left > 0)
        return std::nullopt;
    return right < 0 ? right : left;
}

// Whether a middle at `x` stands over bar `i`: over its figure, over no other bar's front face, and nearer the
// middle of its own bar's front than of any other's by `gap` at least (a reader takes a value for the bar it
// stands over, and where it stands over none, for the bar whose front it stands nearest).
bool StandsOver(const std::vector<Bar>& bars, size_t i, int x, int gap)
{
    const QRect& figure = bars[i].figure;
    if (x < figure.left() || x > figure.right())
        return false;
    // The bars on the left stand with their fronts' left edges at or before x, those on the right at or after
    // their own's: only the nearest can reach it.
    const auto frontRight = [&](size_t j) { return bars[j].figure.right() - bars[j].depth; };
    if (i > 0 && frontRight(i - 1) >= x)
        return false;
    for (size_t j = i + 1; j < bars.size() && bars[j].figure.left() <= x; ++j)
        if (frontRight(j) >= x)
            return false;
    // Twice the distance from the middle of a bar's front, in whole pixels; the fronts' middles rise from left to
    // right, so the bars beside it are the nearest others.
    const auto twiceApart = [&](size_t j) { return std::abs(2 * x - (bars[j].figure.left() + frontRight(j))); };
    const int own = twiceApart(i) + 2 * gap;
    return (i == 0 || own <= twiceApart(i - 1)) && (i + 1 == bars.size() || own <= twiceApart(i + 1));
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
    const int sideGap = std::max(gap, 2);
    for (size_t i = 0; i < bars.size(); ++i) {
        const QRect& own = bars[i].values;
        if (own.isEmpty())
            continue;  // a bar without values (a category whose values are all missing) has none to place
        QRect box = own.translated(AxisMove(own.left(), own.right(), room.left(), room.right()), 0);
        if (!StandsOver(bars, i, box.center().x(), gap))
            return {Outcome::Crowded, {}};
        // Aside from the figures of the other bars it reaches into at its height, where a move within the room
        // that keeps its middle over its own bar clears them all and the values placed before; else up over the
        // figures. Beside a figure the value keeps two blank pixels at least, where the blank under its
        // digits does not keep it clear.
        const auto meetsPlaced = [&](const QRect& candidate) {
            const QRect kept = candidate.adjusted(-gap, -gap, gap, gap);
            for (size_t j = i; j-- > 0;) {
                if (bars[j].values.isEmpty())
                    continue;
                // The values placed before lie within the widest box of a middle over their bars' figures.
                if (bars[j].figure.right() + widest < kept.left())
                    break;
                if (kept.intersects(placed[j]))
                    return true;
            }
            return false;
        };
        // The figures are kept clear of by the values' digits, the values placed before by their whole box.
        const auto digits = [&](const QRect& candidate) { return candidate.adjusted(0, 0, -bars[i].blankRight, 0); };
        const std::optional<int> aside = AsideMove(bars, i, digits(box), sideGap);
        const QRect moved = box.translated(aside.value_or(0), 0);
        if (aside && *aside != 0 && moved.left() >= room.left() && moved.right() <= room.right() &&
            StandsOver(bars, i, moved.center().x(), gap) && !Met(bars, i, digits(moved), sideGap) && !meetsPlaced(moved))
            box = moved;
        for (std::optional<size_t> met; (met = Met(bars, i, digits(box), gap));)
            box.moveBottom(bars[*met].figure.top() - gap - 1);
        if (meetsPlaced(box))
            return {Outcome::Crowded, {}};
        if (box.top() < room.top())
            placement.outcome = Outcome::TooHigh;
        placed[i] = box;
        placement.moves[i] = box.topLeft() - own.topLeft();
    }
    return placement;
}

}  // namespace valueplacement
