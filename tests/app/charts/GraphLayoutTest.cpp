// The chart's layout on screen and on paper: available size, title size, plot rectangle, legend and the
// quadrants of flat bars; and what a chart draws when it has nothing to show.
#include "tests/app/charts/ChartFixture.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Holds the six measures the chart reports after a draw, so that ExpectLayout can compare them
// field by field and a failure names the measure that differs.
struct Layout {
    int availHeight, availWidth, left, bottom, height, width;
};

Layout LayoutOf(const CGraph& chart)
{
    return {chart.GetAvailHeight(), chart.GetAvailWidth(), chart.GetPlotLeft(), chart.GetPlotBottom(),
            chart.GetPlotHeight(), chart.GetPlotWidth()};
}

void ExpectLayout(const CGraph& chart, const Layout& expected)
{
    const Layout got = LayoutOf(chart);
    EXPECT_EQ(got.availHeight, expected.availHeight);
    EXPECT_EQ(got.availWidth, expected.availWidth);
    EXPECT_EQ(got.left, expected.left);
    EXPECT_EQ(got.bottom, expected.bottom);
    EXPECT_EQ(got.height, expected.height);
    EXPECT_EQ(got.width, expected.width);
}

// A 600 x 400 screen rectangle leaves 595 x 380. The plot runs from 68 to 590 (68 + 522), five
// short of the available width, and rises 290 rows from 330.
TEST(GraphLayout, ScreenAndPrinterWorkedExamples)
{
    auto screen = ChartOf(1, {{10}, {20}});
    RecordingContext display;
    const RECT screenRect{0, 0, 600, 400};
    screen->DrawGraph(&display, &screenRect, true);
    ExpectLayout(*screen, {380, 595, 68, 330, 290, 522});
    EXPECT_EQ(screen->GetTitleFontHeight(), 16);

    auto paper = ChartOf(1, {{10}, {20}});
    paper->SetYTickFontSize(20);
    paper->SetGraphTitle(QStringLiteral("twenty characters ok"));
    RecordingContext printer(1024, 768, true);
    const RECT paperRect{0, 0, 1000, 800};
    paper->DrawGraph(&printer, &paperRect, false);
    // The plot ends at its second category's edge: 2 * 465 of the 931 the legend leaves it.
    ExpectLayout(*paper, {760, 990, 56, 755, 697, 930});
    EXPECT_EQ(paper->GetTitleFontHeight(), 21);
    // The printer draw is bracketed by SaveDC and RestoreDC(1) and hands back MM_TEXT, so the
    // caller's device ends as it began.
    EXPECT_EQ(printer.GetMapMode(), MM_TEXT);
    EXPECT_EQ(printer.calls().first(), QStringLiteral("SaveDC()"));
    EXPECT_EQ(printer.calls().last(), QStringLiteral("RestoreDC(1)"));
}

// A 1000 x 800 printer rectangle keeps the screen's margins, giving 995 x 780. SetViewportOrg puts
// the origin at the corner (100,200).
TEST(GraphLayout, PrinterMappedToTheRectangleDrawsFromItsCorner)
{
    auto chart = ChartOf(1, {{10}});
    RecordingContext printer(2000, 2000, true);
    const RECT rect{100, 200, 1100, 1000};
    chart->DrawGraph(&printer, &rect, true);
    EXPECT_EQ(chart->GetAvailHeight(), 780);
    EXPECT_EQ(chart->GetAvailWidth(), 995);
    EXPECT_TRUE(printer.calls().contains(QStringLiteral("SetViewportOrg(100,200)")));
    EXPECT_EQ(printer.GetMapMode(), MM_TEXT) << "the caller's mapping comes back";
}

// Twenty characters at height 16 need 20 * 8 = 160 pixels. A width of 165 leaves exactly 160 and
// keeps 16, while 164 leaves 159 and gives 14. A width of 3 leaves no room, and the height stops
// at 0, as it does for an empty title.
TEST(GraphLayout, TitleShrinksToFitAndStopsAtZero)
{
    struct Case {
        int width;
        int titleLength;
        int fontHeight;
    };
    // Screen: (int)(len * (n / 2)) must not exceed the width less 5.
    const Case cases[] = {{600, 20, 16}, {165, 20, 16}, {164, 20, 14}, {40, 20, 2}, {3, 20, 0}, {3, 0, 0}};
    for (const Case& c : cases) {
        CGraph chart(1);
        chart.SetGraphTitle(QString(c.titleLength, u'x'));
        RecordingContext dc;
        const RECT rect{0, 0, c.width, 300};
        chart.DrawGraph(&dc, &rect, true);
        EXPECT_EQ(chart.GetTitleFontHeight(), c.fontHeight) << c.width << " wide, title of " << c.titleLength;
    }
}

// The box is 58 wide with its right edge at 590. The plot ends 10 pixels left of it, so its width
// is 532 less 10 less the plot's left 68.
TEST(GraphLayout, LegendNarrowsThePlot)
{
    auto chart = ChartOf(1, {{10, 20, 30}});
    chart->SetLegend(0, QStringLiteral("a"));
    RecordingContext dc;
    const RECT rect{0, 0, 600, 400};
    chart->DrawGraph(&dc, &rect, true);
    // Width (int)(1 * 14 * 0.66) + 30 = 39, but the word "Legend" (6 x 8 by hand) takes 48 and two blank pixels
    // and a border on each side: 58; right edge 595 - 5.
    EXPECT_EQ(chart->GetLegendWidth(), 58);
    EXPECT_TRUE(dc.calls().contains(QStringLiteral("Rectangle(532,150,590,230)")));
    EXPECT_EQ(chart->GetPlotWidth(), 532 - 10 - 68);
}

// The first series sets the signs while the second, (0,7), stays positive. A negative group moves
// the value axis to the middle across (68 + 261), a negative value moves the category axis to the
// middle down (330 - 145), and a case with both moves both.
TEST(GraphLayout, FlatBarsWithNegativeFirstValuesOrGroupsMoveTheirAxes)
{
    struct Case {
        const char* name;
        int firstGroup;
        int firstValue;
        int quadrant;
    };
    const Case cases[] = {{"all positive", 0, 5, 1}, {"negative group", -1, 5, 2}, {"negative value", 0, -5, 3},
                          {"both", -1, -5, 4}};
    for (const Case& c : cases) {
        CGraph chart(0);
        auto series = std::make_unique<CGraphSeries>();
        series->SetData(c.firstGroup, c.firstValue);
        chart.AddSeries(std::move(series));
        // AddSeries hands back the series it took, so its data can be set after the move.
        chart.AddSeries(std::make_unique<CGraphSeries>())->SetData(0, 7);
        RecordingContext dc;
        const RECT rect{0, 0, 600, 400};
        chart.DrawGraph(&dc, &rect, true);
        EXPECT_EQ(chart.GetQuadrant(), c.quadrant) << c.name;
        const bool valueAxisInMiddle = c.quadrant == 2 || c.quadrant == 4;
        const bool categoryAxisInMiddle = c.quadrant == 3 || c.quadrant == 4;
        EXPECT_EQ(chart.GetPlotLeft(), valueAxisInMiddle ? 68 + 522 / 2 : 68) << c.name;
        EXPECT_EQ(chart.GetPlotBottom(), categoryAxisInMiddle ? 330 - 290 / 2 : 330) << c.name;
    }
}

// Each case leaves nothing to plot: no series, empty groups, a step of 0, a maximum equal to the
// minimum, an empty rectangle, a pie with no groups or only zeros, and a box figure in 30 x 30.
// Each case still draws the frame as one Polyline, and no polygon, ellipse or pie.
TEST(GraphLayout, ChartsWithNothingToShowDrawFrameTitleAxesAndLegendOnly)
{
    struct Case {
        const char* name;
        int type;
        std::vector<std::vector<int>> values;
        int min, max, step;
        RECT rect;
    };
    const Case cases[] = {
        {"no series", 1, {}, 0, 100, 10, {0, 0, 600, 400}},
        {"no groups", 30, {{}, {}}, 0, 100, 10, {0, 0, 600, 400}},
        {"step 0", 30, {{5}}, 0, 100, 0, {0, 0, 600, 400}},
        {"maximum not above minimum", 320, {{5}}, 50, 50, 10, {0, 0, 600, 400}},
        {"empty rectangle", 1, {{5}}, 0, 100, 10, {0, 0, 0, 0}},
        {"pie without groups", 2, {{}}, 0, 100, 10, {0, 0, 600, 400}},
        {"pie of zeros", 32, {{0, 0}}, 0, 100, 10, {0, 0, 600, 400}},
        {"tiny box", 4, {{1, 2, 3}}, 0, 100, 10, {0, 0, 30, 30}},
    };
    for (const Case& c : cases) {
        auto chart = ChartOf(c.type, c.values);
        chart->SetYAxisScale(c.min, c.max, c.step);
        chart->SetLegend(0, QStringLiteral("legend"));
        chart->AddColor(0, RGB(200, 0, 0));
        RecordingContext dc;
        chart->DrawGraph(&dc, &c.rect, true);
        EXPECT_EQ(CallsOf(dc, QStringLiteral("Polyline")).size(), 1) << c.name << ": the frame";
        EXPECT_TRUE(CallsOf(dc, QStringLiteral("Polygon")).isEmpty()) << c.name;
        EXPECT_TRUE(CallsOf(dc, QStringLiteral("Ellipse")).isEmpty()) << c.name;
        EXPECT_TRUE(CallsOf(dc, QStringLiteral("Pie")).isEmpty()) << c.name;
        // With pens and brushes listed, group 0's red may appear on one rectangle only, the
        // legend's swatch.
        EXPECT_TRUE(dc.calls(QStringLiteral("Rectangle"), true).filter(QStringLiteral("RGB(200,0,0)")).size() <= 1)
            << c.name << ": at most the legend's swatch";
    }
}

// Without a rectangle the whole 800 x 500 device is used, with the same margins: 795 across and
// 480 high.
TEST(GraphLayout, NullRectangleDrawsOverTheWholeDevice)
{
    auto chart = ChartOf(1, {{10}});
    RecordingContext dc(800, 500);
    chart->DrawGraph(&dc, nullptr, true);
    EXPECT_EQ(chart->GetAvailWidth(), 795);
    EXPECT_EQ(chart->GetAvailHeight(), 480);
}

} // namespace
