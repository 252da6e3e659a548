// The chart's data classes: look-ups by group, the legend's lines, and what the chart keeps of them.
#include "app/charts/graph/BoxStatistics.h"
#include "app/charts/graph/CGraph.h"

#include <gtest/gtest.h>

TEST(GraphSeries, LooksUpTheFirstValueOfAGroup)
{
    CGraphSeries series;
    series.SetData(0, 5);
    // A second SetData for group 0 adds a value instead of replacing the first: the count becomes
    // 3, and GetValue(0) still answers the first value, 5.
    series.SetData(0, 7);
    series.SetData(1, 3);
    EXPECT_EQ(series.GetValue(0), 5);
    EXPECT_EQ(series.GetDataCount(), 3);
    // ChangeData overwrites the group's first value and returns the old one; for a group the
    // series lacks it returns 0, and GetValue(2) still reads 0.
    EXPECT_EQ(series.ChangeData(0, 9), 5);
    EXPECT_EQ(series.GetValue(0), 9);
    EXPECT_EQ(series.ChangeData(2, 4), 0) << "a group the series lacks";
    EXPECT_EQ(series.GetValue(2), 0);
    EXPECT_EQ(series.GetValue(1), 3);
    EXPECT_EQ(series.GetFirstGroup(), 0);
    EXPECT_EQ(series.GetFirstValue(), 9);

    const CGraphSeries empty;
    EXPECT_EQ(empty.GetFirstGroup(), 0);
    EXPECT_EQ(empty.GetFirstValue(), 0);
    EXPECT_EQ(empty.GetDataCount(), 0);
}

TEST(GraphLegend, KeepsTheLongestTextAndAnswersPastTheEndWithNothing)
{
    CGraphLegend legend;
    EXPECT_EQ(legend.GetLegendText(0), QString());
    legend.AddLegend(0, QStringLiteral("four"));
    legend.AddLegend(1, QStringLiteral("nine char"));
    legend.AddLegend(2, QStringLiteral("six ch"));
    // The longest text is "nine char", 9 characters.
    EXPECT_EQ(legend.GetMaxTextLen(), 9);
    EXPECT_EQ(legend.GetLegendText(1), QStringLiteral("nine char"));
    EXPECT_EQ(legend.GetLegendText(3), QString());
    EXPECT_EQ(legend.GetLegendText(-1), QString());
}

TEST(Graph, CountsGroupsWhenASeriesIsAddedAndTakesColoursByPosition)
{
    CGraph chart(30);
    auto three = std::make_unique<CGraphSeries>();
    for (int k = 0; k < 3; ++k)
        three->SetData(k, 0);
    chart.AddSeries(std::move(three));
    CGraphSeries* two = chart.AddSeries(std::make_unique<CGraphSeries>());
    two->SetData(0, 1);
    two->SetData(1, 1);
    two->SetData(2, 1);
    two->SetData(3, 1);
    // The group count is taken as each series is added: the first brings 3, and the second was
    // added empty, so its four later values leave the count at 3.
    EXPECT_EQ(chart.GetMaxDataSets(), 3) << "values added after AddSeries are not counted";
    EXPECT_EQ(chart.GetSeries(1), two);

    EXPECT_EQ(chart.GetColor(0), 0u) << "no colours yet";
    // Colours are read back in the order they were added, whatever group number was passed, and an
    // index past the last colour gives 0.
    chart.AddColor(7, 0x0000FF);
    chart.AddColor(3, 0x00FF00);
    EXPECT_EQ(chart.GetColor(0), 0x0000FFu) << "by position, not by group";
    EXPECT_EQ(chart.GetColor(1), 0x00FF00u);
    EXPECT_EQ(chart.GetColor(2), 0u);
}

TEST(Graph, WorksOutTheTickCountOfAScale)
{
    struct Case {
        int min, max, step, ticks;
    };
    // Ticks are (max - min) / step rounded up, e.g. 100 / 30 gives 4 and 90 / 30 gives 3; a zero
    // step, an empty range or max below min gives none.
    const Case cases[] = {{0, 100, 30, 4}, {0, 100, 25, 4}, {0, 90, 30, 3}, {0, 100, 0, 0}, {0, 0, 10, 0}, {50, 10, 10, 0}};
    EXPECT_EQ(CGraph(1).GetTickCount(), 10) << "default";
    for (const Case& c : cases) {
        CGraph chart(1);
        chart.SetYAxisScale(c.min, c.max, c.step);
        EXPECT_EQ(chart.GetTickCount(), c.ticks) << c.min << ".." << c.max << " step " << c.step;
    }
}

TEST(BoxFigure, TakesMedianAndQuartilesOfTheSortedValues)
{
    struct Case {
        std::vector<int> values;
        BoxStatistics expected;
    };
    // Fields run minimum, lower quartile, median, upper quartile, maximum. An even count takes the
    // middle pair's whole-number mean: 3 and 10 give 6, and 2 and 3 give 2. The -5 enters as 0, so
    // the sorted values 0, 2, 8 give a median of 2 and a minimum of 0.
    const Case cases[] = {
        {{4, 1, 3, 2}, {1, 1, 2, 3, 4}},
        {{5, 1, 4, 2, 3}, {1, 1, 3, 4, 5}},
        {{10, 3}, {3, 3, 6, 10, 10}},
        {{-5, 8, 2}, {0, 0, 2, 8, 8}},
    };
    for (const Case& c : cases) {
        const auto figure = BoxStatistics::Of(c.values);
        ASSERT_TRUE(figure);
        EXPECT_EQ(figure->minimum, c.expected.minimum);
        EXPECT_EQ(figure->lowerQuartile, c.expected.lowerQuartile);
        EXPECT_EQ(figure->median, c.expected.median);
        EXPECT_EQ(figure->upperQuartile, c.expected.upperQuartile);
        EXPECT_EQ(figure->maximum, c.expected.maximum);
    }
    EXPECT_FALSE(BoxStatistics::Of({7})) << "a figure needs two values";
}
