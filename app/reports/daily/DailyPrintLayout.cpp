/*
 * Derives the daily report's logical page from the printable area, maps it isotropically and plans
 * the printed pages. DailyPrintGeometryFor comes first; its rowsPerPage feeds PlanDailyPages and
 * FirstDayOfPrintPage, and its portrait flag and footerY feed DailyChartRects and
 * ChartPageFooterY.
 */
#include "app/reports/daily/DailyPrintLayout.h"

#include "platform/draw/DrawContext.h"

#include <algorithm>

DailyPrintGeometry DailyPrintGeometryFor(const platform::RECT& rectDraw)
{
    // A floor of 1 keeps the divisions below from dividing by zero; long long keeps the products
    // in range.
    const long long width = std::max(1, rectDraw.right - rectDraw.left);
    const long long height = std::max(1, rectDraw.bottom - rectDraw.top);
    DailyPrintGeometry geometry;
    geometry.portrait = width < height;
    if (geometry.portrait) {
        // An area 4800 wide and 6800 high gives 6800 * 1364 / 4800 = 1932 logical units high.
        geometry.logicalHeight = static_cast<int>(height * kPrintPageWidth / width);
    } else {
        geometry.logicalWidth = static_cast<int>(width * kPrintPageWidth / height);
        geometry.logicalHeight = kPrintPageWidth;
    }
    // With height 1932: (1932 - 664) / 24 = 52 rows, and footerY = 52 * 24 + 558 = 1806.
    geometry.rowsPerPage = (geometry.logicalHeight - 664) / 24;
    geometry.footerY = geometry.rowsPerPage * 24 + 558;
    return geometry;
}

void SetDailyPrintMapping(platform::DrawContext& dc, const DailyPrintGeometry& geometry, const platform::RECT& rectDraw)
{
    // BeginPrinting and PrintPage both call this; once the mode is isotropic, later calls keep the
    // first mapping.
    if (dc.GetMapMode() == platform::MM_ISOTROPIC)
        return;
    dc.SetMapMode(platform::MM_ISOTROPIC);
    dc.SetWindowExt(geometry.logicalWidth, geometry.logicalHeight);
    dc.SetViewportExt(rectDraw.right - rectDraw.left, rectDraw.bottom - rectDraw.top);
    // The negative origin centres the report's 1364 units: a landscape page 1900 units wide gets
    // an origin of -268.
    dc.SetWindowOrg(-(geometry.logicalWidth - kPrintPageWidth) / 2, 0);
}

std::vector<int> PlanDailyPages(std::span<const int> sections, int dayCount, int rowsPerPage)
{
    const int rows = std::max(1, rowsPerPage);
    std::vector<int> pages;
    for (const int section : sections) {
        // Ceiling division: 53 days at 52 rows give (53 + 51) / 52 = 2 list pages; zero or
        // negative days give none.
        if (section == kDayListPage)
            pages.insert(pages.end(), static_cast<size_t>((std::max(0, dayCount) + rows - 1) / rows), kDayListPage);
        else if (section == kBarChartPage || section == kTrendChartPage || section == kStatisticsPage)
            pages.push_back(section);
    }
    return pages;
}

int FirstDayOfPrintPage(int page, int rows, int dayCount)
{
    if (page <= 0)
        return -1;
    // long long keeps the product from overflowing; page 2 with 52 rows starts at day 52.
    const long long first = static_cast<long long>(page - 1) * std::max(1, rows);
    return first < dayCount ? static_cast<int>(first) : -1;
}

std::array<platform::RECT, 4> DailyChartRects(const DailyPrintGeometry& geometry)
{
    constexpr int w = kPrintPageWidth - 2 * kPrintLeft;
    constexpr int t = kPrintTop;
    if (geometry.portrait) {
        return {{{kPrintLeft, t, w + 200, t + 300},
                 {kPrintLeft, t + 300, w + 200, t + 600},
                 {kPrintLeft, t + 600, w + 200, t + 900},
                 {kPrintLeft, t + 900, w + 200, t + 1200}}};
    }
    // With w = 1004 the left column runs from 180 to 652 and the right column from 802 to 1304.
    constexpr int leftRight = (w + 300) / 2;
    constexpr int rightLeft = (w + 240) / 2 + kPrintLeft;
    constexpr int rightRight = ((w + 300) / 2) * 2;
    constexpr int rowGap = 4;
    constexpr int footerRoom = 20;
    const int firstTop = t - 36;
    // Two rows share the room from firstTop down to 20 above footerY, less the gap; with footerY
    // 1178: (1178 - 20 - 464 - 4) / 2 = 345. A page too short for this gets rows of height 0.
    const int rowHeight = std::max(0, (geometry.footerY - footerRoom - firstTop - rowGap) / 2);
    const int secondTop = firstTop + rowHeight + rowGap;
    return {{{kPrintLeft, firstTop, leftRight, firstTop + rowHeight},
             {rightLeft, firstTop, rightRight, firstTop + rowHeight},
             {kPrintLeft, secondTop, leftRight, secondTop + rowHeight},
             {rightLeft, secondTop, rightRight, secondTop + rowHeight}}};
}

int ChartPageFooterY(const DailyPrintGeometry& geometry, int chartCount)
{
    const auto rects = DailyChartRects(geometry);
    int lowest = 0;
    for (int i = 0; i < std::clamp(chartCount, 0, 4); ++i)
        lowest = std::max(lowest, static_cast<int>(rects[static_cast<size_t>(i)].bottom));
    // In portrait with footerY 1806, four charts end at 1700, so the footer stays at max(1806,
    // 1720) = 1806.
    return std::max(geometry.footerY, lowest + 20);
}
