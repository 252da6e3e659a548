#pragma once
// The printed detail report: one page for up to four channels, two otherwise, each with the header, the
// strips of its channels, the day report and the footer. Every measure comes from the page.
#include "app/detailview/DetailChannels.h"
#include "platform/draw/GdiTypes.h"

namespace platform {
class DrawContext;
}
class CIDataIO;
class COperateXML;
class DetailTimeWindow;

inline constexpr int kPrintPageWidth = 1444;
inline constexpr int kPrintFirstStripTop = 550;

struct PrintGeometry
{
    int pageHeight = 0;   // logical units; the page is kPrintPageWidth wide
    int pitch = 0;        // between strips
    int stripHeight = 0;
    int footerY = 0;
};

// The logical page over a printable rectangle and the strip pitch that keeps four strips above the footer.
PrintGeometry DetailPrintGeometry(const platform::RECT& page);

// 0 for "MyPrintHeader", 1 CPAP, 2 AUTO, 3 BPAP.
int PrintHeaderKind(CIDataIO& source);

// The report's pages for the open data and the stored channel choice.
PrintPagePlan DetailPrintPlan(CIDataIO* source, const COperateXML& store);

// Draws printed page `page` (1-based) onto a printer context whose printable rectangle is `page`.
void PrintDetailPage(platform::DrawContext& dc, const platform::RECT& pageRect, int page, CIDataIO& source,
                     const COperateXML& store, const DetailTimeWindow& window, int layoutBits, bool hasDetail);
