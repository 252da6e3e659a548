// The four dated trends of the daily view: pressures, usage, leak and event indices of the selected days, one
// category per calendar day.
#include "app/views/daily/CDailyChart.h"

#include "app/globals/Globals.h"
#include "app/views/daily/DailyText.h"

#include <algorithm>
#include <climits>

namespace {

// Between two selected days, at most this many missing calendar days are filled with empty gap
// categories; after a longer gap the later day follows directly.
constexpr int kLongestFilledGap = 366;

// Decides whether the pressure trend gets a second group and, for a source that is not an SD card,
// whether the index trend gets a snore group: any bit of the mask set in the device type code
// counts.
bool IsAutoOrBilevelDevice(CIDataIO& source)
{
    return (source.GetDeviceTypeCode() & 0xA0) != 0;
}

// One series per category, holding one value per group at that group's index; the label stays
// empty unless DatedCategories gave the category one.
void AddCategories(CGraph& chart, const std::vector<CDailyChart::DatedCategory>& categories)
{
    for (const auto& category : categories) {
        auto series = std::make_unique<CGraphSeries>();
        for (size_t group = 0; group < category.values.size(); ++group)
            series->SetData(int(group), category.values[group]);
        series->SetLabel(category.label);
        chart.AddSeries(std::move(series));
    }
}

// Smallest and largest of the values of days with data (negative values are no values).
struct ValueRange
{
    // Starting crossed, smallest and largest stay so until a value is seen, which is what empty()
    // tests.
    int smallest = INT_MAX;
    int largest = INT_MIN;
    bool empty() const { return smallest > largest; }
};

ValueRange RangeOf(const std::vector<CDailyChart::DatedCategory>& categories)
{
    ValueRange range;
    for (const auto& category : categories) {
        // Gap categories carry no read values, so they never widen the range.
        if (category.gap)
            continue;
        for (int value : category.values) {
            if (value < 0)
                continue;
            range.smallest = std::min(range.smallest, value);
            range.largest = std::max(range.largest, value);
        }
    }
    return range;
}

// Above its usual top a scale grows to the next step of the largest value.
void SetGrowingScale(CGraph& chart, const std::vector<CDailyChart::DatedCategory>& categories, int usualTop, int usualStep)
{
    const ValueRange range = RangeOf(categories);
    // With no values, or none above usualTop, the usual scale stands; otherwise the top is
    // NextValueStep of the largest value, cut into five steps. For the leak trend a largest of 120
    // keeps 0 to 150 in steps of 40.
    if (range.empty() || range.largest <= usualTop)
        return chart.SetYAxisScale(0, usualTop, usualStep);
    const int top = CDailyChart::NextValueStep(range.largest);
    chart.SetYAxisScale(0, top, top / 5);
}

}  // namespace

// Walks the source's days in order and keeps the selected ones, one category each with the values
// readDay gives, putting gap categories for missing calendar days in between; then labels
// categories so that about one label fits per 56 pixels of panel width.
std::vector<CDailyChart::DatedCategory> CDailyChart::DatedCategories(CIDataIO& source, int groups, int panelWidth,
                                                                       DayReader readDay)
{
    std::vector<DatedCategory> categories;
    const int selected = source.GetSelectedDayCount();
    if (selected < 1)
        return categories;

    PackedDate firstDate = 0xFFFF, lastDate = 0xFFFF;
    source.GetSelectedDateRange(&firstDate, &lastDate);
    // d is the day number the next category should have; it starts at the first date of the
    // selected range.
    int d = DayNumber(ResolveToday(firstDate));

    std::vector<PackedDate> dates;  // per category; 0 for an empty day
    categories.reserve(size_t(selected));
    dates.reserve(size_t(selected));
    const int dayCount = source.GetDayCount();
    // Stops once the selected count is reached, or at the end of the days if fewer are marked
    // selected.
    for (int i = 0, taken = 0; taken < selected && i < dayCount; ++i) {
        if (!source.IsDaySelected(i))
            continue;
        ++taken;
        GroupValues values(groups);
        PackedDate date = 0;
        readDay(source, i, values, date);
        date = ResolveToday(date);
        const int D = DayNumber(date);
        // A later day within the gap limit first gets one gap category per missing day: with d 100
        // and D 103, gaps for 100, 101 and 102 come first, and d ends at 104. A day at or before
        // d, or beyond the limit, gets no filling.
        if (D > d && D - d <= kLongestFilledGap) {
            for (; d < D; ++d) {
                categories.push_back({QString(), GroupValues(groups), true});
                dates.push_back(DateFromDayNumber(d));
            }
        }
        // d never moves back, so a repeated or earlier date adds no gaps after it.
        d = std::max(d, D) + 1;
        categories.push_back({QString(), values, false});
        dates.push_back(date);
    }

    const int n = int(categories.size());
    // every is the ceiling of n over the labels that fit. With a width of 560 ten fit; for 25
    // categories every is 3, so categories 0, 3 up to 21 get labels, 24 is labelled as the last,
    // and a regular label closer than every/2 to the last is dropped.
    const int labelsFit = std::max(1, panelWidth / 56);
    const int every = labelsFit < n ? (n + labelsFit - 1) / labelsFit : 1;
    for (int k = 0; k < n; ++k) {
        const bool last = k == n - 1;
        if (every == 1 || (k % every == 0 && k < n - 1 - every / 2) || last)
            categories[size_t(k)].label = DayLabel(dates[size_t(k)]);
    }
    return categories;
}

void CDailyChart::DrawPressureTrend()
{
    CGraph& chart = NewChart(PressureTrend);
    if (!gpData)
        return Finish(chart);
    // With two groups, group 0 is half the day's P95 pressure and group 1 half its mean; one group
    // holds only the halved P95.
    const bool twoGroups = IsAutoOrBilevelDevice(*gpData);
    const auto categories = DatedCategories(*gpData, twoGroups ? 2 : 1, gDailyPanelWidth,
                                            [](CIDataIO& source, int day, GroupValues& values, PackedDate& date) {
                                                int p95 = 0, mean = 0;
                                                source.GetDayPressures(day, &p95, &mean, &date);
                                                values[0] = p95 / 2;
                                                if (values.size() > 1)
                                                    values[1] = mean / 2;
                                            });
    AddCategories(chart, categories);
    const QString axis = DailyText("Pressurehpa") + QLatin1Char(' ') + DailyText("UnKnowUnit");
    chart.SetYAxisLabel(axis);
    chart.AddColor(0, 0x00C000);
    if (twoGroups) {
        chart.SetGraphTitle(DailyText("ShowMean") + QLatin1Char(',') + DailyText("ShowP95"));
        chart.AddColor(1, 0x6B8FFF);
        chart.SetLegend(0, DailyText("ShowP95"));
        chart.SetLegend(1, DailyText("ShowMean"));
    } else {
        chart.SetGraphTitle(DailyText("TreatShow"));
        chart.SetLegend(0, axis);
    }
    // Scale 0 to 20 in steps of 5 unless a value exceeds 20.
    SetGrowingScale(chart, categories, 20, 5);
    Finish(chart);
}

void CDailyChart::DrawUsageTrend()
{
    CGraph& chart = NewChart(UsageTrend);
    if (!gpData)
        return Finish(chart);
    const auto categories = DatedCategories(*gpData, 1, gDailyPanelWidth,
                                            [](CIDataIO& source, int day, GroupValues& values, PackedDate& date) {
                                                source.GetDayUsage(day, &values[0], &date);
                                            });
    AddCategories(chart, categories);
    chart.SetGraphTitle(DailyText("ShowCommp"));
    chart.SetLegend(0, DailyText("ShowCommp"));
    chart.AddColor(0, 0xFFFF8E);

    // Without any used day the range is taken as 0 to 10.
    ValueRange range = RangeOf(categories);
    if (range.empty())
        range = {0, 10};
    // The smallest is lowered by one and the span kept at least 4; only the resulting largest
    // feeds the scale top.
    if (range.smallest > 0)
        --range.smallest;
    if (range.largest - range.smallest < 4)
        range.largest = range.smallest + 4;
    const int top = NextMinuteStep(range.largest);
    // Up to 60 the axis reads minutes in quarters; above it the labels are divided by 60 to read
    // hours, in halves up to 120 and quarters beyond, so a top of 120 or of 240 gives steps of 60.
    if (top <= 60) {
        chart.SetYAxisScale(0, top, top / 4);
        chart.SetYAxisLabel(DailyText("ComplianceMins"));
    } else {
        chart.SetYLabelDivisor(60);
        chart.SetYAxisScale(0, top, top <= 120 ? top / 2 : top / 4);
        chart.SetYAxisLabel(DailyText("ComplianceHours"));
    }
    Finish(chart);
}

void CDailyChart::DrawLeakTrend()
{
    CGraph& chart = NewChart(LeakTrend);
    if (!gpData)
        return Finish(chart);
    const auto categories = DatedCategories(*gpData, 1, gDailyPanelWidth,
                                            [](CIDataIO& source, int day, GroupValues& values, PackedDate& date) {
                                                source.GetDayLeak(day, &values[0], &date);
                                            });
    AddCategories(chart, categories);
    chart.SetGraphTitle(DailyText("ShowLeak"));
    chart.SetLegend(0, DailyText("ShowLeak"));
    chart.SetYAxisLabel(DailyText("ShowAvgLeak"));
    chart.AddColor(0, 0x6BC6FF);
    // Scale 0 to 150 in steps of 40 unless a value exceeds 150.
    SetGrowingScale(chart, categories, 150, 40);
    Finish(chart);
}

void CDailyChart::DrawIndexTrend()
{
    CGraph& chart = NewChart(IndexTrend);
    if (!gpData)
        return Finish(chart);
    // The snore group needs both the device code test and a source that is not an SD card.
    const bool withSnore = IsAutoOrBilevelDevice(*gpData) && !gpData->IsSDCard();
    // Indices come in tenths; a day without use has no index.
    const auto categories = DatedCategories(*gpData, withSnore ? 2 : 1, gDailyPanelWidth,
                                            [](CIDataIO& source, int day, GroupValues& values, PackedDate& date) {
                                                int ahi = 0, sni = 0, ai = 0, cai = 0;
                                                source.GetDayEventIndices(day, &ahi, &sni, &ai, &cai, &date);
                                                // A negative index is stored as -1, which RangeOf
                                                // and the division below both skip.
                                                values[0] = ahi < 0 ? -1 : ahi;
                                                if (values.size() > 1)
                                                    values[1] = sni < 0 ? -1 : sni;
                                            });
    ValueRange range = RangeOf(categories);
    // Without any index the range becomes 1 to 10 whole units below.
    if (range.empty())
        range = {10, 100};
    // The range is turned into whole units, smallest rounded down and largest up, with a span of
    // at least 4: tenths 12 to 47 give 1 and 5.
    int smallest = range.smallest / 10;
    int largest = (range.largest + 9) / 10;
    if (largest - smallest < 4)
        largest = smallest + 4;

    // The chart gets a copy in whole units, truncated, while the range above was taken from the
    // tenths.
    std::vector<DatedCategory> units = categories;
    for (auto& category : units)
        for (int& value : category.values)
            if (value >= 0)
                value /= 10;
    AddCategories(chart, units);

    const QString title = withSnore ? DailyText("AHI") + QLatin1Char(',') + DailyText("SNI") : DailyText("AHI");
    chart.SetGraphTitle(title);
    chart.SetYAxisLabel(title);
    chart.AddColor(0, 0x00FF00);
    chart.SetLegend(0, DailyText("AHI"));
    if (withSnore) {
        chart.AddColor(1, 0x003250);
        chart.SetLegend(1, DailyText("SNI"));
    }
    // The top follows from the rounded-up largest, cut into five steps.
    const int top = NextValueStep(largest);
    chart.SetYAxisScale(0, top, top / 5);
    Finish(chart);
}
