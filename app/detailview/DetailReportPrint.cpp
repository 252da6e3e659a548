#include "app/detailview/DetailReportPrint.h"

#include "app/detailview/DetailPrint.h"

DetailReportPrint::DetailReportPrint(CIDataIO& source, const COperateXML& store, const DetailTimeWindow& window,
                                     int layoutBits, bool hasDetail, platform::PrinterCatalog* printers)
    : m_source(source), m_store(store), m_window(window), m_layoutBits(layoutBits), m_hasDetail(hasDetail),
      m_printers(printers)
{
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
