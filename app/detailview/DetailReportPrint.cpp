#include "app/detailview/DetailReportPrint.h"

#include "CIDataIO.h"
#include "app/detailview/DetailPrint.h"
#include "app/detailview/DetailTexts.h"
#include "platform/draw/RecordingContext.h"
#include "platform/text/TypedFormat.h"

#include <QStringList>

#include <algorithm>
#include <vector>

DetailReportPrint::DetailReportPrint(CIDataIO& source, const COperateXML& store, const DetailTimeWindow& window,
                                     int layoutBits, bool hasDetail, platform::PrinterCatalog* printers)
    : m_source(source), m_store(store), m_window(window), m_layoutBits(layoutBits), m_hasDetail(hasDetail),
      m_printers(printers)
{
}

QString DetailReportPrint::ReportKind() const
{
    // The date header's texts after its caption are the day's date and weekday, in the form the source shows
    // them: on the date's line, or the weekday on the caption's line above where both do not fit on one.
    platform::RecordingContext header(1024, 768, false, platform::RecordingContext::Metrics::Faces);
    m_source.DrawDateHeader(&header);
    const auto& texts = header.texts();
    std::vector<platform::RecordingContext::TextBox> dated(texts.begin() + std::min<size_t>(1, texts.size()),
                                                           texts.end());
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.box.top() > b.box.top(); });
    QStringList parts;
    for (const auto& text : dated)
        parts << text.text.simplified();
    return platform::FormatText(LangText("PrintJobNight"), {parts.join(QLatin1Char(' '))});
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
