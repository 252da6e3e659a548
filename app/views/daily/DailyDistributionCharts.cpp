// The three pressure-step charts of the daily view: time at each pressure, events at each pressure, and days
// by their pressure step.
#include "app/views/daily/CDailyChart.h"

#include "app/charts/PressureColorScale.h"
#include "app/globals/Globals.h"
#include "app/views/daily/DailyText.h"

#include <algorithm>

namespace {

// The search runs over steps 2 to 20 inclusive, 19 steps in all.
constexpr int kFirstStep = 2;
constexpr int kLastStep = 20;

bool HasValueAt(const std::vector<const CIDataIO::PressureSteps*>& arrays, int step)
{
    // True when any of the arrays holds a nonzero value at `step`.
    return std::any_of(arrays.begin(), arrays.end(), [step](const auto* values) { return (*values)[step] != 0; });
}

QString PressureAxisCaption()
{
    return DailyText("Pressurehpa") + QLatin1Char(' ') + DailyText("UnKnowUnit");
}

bool IsAutoOrBilevel(CIDataIO& source)
{
    // True when either bit of 0xA0 is set in the device type code.
    return (source.GetDeviceTypeCode() & 0xA0) != 0;
}

// Adds one category per step of the window with `groups` zero values, labelled with the step.
void AddStepSeries(CGraph& chart, const CDailyChart::StepWindow& window, int groups)
{
    // One category per step, each holding a zero for every group until ChangeData sets it; a
    // window starting at 6 labels them "6", "7" and on.
    for (int i = 0; i < window.count; ++i) {
        auto series = std::make_unique<CGraphSeries>();
        for (int group = 0; group < groups; ++group)
            series->SetData(group, 0);
        series->SetLabel(QString::number(window.first + i));
        chart.AddSeries(std::move(series));
    }
}

}  // namespace

CDailyChart::StepWindow CDailyChart::DistributionWindow(const std::vector<const CIDataIO::PressureSteps*>& arrays,
                                                        bool pressureChart)
{
    // Trims empty steps from both ends; when every step is empty the whole range 2 to 20 comes
    // back with values hidden.
    int first = kFirstStep;
    while (first <= kLastStep && !HasValueAt(arrays, first))
        ++first;
    if (first > kLastStep)
        return {kFirstStep, kLastStep - kFirstStep + 1, false};
    int last = kLastStep;
    // This stops, because the forward search has already found a nonzero step at or below
    // kLastStep.
    while (!HasValueAt(arrays, last))
        --last;
    int count = last - first + 1;
    // Short windows grow to three steps: for the pressure chart, a value only at step 9 gives
    // first 8, count 2, then 8 to 10; a value only at step 20 gives 19, then 18, so 18 to 20.
    if (count < 3) {
        if (pressureChart ? first > kFirstStep : first != 0)
            --first;
        ++count;
        if (count < 3) {
            if (first >= 18)
                --first;
            ++count;
        }
    }
    return {first, count, true};
}

void CDailyChart::DrawPressureDistribution()
{
    CGraph& chart = NewChart(PressureDistribution);
    // Without data the empty chart is still finished.
    if (!gpData)
        return Finish(chart);
    // Every step starts at zero before the source fills it.
    CIDataIO::PressureSteps values{};
    gpData->GetPressureDistribution(values);
    const StepWindow window = DistributionWindow({&values}, true);
    chart.SetShowValues(window.showValues ? 1 : 0);
    chart.SetValueDecimals(1);
    AddStepSeries(chart, window, 1);
    int largest = 0;
    for (int i = 0; i < window.count; ++i) {
        const int value = values[window.first + i];
        chart.GetSeries(i)->ChangeData(0, value);
        largest = std::max(largest, value);
    }
    chart.SetXAxisLabel(PressureAxisCaption());
    chart.SetYAxisLabel(DailyText("Compilance"));
    chart.SetGraphTitle(DailyText("PressureDistribution"));
    chart.AddColor(0, gPressureColorScale[4].GetColor());
    // The top is the next step above a tenth of the largest value, so 430 gives 43, then a top of
    // 50 with ticks of 10.
    const int top = NextValueStep(largest / 10);
    chart.SetYAxisScale(0, top, top / 5);
    Finish(chart);
}

void CDailyChart::DrawEventDistribution()
{
    CGraph& chart = NewChart(EventDistribution);
    if (!gpData)
        return Finish(chart);
    CIDataIO::PressureSteps obstructive{}, hypopnea{}, central{};
    gpData->GetEventPressureDistribution(obstructive, hypopnea, central);
    // Central events get their own group only for an SD card whose feature flags have bit 0x08
    // set; the group order fixes each group's data index, color and legend.
    const bool withCentral = gpData->IsSDCard() && (gpData->GetFeatureFlags() & 0x08) != 0;

    struct Group
    {
        const CIDataIO::PressureSteps* values;
        const char* key;
        platform::COLORREF color;
    };
    std::vector<Group> groups;
    if (withCentral)
        groups = {{&obstructive, "OSA", 0x00C000}, {&central, "CSA", 0xFFFF8E}, {&hypopnea, "HYP", 0x6B8FFF}};
    else
        groups = {{&obstructive, "APN", 0x00C000}, {&hypopnea, "HYP", 0x6B8FFF}};

    std::vector<const CIDataIO::PressureSteps*> arrays;
    for (const Group& group : groups)
        arrays.push_back(group.values);
    const StepWindow window = DistributionWindow(arrays, false);
    chart.SetShowValues(window.showValues ? 1 : 0);
    AddStepSeries(chart, window, int(groups.size()));
    int largestSum = 0;
    // Each step's group values are summed so the scale fits the largest step total rather than any
    // single group.
    for (int i = 0; i < window.count; ++i) {
        int sum = 0;
        for (size_t g = 0; g < groups.size(); ++g) {
            const int value = (*groups[g].values)[window.first + i];
            chart.GetSeries(i)->ChangeData(int(g), value);
            sum += value;
        }
        largestSum = std::max(largestSum, sum);
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        chart.AddColor(int(g), groups[g].color);
        chart.SetLegend(int(g), DailyText(groups[g].key));
    }
    chart.SetXAxisLabel(PressureAxisCaption());
    chart.SetYAxisLabel(DailyText("APNHYP"));
    chart.SetGraphTitle(DailyText("HYPAPNDistribution"));
    // The largest total plus 19 is cut to tens and then raised to the next step: 37 gives 50 and
    // then 100, and 0 gives 10 and then 20; ticks are a fifth of the top.
    const int top = NextValueStep(((largestSum + 19) / 10) * 10);
    chart.SetYAxisScale(0, top, top / 5);
    Finish(chart);
}

void CDailyChart::DrawPressureDayDistribution()
{
    CGraph& chart = NewChart(DayDistribution);
    if (!gpData)
        return Finish(chart);
    CIDataIO::PressureSteps values{};
    gpData->GetP95DayDistribution(values);
    const StepWindow window = DistributionWindow({&values}, false);
    chart.SetShowValues(window.showValues ? 1 : 0);
    AddStepSeries(chart, window, 1);
    int largest = 0;
    for (int i = 0; i < window.count; ++i) {
        const int value = values[window.first + i];
        chart.GetSeries(i)->ChangeData(0, value);
        largest = std::max(largest, value);
    }
    const bool autoOrBilevel = IsAutoOrBilevel(*gpData);
    chart.SetXAxisLabel(PressureAxisCaption());
    // Axis caption and title both follow the device type bits.
    chart.SetYAxisLabel(DailyText(autoOrBilevel ? "P95Times" : "TreatPressureTimes"));
    chart.SetGraphTitle(DailyText(autoOrBilevel ? "P95Distribution" : "TPDistribution"));
    chart.AddColor(0, 0xFFFF8E);
    // The top is the next step above the largest count, so 12 gives 20 with ticks of 4.
    const int top = NextValueStep(largest);
    chart.SetYAxisScale(0, top, top / 5);
    Finish(chart);
}
