// The daily view's printing: the daily report's print job gets the paper day list and the charts from the
// view's own paint pieces, and the pickers' range while all days are selected.
#include "app/views/daily/CCDiaily.h"

#include "CIDataIO.h"
#include "app/globals/Globals.h"
#include "app/reports/daily/DailyReportPrint.h"
#include "app/reports/printing/PrintJob.h"
#include "app/views/daily/DailyText.h"

#include <QDateEdit>

using namespace platform;

void CCDiaily::PrintReport(unsigned commandId)
{
    DailyReportPrint job(PrintParts());
    RunPrintCommand(job, static_cast<PrintCommand>(commandId), this);
}

DailyPrintParts CCDiaily::PrintParts()
{
    DailyPrintParts parts;
    parts.drawDayList = [this](DrawContext& dc, int firstDay, int rows) { DrawPaperDayList(dc, firstDay, rows); };
    parts.drawCharts = [this](DrawContext& dc, int kind, std::span<const RECT> rects) {
        DrawPaperCharts(dc, kind, rects);
    };
    parts.pickerRange = [this] {
        return m_selectAllState ? ReportDateRange{m_startPicker->date(), m_endPicker->date()} : ReportDateRange{};
    };
    parts.sys = m_sys;
    parts.owner = this;
    parts.printers = m_link.printers;
    return parts;
}

void CCDiaily::DrawPaperDayList(DrawContext& dc, int firstDay, int rows)
{
    if (!gpData)
        return;
    const int legendX = 200;
    const int legendY = kPrintTop - 90;
    // The scale's caption ends before its first cell, on the cells' line.
    constexpr int kCaptionGap = 8;
    const unsigned align = dc.SetTextAlign(TA_RIGHT | TA_TOP);
    dc.TextOut(legendX - kCaptionGap, legendY + 15, DailyText("Pressurehpa") + QLatin1Char(' ') + DailyText("UnKnowUnit"));
    dc.SetTextAlign(align);
    DrawPressureLegend(dc, legendX, legendY);
    DrawColumnHeader(dc, kPrintLeft + kPrintListWidth + 50, kPrintTop - 40, 60);
    DrawHourGrid(dc, kPrintLeft, kPrintTop, kPrintListWidth, rows, 200);
    // The paper list carries its values whichever page the screen shows.
    gpData->DrawDayList(&dc, kPrintLeft, kPrintTop, kPrintListWidth, 16, 24, firstDay, rows, true,
                        kPrintLeft + kPrintListWidth, true);
}

void CCDiaily::DrawPaperCharts(DrawContext& dc, int kind, std::span<const RECT> rects)
{
    using Builder = void (CDailyChart::*)();
    static constexpr Builder kDistributions[] = {&CDailyChart::DrawPressureDistribution,
                                                 &CDailyChart::DrawEventDistribution,
                                                 &CDailyChart::DrawPressureDayDistribution};
    static constexpr Builder kTrends[] = {&CDailyChart::DrawPressureTrend, &CDailyChart::DrawUsageTrend,
                                          &CDailyChart::DrawLeakTrend, &CDailyChart::DrawIndexTrend};
    const std::span<const Builder> builders =
        kind == kTrendChartPage ? std::span<const Builder>(kTrends) : std::span<const Builder>(kDistributions);
    m_charts.SetDC(&dc);
    for (size_t i = 0; i < builders.size() && i < rects.size(); ++i) {
        m_charts.SetRect(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
        (m_charts.*builders[i])();
    }
    // The screen paint hands the holder its own context again; the printer's ends with the job.
    m_charts.SetDC(nullptr);
}
