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
