#include "app/views/daily/DailyStatistics.h"

#include "CIDataIO.h"
#include "app/globals/Globals.h"
#include "app/views/daily/DailyText.h"

#include <algorithm>
#include <vector>

namespace {

struct StatisticsLine
{
    const char* key;
    QString (CIDataIO::*value)();
};

struct StatisticsSection
{
    const char* title;
    std::vector<StatisticsLine> lines;
};

}  // namespace

// The one place that draws the statistics sections of the page. Until the shared report sections join the
// program, the page shows the statistics both data sources give: usage, pressure and AHI, and leak of the
// selected days, each a titled block of label and value lines.
void DrawDailyStatistics(platform::DrawContext& dc, const DailyStatisticsPlace& place)
{
    if (!gpData)
        return;
    const StatisticsSection sections[] = {
        {"StatisUsedInformation",
         {{"StatisTotalUsedDays", &CIDataIO::GetUsedDaysText},
          {"StatisUsedDaysBig4", &CIDataIO::GetDaysOver4hText},
          {"StatisUsedDaysSmall4", &CIDataIO::GetDaysUnder4hText},
          {"StatisAvgDailyUsage", &CIDataIO::GetAvgDailyUsageText}}},
        {"StatisTreatPAHI",
         {{"StatisAvgTreatP", &CIDataIO::GetAvgTreatPressureText},
          {"StatisP95", &CIDataIO::GetP95PressureText},
          {"StatisAvgAHI", &CIDataIO::GetAvgAHIText},
          {"StatisMaxAHI", &CIDataIO::GetMaxAHIText}}},
        {"StatisLeak", {{"StatisAvgLeak", &CIDataIO::GetAvgLeakText}, {"StatisMaxLeak", &CIDataIO::GetMaxLeakText}}},
    };
    const int s = std::max(place.lineHeight, 14);
    const platform::COLORREF titleColor = dc.GetTextColor();
    const platform::Font oldFont = dc.SelectObject(place.titleFont);
    const QString range = place.rangeText.isEmpty() ? gpData->GetSelectedRangeText() : place.rangeText;
    int y = place.y;
    dc.TextOut(place.x, y, range);
    for (const StatisticsSection& section : sections) {
        y += 2 * s;
        dc.SetTextColor(titleColor);
        dc.SelectObject(place.titleFont);
        dc.TextOut(place.x, y, DailyText(section.title));
        dc.SetTextColor(0);
        dc.SelectObject(place.textFont);
        for (const StatisticsLine& line : section.lines) {
            y += s;
            dc.TextOut(place.x + 10, y, DailyLabel(line.key));
            dc.TextOut(place.x + place.width * 3 / 5, y, (gpData->*line.value)());
        }
    }
    dc.SetTextColor(titleColor);
    dc.SelectObject(oldFont);
}
