#include "app/detailview/DetailReportPrint.h"

#include "CIDataIO.h"
#include "app/detailview/DetailPrint.h"
#include "app/detailview/DetailTexts.h"
#include "platform/draw/RecordingContext.h"
#include "platform/text/TypedFormat.h"

DetailReportPrint::DetailReportPrint(CIDataIO& source, const COperateXML& store, const DetailTimeWindow& window,
                                     int layoutBits, bool hasDetail, platform::PrinterCatalog* printers)
    : m_source(source), m_store(store), m_window(window), m_layoutBits(layoutBits), m_hasDetail(hasDetail),
      m_printers(printers)
{
}

QString DetailReportPrint::ReportKind() const
{
    // The date header ends with the day's date (and weekday), in the form the source shows it.
    platform::RecordingContext header;
    m_source.DrawDateHeader(&header);
    const QString date = header.texts().empty() ? QString() : header.texts().back().text.simplified();
    return platform::FormatText(LangText("PrintJobNight"), {date});
}

bool DetailReportPrint::PreparePrinting(PrintInfo& /*info*/)
{
    m_printerChoice = m_printers ? ChoosePdfDefaultPrinter(*m_printers) : DefaultPrinterChoice{};
    return true;
}

void DetailReportPrint::PlanPages(PrintInfo& info)
{
    info.minPage = 1;
    info.maxPage = DetailPrintPlan(&m_source, m_store).pageCount;
}

void DetailReportPrint::PrintPage(platform::DrawContext& dc, PrintInfo& info)
{
    if (info.currentPage < info.minPage || info.currentPage > info.maxPage) {
        info.continuePrinting = false;
        return;
    }
    PrintDetailPage(dc, info.rectDraw, info.currentPage, m_source, m_store, m_window, m_layoutBits, m_hasDetail);
}
