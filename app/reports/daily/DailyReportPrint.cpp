/*
 * Runs the daily report through PrintableView's steps: PreparePrinting chooses the printer and the
 * sections, PlanPages turns the sections into a list of page kinds for the job's paper, and
 * PrintPage sends each 1-based page number to a list, chart or statistics page. BeginPrinting and
 * PrintPage both set the isotropic mapping first. Drawing that belongs to the view comes in
 * through the DailyPrintParts callbacks. gpData supplies the day counts and the statistics
 * summary; when it is null, those parts stay blank and the plan has no list pages.
 */
#include "app/reports/daily/DailyReportPrint.h"

#include "CIDataIO.h"
#include "app/globals/Globals.h"
#include "app/reports/CReportSections.h"
#include "app/reports/ReportTexts.h"
#include "app/reports/dialogs/CDetailPrintSelectDlg.h"
#include "app/reports/printing/PageFrame.h"
#include "app/reports/printing/ReportFonts.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/draw/DrawContext.h"

#include <utility>

namespace {

// Returns false on Cancel and leaves `sections` untouched; on OK it copies the dialog's choice.
bool ShowSectionDialog(QWidget* owner, std::vector<int>& sections)
{
    CDetailPrintSelectDlg dialog(owner);
    if (dialog.DoModal() != platform::IDOK)
        return false;
    sections = dialog.sections;
    return true;
}

}  // namespace

DailyReportPrint::DailyReportPrint(DailyPrintParts parts) : m_parts(std::move(parts)) {}

ReportDateRange DailyReportPrint::PickerRange() const
{
    // An unset callback gives an invalid range, so chart pages fall back to the source's own
    // selected-range text.
    return m_parts.pickerRange ? m_parts.pickerRange() : ReportDateRange{};
}

QString DailyReportPrint::ReportKind() const
{
    return ReportText("PrintJobDaily");
}

bool DailyReportPrint::PreparePrinting(PrintInfo& info)
{
    // The sections and pages are cleared on every preparation, so a refused job keeps no plan from
    // an earlier one.
    m_printerChoice = m_parts.printers ? ChoosePdfDefaultPrinter(*m_parts.printers) : DefaultPrinterChoice{};
    m_pages.clear();
    m_sections.clear();
    // A preview skips the dialog and shows all four sections.
    if (info.preview) {
        m_sections = {kDayListPage, kBarChartPage, kTrendChartPage, kStatisticsPage};
        return true;
    }
    std::vector<int> chosen;
    const bool accepted = m_parts.chooseSections ? m_parts.chooseSections(chosen)
                                                 : ShowSectionDialog(m_parts.owner, chosen);
    // An empty choice returns false just as Cancel does, so no job is planned with zero pages.
    if (!accepted || chosen.empty())
        return false;
    m_sections = std::move(chosen);
    return true;
}

void DailyReportPrint::PlanPages(PrintInfo& info)
{
    m_geometry = DailyPrintGeometryFor(info.rectDraw);
    const int dayCount = gpData ? gpData->GetDayCount() : 0;
    // The plan depends on the job's paper, so the geometry is worked out here; sections {0, 11}
    // with 53 days at 52 rows give pages {0, 0, 11}.
    m_pages = PlanDailyPages(m_sections, dayCount, m_geometry.rowsPerPage);
    info.minPage = 1;
    info.maxPage = static_cast<int>(m_pages.size());
}

void DailyReportPrint::BeginPrinting(platform::DrawContext& dc, PrintInfo& info)
{
    SetDailyPrintMapping(dc, m_geometry, info.rectDraw);
}

void DailyReportPrint::PrintPage(platform::DrawContext& dc, PrintInfo& info)
{
    // A page number outside the plan stops the job rather than indexing past m_pages.
    if (info.currentPage < 1 || info.currentPage > static_cast<int>(m_pages.size())) {
        info.continuePrinting = false;
        return;
    }
    SetDailyPrintMapping(dc, m_geometry, info.rectDraw);
    // The paper is white already: a text's background would paint its whole cell over the descent of the
    // line above, where the lines of the head stand closer than the face's leading.
    dc.SetBkMode(platform::TRANSPARENT);
    // Kinds 1 and 7 both reach PrintChartPage through the default case.
    const int kind = m_pages[static_cast<size_t>(info.currentPage - 1)];
    switch (kind) {
    case kDayListPage:
        PrintDayListPage(dc, info);
        break;
    case kStatisticsPage:
        PrintStatisticsPage(dc, info);
        break;
    default:
        PrintChartPage(dc, info, kind);
        break;
    }
}

void DailyReportPrint::PrintDayListPage(platform::DrawContext& dc, const PrintInfo& info)
{
    const int dayCount = gpData ? gpData->GetDayCount() : 0;
    // A page whose first day lies past the day count draws nothing, not even a header or footer.
    const int first = FirstDayOfPrintPage(info.currentPage, m_geometry.rowsPerPage, dayCount);
    if (first < 0)
        return;
    DrawPageHeader(dc, kPrintPageWidth);
    platform::Font listFont;
    listFont.height = 20;
    listFont.weight = 0;
    listFont.faceName = QStringLiteral("Calibri");
    dc.SelectObject(listFont);
    if (m_parts.drawDayList)
        m_parts.drawDayList(dc, first, m_geometry.rowsPerPage);
    DrawPageFooter(dc, info, m_geometry.footerY, kPrintPageWidth);
}

void DailyReportPrint::PrintChartPage(platform::DrawContext& dc, const PrintInfo& info, int kind)
{
    DrawPageHeader(dc, kPrintPageWidth);
    if (gpData) {
        gpData->DrawStatisticsSummary(&dc, kPrintLeft, kPrintTop, kPrintListWidth);
        if (gpData->GetSelectedDayCount() > 0) {
            const ReportDateRange range = PickerRange();
            const QString rangeText = range.isValid() ? DateRangeText(range.first, range.last)
                                                      : gpData->GetSelectedRangeText();
            dc.SetTextAlign(platform::TA_LEFT);
            // The range line stands 64 units above the charts' top, and is drawn only when some
            // days are selected.
            dc.TextOut(kPrintLeft, kPrintTop - 64, ReportText("startend") + QStringLiteral(": ") + rangeText);
        }
    }
    // Kind 7 uses all four rectangles and kind 1 the first three; the span handed to drawCharts
    // holds only those.
    const int chartCount = kind == kTrendChartPage ? 4 : 3;
    const auto rects = DailyChartRects(m_geometry);
    if (m_parts.drawCharts)
        m_parts.drawCharts(dc, kind, std::span<const platform::RECT>(rects.data(), static_cast<size_t>(chartCount)));
    DrawPageFooter(dc, info, ChartPageFooterY(m_geometry, chartCount), kPrintPageWidth);
}

void DailyReportPrint::PrintStatisticsPage(platform::DrawContext& dc, const PrintInfo& info)
{
    DrawPageHeader(dc, kPrintPageWidth);
    if (gpData) {
        gpData->DrawStatisticsSummary(&dc, kPrintLeft, kPrintTop, kPrintListWidth);
        const platform::Font titleFont = platform::Font::Point(150, ReportFontFace());
        const platform::Font textFont = platform::Font::Point(150, ReportFontFace());
        dc.SelectObject(ReportFont(20));
        CReportSections sections;
        sections.sys = m_parts.sys;
        // The sixth argument is (logicalHeight - 600) / 30; a page 1932 units high gives 44.
        sections.DrawStatistics(&dc, kPrintLeft, kPrintTop, kPrintPageWidth - 2 * kPrintLeft,
                                (m_geometry.logicalHeight - 600) / 30, titleFont, textFont, true, PickerRange());
    }
    DrawPageFooter(dc, info, m_geometry.footerY, kPrintPageWidth);
}
