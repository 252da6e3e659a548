#pragma once
// The daily report as a print job: the default-printer choice and the section choice before the job, the page
// plan on the job's paper before the first page, and the pages of kinds 0 (day list), 1 (distribution charts),
// 7 (trend charts) and 11 (statistics), each with its title and footer. The daily view hands in what only it
// can draw (the paper day list and the charts) and its picker range.
#include "app/reports/ReportDateRange.h"
#include "app/reports/daily/DailyPrintLayout.h"
#include "app/reports/printing/DefaultPrinterChoice.h"
#include "app/reports/printing/PrintableView.h"

#include <functional>
#include <span>
#include <vector>

class Hearthkit;
class QWidget;

namespace platform {
class PrinterCatalog;
}

struct DailyPrintParts
{
    // The pressure legend, column captions, hour grid and day rows of the paper list, from day `firstDay` for
    // `rows` rows (the list font is selected).
    std::function<void(platform::DrawContext& dc, int firstDay, int rows)> drawDayList;
    // The charts of page kind 1 (pressure, event and day distributions into three rectangles) or 7 (pressure,
    // usage, leak and index trends into four).
    std::function<void(platform::DrawContext& dc, int kind, std::span<const platform::RECT> rects)> drawCharts;
    // The dates of the two pickers while all days are selected; an invalid range otherwise.
    std::function<ReportDateRange()> pickerRange;
    // The section choice for print and print direct; the default shows CDetailPrintSelectDlg on `owner`.
    std::function<bool(std::vector<int>& sections)> chooseSections;
    Hearthkit* sys = nullptr;                    // handed to the report sections
    QWidget* owner = nullptr;                    // parent of the dialogs
    platform::PrinterCatalog* printers = nullptr;  // where the default printer is chosen; null leaves it alone
};

class DailyReportPrint : public PrintableView
{
public:
    explicit DailyReportPrint(DailyPrintParts parts);

    QString ReportKind() const override;
    bool PreparePrinting(PrintInfo& info) override;
    void PlanPages(PrintInfo& info) override;
    void BeginPrinting(platform::DrawContext& dc, PrintInfo& info) override;
    void PrintPage(platform::DrawContext& dc, PrintInfo& info) override;

    const std::vector<int>& printSections() const { return m_sections; }
    const std::vector<int>& printPages() const { return m_pages; }
    const DailyPrintGeometry& geometry() const { return m_geometry; }
    // What the default-printer choice of the last preparation did.
    const DefaultPrinterChoice& printerChoice() const { return m_printerChoice; }

private:
    void PrintDayListPage(platform::DrawContext& dc, const PrintInfo& info);
    void PrintChartPage(platform::DrawContext& dc, const PrintInfo& info, int kind);
    void PrintStatisticsPage(platform::DrawContext& dc, const PrintInfo& info);
    ReportDateRange PickerRange() const;

    DailyPrintParts m_parts;
    std::vector<int> m_sections;
    std::vector<int> m_pages;
    DailyPrintGeometry m_geometry;
    DefaultPrinterChoice m_printerChoice;
};
