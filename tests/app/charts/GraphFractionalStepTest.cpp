// Charts with more categories than the plot has pixels: every type that steps by categories spreads them
// across the whole plot instead of stacking them at its left edge, and writes only the labels that keep
// clear of each other.
#include "tests/app/charts/ChartFixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

using namespace platform;

namespace {

// A series per category, valued 10 to 90 in turn, labelled "S1", "S2", ...
std::unique_ptr<CGraph> ManyCategories(int type, int count, int groups)
{
    std::vector<std::vector<int>> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(std::vector<int>(size_t(groups), 10 + (i % 9) * 10));
    return ChartOf(type, rows);
}

std::vector<int> Numbers(const QString& call)
{
    std::vector<int> numbers;
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    const QString arguments = call.section(u'(', 1).section(u'"', 0, 0);
    for (auto match = number.globalMatch(arguments); match.hasNext();)
        numbers.push_back(match.next().captured().toInt());
    return numbers;
}

// The x coordinates of the figures drawn inside the plot (strictly right of its left edge).
std::set<int> FigureColumns(const RecordingContext& dc, const CGraph& chart)
{
    std::set<int> columns;
    for (const QString& name : {QStringLiteral("LineTo"), QStringLiteral("Rectangle"), QStringLiteral("Polygon"),
                                QStringLiteral("Ellipse")})
        for (const QString& call : dc.calls(name)) {
            const std::vector<int> numbers = Numbers(call);
            for (size_t n = 0; n + 1 < numbers.size(); n += 2)
                if (numbers[n] > chart.GetPlotLeft() + 3 && numbers[n] < chart.GetPlotLeft() + chart.GetPlotWidth())
                    columns.insert(numbers[n]);
        }
    return columns;
}

struct LabelCall {
    int x;
    QString text;
};

std::vector<LabelCall> CategoryLabels(const RecordingContext& dc)
{
    std::vector<LabelCall> labels;
    for (const QString& call : dc.calls(QStringLiteral("TextOut")))
        if (call.contains(QStringLiteral("\"S")))
            labels.push_back({Numbers(call)[0], call.section(u'"', 1, 1)});
    return labels;
}

struct StepCase {
    const char* name;
    int type;
    int groups;
};

class FractionalStep : public testing::TestWithParam<StepCase> {};

TEST_P(FractionalStep, CategoriesSpreadAcrossThePlotAndLabelsKeepClear)
{
    const StepCase& c = GetParam();
    const int count = 1500;
    auto chart = ManyCategories(c.type, count, c.groups);
    chart->SetYAxisScale(0, 100, 10);
    chart->SetShowValues(1);
    RecordingContext dc;
    chart->DrawGraph(&dc, &screenRect, true);
    const int width = chart->GetPlotWidth();
    ASSERT_LT(width, count) << "the case needs a fractional step";

    // Nearly every pixel column of the plot carries a figure, up to its right end.
    const std::set<int> columns = FigureColumns(dc, *chart);
    EXPECT_GT(int(columns.size()), width * 8 / 10);
    ASSERT_FALSE(columns.empty());
    EXPECT_GT(*columns.rbegin(), chart->GetPlotLeft() + width * 9 / 10);

    // Labels in the chart's 14-unit font: a text of n characters is n * 7 wide.
    const std::vector<LabelCall> labels = CategoryLabels(dc);
    ASSERT_GT(labels.size(), 5u);
    EXPECT_LT(labels.size(), size_t(count / 10));
    for (size_t n = 1; n < labels.size(); ++n) {
        const int room = labels[n].x - labels[n - 1].x;
        EXPECT_GE(room, int(labels[n - 1].text.size() + labels[n].text.size()) * 7 / 2)
            << labels[n - 1].text.toStdString() << " and " << labels[n].text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCategoryType, FractionalStep,
                         testing::Values(StepCase{"Bars", 0, 2}, StepCase{"MarkedLines", 1, 2},
                                         StepCase{"BoxFigures", 4, 5}, StepCase{"StackedBars", 20, 2},
                                         StepCase{"PlainLines", 21, 2}, StepCase{"Bars3D", 30, 1},
                                         StepCase{"Ribbons3D", 31, 1}, StepCase{"StackedColumns3D", 320, 2}),
                         [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST(FractionalStepLabels, SlantedDatesStandOneLineHeightOverTheSlantApart)
{
    auto chart = ManyCategories(1, 1200, 1);
    chart->SetYAxisScale(0, 100, 10);
    chart->SetXTickEscapement(250);
    RecordingContext dc;
    chart->DrawGraph(&dc, &screenRect, true);
    const std::vector<LabelCall> labels = CategoryLabels(dc);
    ASSERT_GT(labels.size(), 5u);
    const int needed = int(std::ceil(14 / std::sin(25 * 3.14159265358979 / 180)));
    for (size_t n = 1; n < labels.size(); ++n)
        EXPECT_GE(labels[n].x - labels[n - 1].x, needed);
    EXPECT_EQ(CallsOf(dc, QStringLiteral("Ellipse")).size(), 0) << "no markers merging into a bar";
}

// On a whole-pixel step every category keeps its place; of labels wider than the step only those that would run
// into the last one written are left out.
TEST(WholePixelStepLabels, LabelsWiderThanTheStepAreThinnedAndTheRestStayPut)
{
    for (const int type : {0, 1, 4, 20, 30, 31, 320}) {
        SCOPED_TRACE(type);
        // Two pixels a category leave less than a tenth of the flat plot unused.
        const int count = 250;
        auto chart = ManyCategories(type, count, type == 4 ? 5 : 1);
        chart->SetYAxisScale(0, 100, 10);
        RecordingContext dc;
        chart->DrawGraph(&dc, &screenRect, true);
        const int step = chart->GetPlotWidth() / count;
        ASSERT_GE(step, 1) << "the case needs a whole-pixel step";
        const std::vector<LabelCall> labels = CategoryLabels(dc);
        ASSERT_GT(labels.size(), 5u);
        EXPECT_LT(labels.size(), size_t(count / 2));
        // 3-D axes write a label from its left end, the flat axes centre it on x; 7 units a character.
        const bool fromLeft = type >= 30;
        const auto left = [&](const LabelCall& label) { return fromLeft ? label.x : label.x - int(label.text.size()) * 7 / 2; };
        for (size_t n = 1; n < labels.size(); ++n)
            EXPECT_GE(left(labels[n]), left(labels[n - 1]) + int(labels[n - 1].text.size()) * 7)
                << labels[n - 1].text.toStdString() << " and " << labels[n].text.toStdString();
        const LabelCall& last = labels.back();
        const int centre = fromLeft ? last.x + int(last.text.size()) * 4 : last.x;
        EXPECT_EQ(centre, chart->GetPlotLeft() + last.text.mid(1).toInt() * step - step / 2)
            << "a label stands at its category's place";
    }
}

TEST(WholePixelStepLabels, OnePixelStepStillDrawsEveryCategoryAtItsPlace)
{
    auto chart = ManyCategories(21, 522, 1);
    chart->SetYAxisScale(0, 100, 10);
    RecordingContext dc;
    chart->DrawGraph(&dc, &screenRect, true);
    ASSERT_EQ(chart->GetPlotWidth(), 522);
    EXPECT_GT(FigureColumns(dc, *chart).size(), 500u);
    EXPECT_EQ(CallsOf(dc, QStringLiteral("LineTo"), QStringLiteral("LineTo(69,")).size(), 1)
        << "category 1 still at 68 + 1 - 0";
}


// Trend charts side by side differ in plot width by the few pixels their value captions take: around a step of two
// pixels that must not halve the step and so thin the slanted dates one chart writes and its neighbour keeps,
// nor leave out the first date, which reaches left under the value axis.
TEST(StepLabels, DatesEveryFewDaysStayTheSameWhereThePlotNarrowsByAFewPixels)
{
    const int count = 92;
    const auto labelled = [](int category) { return category % 23 == 0 || category == count - 1; };
    const auto drawnDates = [&](int rectWidth, int& plotWidth) {
        auto chart = std::make_unique<CGraph>(1);
        for (int category = 0; category < count; ++category) {
            auto series = std::make_unique<CGraphSeries>();
            if (labelled(category))
                series->SetLabel(QStringLiteral("2012-%1").arg(category + 1, 2, 10, QLatin1Char('0')));
            series->SetData(0, 10 + (category % 9) * 10);
            chart->AddSeries(std::move(series));
        }
        chart->SetYAxisScale(0, 100, 10);
        chart->SetXTickEscapement(250);
        RecordingContext dc;
        const platform::RECT rect{0, 0, rectWidth, 300};
        chart->DrawGraph(&dc, &rect, true);
        plotWidth = chart->GetPlotWidth();
        QStringList dates;
        for (const auto& text : dc.texts())
            if (text.escapement == 250)
                dates << text.text;
        return dates;
    };
    QStringList expected;
    for (int category = 0; category < count; ++category)
        if (labelled(category))
            expected << QStringLiteral("2012-%1").arg(category + 1, 2, 10, QLatin1Char('0'));
    int narrowest = INT_MAX;
    int widest = 0;
    for (int rectWidth = 340; narrowest > 160; rectWidth -= 3) {
        int plotWidth = 0;
        const QStringList dates = drawnDates(rectWidth, plotWidth);
        EXPECT_EQ(dates.join(u' ').toStdString(), expected.join(u' ').toStdString()) << "a plot " << plotWidth << " wide";
        narrowest = std::min(narrowest, plotWidth);
        widest = std::max(widest, plotWidth);
    }
    EXPECT_GT(widest, 2 * count) << "the plots reach a step of two pixels";
}

} // namespace
