#include "app/views/daily/DailyStatistics.h"

#include "CIDataIO.h"
#include "app/globals/Globals.h"

// The one place that draws the statistics sections of the page. Until the report sections join the program,
// the page shows the range and the open source's summary of the selected days.
void DrawDailyStatistics(platform::DrawContext& dc, const DailyStatisticsPlace& place)
{
    if (!gpData)
        return;
    const platform::Font old = dc.SelectObject(place.titleFont);
    int y = place.y;
    if (!place.rangeText.isEmpty()) {
        dc.TextOut(place.x, y, place.rangeText);
        y += place.lineHeight;
    }
    dc.SelectObject(place.textFont);
    gpData->DrawStatisticsSummary(&dc, place.x, y, place.width);
    dc.SelectObject(old);
}
