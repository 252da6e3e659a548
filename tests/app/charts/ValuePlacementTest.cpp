// Where the values over a chart's bars stand when a column between two bars has no values (a category whose
// values are all missing): it places none, and the values on either side of it are still compared, so that
// two that meet across it crowd the chart.
#include "app/charts/graph/ValuePlacement.h"

#include <gtest/gtest.h>

namespace {

using valueplacement::Bar;
using valueplacement::Outcome;

// Three columns of bars 20 wide standing on y 200, the middle one without values; the values of the outer two are
// 50 wide, centred over their bars, `apart` from each other.
std::vector<Bar> ColumnsAroundAnEmptyOne(int apart)
{
    const QRect left(200, 150, 20, 50);
    const QRect empty(220, 150, 20, 50);
    const QRect right(240 + apart, 150, 20, 50);
    const auto valuesOver = [](const QRect& bar) { return QRect(bar.center().x() - 24, 130, 50, 15); };
    return {{left, valuesOver(left)}, {empty, QRect()}, {right, valuesOver(right)}};
}

}  // namespace

TEST(ValuePlacement, ValuesThatMeetAcrossAColumnWithoutValuesCrowdTheChart)
{
    const QRect room(0, 0, 600, 200);
    const struct {
        int apart;
        Outcome outcome;
    } cases[] = {
        {0, Outcome::Crowded},  // the outer values overlap by 10
        {10, Outcome::Crowded}, // they touch
        {12, Outcome::Placed},  // a pixel clear of each other
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.apart);
        const valueplacement::Placement placement = valueplacement::Place(room, 1, ColumnsAroundAnEmptyOne(c.apart));
        EXPECT_EQ(placement.outcome, c.outcome);
        if (c.outcome == Outcome::Placed) {
            ASSERT_EQ(placement.moves.size(), 3u);
            EXPECT_EQ(placement.moves[1], QPoint()) << "the column without values stays where it is";
        }
    }
}

// A short bar's value beside taller bars: a bar 20 wide standing on y 200 to y 180, its 3-D faces 4 deep, its
// value 30 wide centred over its top face, with a bar to y 100 on its left or right or both, 5 apart. The value
// stays just over its own bar, moved aside as far as it must to keep the gap from a taller neighbour; only where
// no move clears both neighbours does it rise, just over the taller one.
TEST(ValuePlacement, AShortBarsValueStandsJustOverItBesideATallerNeighbour)
{
    constexpr int kGap = 2;
    const auto figure = [](int left, int top) { return QRect(QPoint(left, top - 4), QPoint(left + 24, 200)); };
    const QRect shortBar = figure(100, 180);
    const QRect value(QPoint(99, 161), QPoint(128, 175));  // centred at 114 over the top face, just over it
    const struct {
        const char* name;
        bool tallLeft;
        bool tallRight;
        QPoint move;
    } cases[] = {
        {"taller on the right", false, true, {125 - kGap - 1 - 128, 0}},
        {"taller on the left", true, false, {75 + 24 + kGap + 1 - 99, 0}},
        {"taller on both sides", true, true, {0, 96 - kGap - 1 - 175}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Bar> bars;
        if (c.tallLeft)
            bars.push_back({figure(75, 100), QRect()});
        bars.push_back({shortBar, value});
        if (c.tallRight)
            bars.push_back({figure(125, 100), QRect()});
        const valueplacement::Placement placement = valueplacement::Place(QRect(0, 0, 600, 200), kGap, bars);
        ASSERT_EQ(placement.outcome, Outcome::Placed);
        EXPECT_EQ(placement.moves[c.tallLeft ? 1 : 0], c.move);
    }
}
