// The daily view's chart builders over a scripted source: which pressure steps a distribution shows, the
// date axis of the trends, and the scales.
#include "app/views/daily/CDailyChart.h"

#include "platform/draw/RecordingContext.h"
#include "tests/app/views/daily/ScriptedDailySource.h"
#include "tests/support/TextPrinters.h"

#include <gtest/gtest.h>

namespace {

// Collects each series' label in series order. The distribution charts hold one series per
// pressure step, labelled with its number. The trend charts hold one series per day, labelled with
// a date or left empty where no tick label is drawn.
QStringList Labels(const CGraph& chart)
{
    QStringList labels;
    for (int i = 0; i < chart.GetSeriesCount(); ++i)
        labels << chart.GetSeries(i)->GetLabel();
    return labels;
}

// Lists the numbers from first to last, both ends included, as text. For example, Steps(18, 20)
// gives "18", "19", "20", which is how the expected windows are written.
QStringList Steps(int first, int last)
{
    QStringList steps;
    for (int step = first; step <= last; ++step)
        steps << QString::number(step);
    return steps;
}

// The texts a chart drew (tick labels, captions, titles).
QStringList DrawnTexts(const platform::RecordingContext& dc)
{
    QStringList texts;
    for (const QString& call : dc.calls()) {
        // Keeps only the TextOut and DrawText calls and takes the text between the first quote and
        // the one after it.
        const qsizetype open = call.indexOf(u'"');
        if (open >= 0 && (call.startsWith(QLatin1String("TextOut")) || call.startsWith(QLatin1String("DrawText"))))
            texts << call.mid(open + 1, call.indexOf(u'"', open + 1) - open - 1);
    }
    return texts;
}

class DailyChartBuilders : public ::testing::Test
{
protected:
    // m_source is declared before m_scope, so it is built before m_scope takes its address and
    // destroyed after it. The panel width is set here because the date axes below decide how many
    // labels fit from it.
    DailyChartBuilders() : m_scope(&m_source)
    {
        m_charts.SetDC(&m_dc);
        m_charts.SetRect(500, 80, 1000, 300);
        gDailyPanelWidth = 276;
    }

    ScriptedDailySource m_source;
    ScopedDailySource m_scope;
    platform::RecordingContext m_dc;
    CDailyChart m_charts;
};

TEST_F(DailyChartBuilders, DistributionWindows)
{
    struct Case
    {
        const char* name;
        std::vector<int> steps;  // steps holding a value
        QStringList pressure;    // steps the pressure chart shows
        QStringList others;      // steps the event and day charts show
        bool values;
    };
    // The pressure window never starts below step 2, while the other two charts may start at 1. A
    // lone value at step 2 therefore gives 2 to 4 for pressure but 1 to 3 for the others. A value
    // only at step 1 is treated like no values at all: the full 2 to 20 window, without values.
    const Case cases[] = {
        {"only 20", {20}, Steps(18, 20), Steps(18, 20), true},
        {"only 2", {2}, Steps(2, 4), Steps(1, 3), true},
        {"empty", {}, Steps(2, 20), Steps(2, 20), false},
        {"5 and 15", {5, 15}, Steps(5, 15), Steps(5, 15), true},
        {"only 1 is below the window", {1}, Steps(2, 20), Steps(2, 20), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears all three arrays so that a previous case's steps do not leak into this one.
        m_source.pressureSteps = m_source.obstructiveSteps = m_source.daySteps = {};
        for (int step : c.steps)
            m_source.pressureSteps[size_t(step)] = m_source.obstructiveSteps[size_t(step)] =
                m_source.daySteps[size_t(step)] = 120;
        m_charts.DrawPressureDistribution();
        m_charts.DrawEventDistribution();
        m_charts.DrawPressureDayDistribution();
        EXPECT_EQ(Labels(*m_charts.Chart(CDailyChart::PressureDistribution)), c.pressure);
        EXPECT_EQ(Labels(*m_charts.Chart(CDailyChart::EventDistribution)), c.others);
        EXPECT_EQ(Labels(*m_charts.Chart(CDailyChart::DayDistribution)), c.others);
        // showValues is checked against the pressure counts alone.
        const auto window = CDailyChart::DistributionWindow({&m_source.pressureSteps}, true);
        EXPECT_EQ(window.showValues, c.values);
    }
}

TEST_F(DailyChartBuilders, EventGroupsByFeature)
{
    // Step 8 holds a count for each of three event kinds. With these flags the series at step 8
    // carries three values, the central count second. Once the source is not a card, the same
    // counts fall into two values.
    m_source.obstructiveSteps[8] = 3;
    m_source.hypopneaSteps[8] = 4;
    m_source.centralSteps[8] = 5;
    m_source.featureFlags = 0x08;
    m_charts.DrawEventDistribution();
    EXPECT_EQ(m_charts.Chart(CDailyChart::EventDistribution)->GetSeries(1)->GetDataCount(), 3);
    EXPECT_EQ(m_charts.Chart(CDailyChart::EventDistribution)->GetSeries(1)->GetValue(1), 5) << "central second";
    m_source.card = false;  // an archive keeps two groups whatever its flags
    m_charts.DrawEventDistribution();
    EXPECT_EQ(m_charts.Chart(CDailyChart::EventDistribution)->GetSeries(1)->GetDataCount(), 2);
}

// 400 days on a panel where five labels fit: a label every 80th day and on the last day.
TEST_F(DailyChartBuilders, DateAxisOfFourHundredDays)
{
    m_source.MakeDays(QDate(2022, 1, 1), 400);
    m_source.SelectAllDays(true);
    // The callback fills the first group value and the date of each day from the source's daily
    // usage.
    const auto categories = CDailyChart::DatedCategories(
        m_source, 1, 280, [](CIDataIO& source, int day, CDailyChart::GroupValues& values, PackedDate& date) {
            source.GetDayUsage(day, &values[0], &date);
        });
    ASSERT_EQ(categories.size(), 400u);
    std::vector<int> labelled;
    for (int k = 0; k < 400; ++k)
        if (!categories[size_t(k)].label.isEmpty())
            labelled.push_back(k);
    // Day 399 is not a multiple of 80, yet the last day always gets its own label.
    EXPECT_EQ(labelled, (std::vector<int>{0, 80, 160, 240, 320, 399}));
    EXPECT_EQ(categories[80].label, QStringLiteral("2022-03-22"));
}

TEST_F(DailyChartBuilders, DaysWithoutDataAndDamagedDates)
{
    m_source.MakeDays(QDate(2024, 2, 27), 3);
    // Three days cover 27 Feb to 2 Mar 2024, a leap year, so the chart spans five dates. The day
    // without data on 29 Feb, series 2, charts as -1, and 2 Mar, series 4, charts its value of 30.
    m_source.days[2].date = QDate(2024, 3, 2);  // 29 Feb and 1 Mar without data
    m_source.SelectAllDays(true);
    m_charts.DrawLeakTrend();
    const CGraph& leak = *m_charts.Chart(CDailyChart::LeakTrend);
    // Four labels fit the panel: every second day carries one, and the last.
    EXPECT_EQ(Labels(leak), (QStringList{"2024-02-27", "", "2024-02-29", "", "2024-03-02"}));
    EXPECT_EQ(leak.GetSeries(2)->GetValue(0), -1);
    EXPECT_EQ(leak.GetSeries(4)->GetValue(0), 30);

    // With a gap of decades the missing days are not filled in, so the chart keeps only the three
    // days it has.
    m_source.days[2].date = QDate(2099, 3, 2);  // a damaged date decades later
    m_charts.DrawLeakTrend();
    EXPECT_EQ(m_charts.Chart(CDailyChart::LeakTrend)->GetSeriesCount(), 3);
}

TEST_F(DailyChartBuilders, PressureScaleGrowsAboveTwenty)
{
    m_source.MakeDays(QDate(2024, 5, 1), 5);
    m_source.SelectAllDays(true);
    m_charts.DrawPressureTrend();
    QStringList texts = DrawnTexts(m_dc);
    EXPECT_TRUE(texts.contains(QStringLiteral("20")));
    EXPECT_FALSE(texts.contains(QStringLiteral("50")));

    // The source stores p95 doubled, so 54 charts as 27. That tops the default scale of 20, and
    // NextValueStep(20) gives 50 as the new top.
    m_source.days[3].p95 = 2 * 27;  // 27 units: above the usual top
    m_dc.clear();
    m_charts.DrawPressureTrend();
    texts = DrawnTexts(m_dc);
    EXPECT_TRUE(texts.contains(QStringLiteral("50"))) << texts.join(u' ').toStdString();
    EXPECT_EQ(m_charts.Chart(CDailyChart::PressureTrend)->GetSeries(3)->GetValue(0), 27);
    EXPECT_EQ(m_charts.Chart(CDailyChart::PressureTrend)->GetSeries(3)->GetValue(1), 8) << "mean of an auto device";
}

TEST_F(DailyChartBuilders, UsageSwitchesFromMinutesToHours)
{
    m_source.MakeDays(QDate(2024, 5, 1), 4);
    m_source.SelectAllDays(true);
    for (auto& day : m_source.days)
        day.minutes = 30;
    m_charts.DrawUsageTrend();
    EXPECT_TRUE(DrawnTexts(m_dc).contains(QStringLiteral("ComplianceMins")));
    // One night of 61 minutes takes the scale to NextMinuteStep(61) = 120. The caption then
    // switches to hours, and the top reads "2".
    m_source.days[1].minutes = 61;
    m_dc.clear();
    m_charts.DrawUsageTrend();
    const QStringList texts = DrawnTexts(m_dc);
    EXPECT_TRUE(texts.contains(QStringLiteral("ComplianceHours")));
    EXPECT_TRUE(texts.contains(QStringLiteral("2"))) << "top of 120 minutes labelled in hours";
}

TEST_F(DailyChartBuilders, NoSelectedDaysDrawsAnEmptyAxis)
{
    m_source.MakeDays(QDate(2024, 5, 1), 4);
    // No day is selected here, since SelectAllDays is never called: the chart gets no series but
    // still draws its axis.
    m_charts.DrawIndexTrend();
    EXPECT_EQ(m_charts.Chart(CDailyChart::IndexTrend)->GetSeriesCount(), 0);
    EXPECT_FALSE(m_dc.calls().isEmpty());
}

}  // namespace
