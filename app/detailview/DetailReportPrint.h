#pragma once
// The detail view's report as a print job: the PDF default-printer choice before the job, the page plan from
// the open data and the channel choice, and each page drawn from the view's time window.
#include "PackedDate.h"
#include "app/reports/printing/DefaultPrinterChoice.h"
#include "app/reports/printing/PrintableView.h"

class CIDataIO;
class COperateXML;
class DetailTimeWindow;

namespace platform {
class PrinterCatalog;
}

class DetailReportPrint : public PrintableView
{
public:
    // `night` is the date of the day opened in the view (0: none). `printers` may be null: the default printer
    // is then left alone.
    DetailReportPrint(CIDataIO& source, const COperateXML& store, const DetailTimeWindow& window, int layoutBits,
                      bool hasDetail, PackedDate night, platform::PrinterCatalog* printers);

    // The night of the opened day with its date and weekday; without a day, the daily report's name.
    QString ReportKind() const override;
    bool PreparePrinting(PrintInfo& info) override;
    void PlanPages(PrintInfo& info) override;
    void PrintPage(platform::DrawContext& dc, PrintInfo& info) override;

    // What the default-printer choice of the last preparation did.
    const DefaultPrinterChoice& printerChoice() const { return m_printerChoice; }

private:
    CIDataIO& m_source;
    const COperateXML& m_store;
    const DetailTimeWindow& m_window;
    int m_layoutBits;
    bool m_hasDetail;
    PackedDate m_night;
    platform::PrinterCatalog* m_printers;
    DefaultPrinterChoice m_printerChoice;
};
