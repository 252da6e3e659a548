/*
 * Adapts the detail report to the PrintableView steps. PreparePrinting makes the PDF
 * default-printer choice when a catalog was given, PlanPages counts pages from the drawable
 * rectangle, and PrintPage draws each page inside that range. The object holds references to the
 * source, store and time window, so these must outlive the print job.
 */
#include "app/detailview/DetailReportPrint.h"

#include "CIDataIO.h"
#include "app/detailview/DetailPrint.h"
#include "app/detailview/DetailTexts.h"
#include "app/data/model/TherapyDays.h"
#include "app/reports/ReportTexts.h"
#include "platform/text/TypedFormat.h"

#include <QDate>

DetailReportPrint::DetailReportPrint(CIDataIO& source, const COperateXML& store, const DetailTimeWindow& window,
                                     int layoutBits, bool hasDetail, PackedDate night,
                                     platform::PrinterCatalog* printers)
    : m_source(source), m_store(store), m_window(window), m_layoutBits(layoutBits), m_hasDetail(hasDetail),
      m_night(night), m_printers(printers)
{
}

QString DetailReportPrint::ReportKind() const
{
    const QDate night = VelkData::PackedDateToDate(m_night).toQDate();
    // When the packed night yields no valid date, the job takes the plain daily report name.
    if (!night.isValid())
        return ReportText("PrintJobDaily");
    static const char* const kWeekdays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                            "Friday", "Saturday", "Sunday"};
    // QDate::dayOfWeek runs from 1 for Monday to 7 for Sunday, hence the index minus 1.
    const QString dated = night.toString(Qt::ISODate) + QLatin1Char(' ') + LangText(kWeekdays[night.dayOfWeek() - 1]);
    return platform::FormatText(LangText("PrintJobNight"), {dated});
}

bool DetailReportPrint::PreparePrinting(PrintInfo& /*info*/)
{
    // Without a catalog the choice resets to a default-constructed one, so printerChoice never
    // carries over an earlier job's result.
    m_printerChoice = m_printers ? ChoosePdfDefaultPrinter(*m_printers) : DefaultPrinterChoice{};
    return true;
}

void DetailReportPrint::PlanPages(PrintInfo& info)
{
    info.minPage = 1;
    info.maxPage = DetailPrintPlan(&m_source, m_store, info.rectDraw).pageCount;
}

void DetailReportPrint::PrintPage(platform::DrawContext& dc, PrintInfo& info)
{
    // A page outside the planned range stops the job instead of drawing.
    if (info.currentPage < info.minPage || info.currentPage > info.maxPage) {
        info.continuePrinting = false;
        return;
    }
    PrintDetailPage(dc, info.rectDraw, info.currentPage, m_source, m_store, m_window, m_layoutBits, m_hasDetail);
}
