#pragma once
// The paper layout of the daily report: a report 1364 logical units wide on a page of the paper's shape, the
// rows of the day list per page, the page plan of the chosen sections and the chart rectangles in portrait and
// landscape.
#include "platform/draw/GdiTypes.h"

#include <array>
#include <span>
#include <vector>

namespace platform {
class DrawContext;
}

inline constexpr int kPrintPageWidth = 1364;
inline constexpr int kPrintTop = 500;
inline constexpr int kPrintListWidth = 720;
inline constexpr int kPrintLeft = 180;

// Page kinds, numbered as the daily view's pages where the sections start.
inline constexpr int kDayListPage = 0;
inline constexpr int kBarChartPage = 1;
inline constexpr int kTrendChartPage = 7;
inline constexpr int kStatisticsPage = 11;

struct DailyPrintGeometry
{
    int logicalWidth = kPrintPageWidth;  // the page across; the report's kPrintPageWidth units stand in its middle
    int logicalHeight = 0;  // the page height in logical units
    int rowsPerPage = 1;    // day rows of a list page
    int footerY = 0;        // the footer line of a page without charts
    bool portrait = true;   // the printable area is narrower than high
};

// The logical page over a printable area. In portrait the report's kPrintPageWidth units span the area across.
// In landscape the page keeps the scale it has in portrait on the same paper, so that every text is as large as
// there: the area's height is kPrintPageWidth units, and the report stands in the middle of the wider page.
DailyPrintGeometry DailyPrintGeometryFor(const platform::RECT& rectDraw);

// Sets the isotropic mapping of the logical page onto the printable area (once per job).
void SetDailyPrintMapping(platform::DrawContext& dc, const DailyPrintGeometry& geometry,
                          const platform::RECT& rectDraw);

// The kinds of the printed pages: a list page per `rowsPerPage` days for section 0, one page for each of
// sections 1, 7 and 11; other numbers are ignored.
std::vector<int> PlanDailyPages(std::span<const int> sections, int dayCount, int rowsPerPage);

// The first day of list page `page` (1-based): (page - 1) * rows when that day exists, else -1.
int FirstDayOfPrintPage(int page, int rows, int dayCount);

// The chart rectangles of a chart page: A to D stacked in portrait; in landscape a two-by-two grid, E and F
// side by side under the head and G and H under them, the two rows sharing the page down to the footer.
std::array<platform::RECT, 4> DailyChartRects(const DailyPrintGeometry& geometry);

// The footer line of a chart page: below the last of its `chartCount` charts when the page is too short for
// the usual line.
int ChartPageFooterY(const DailyPrintGeometry& geometry, int chartCount);
