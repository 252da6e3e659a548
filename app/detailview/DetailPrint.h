#pragma once
// The printed detail report: four channels to a portrait page, two to a landscape one, each page with the
// header, the strips of its channels, the day report and the footer. Every measure comes from the page.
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
    int pageWidth = kPrintPageWidth;  // logical units; the report's kPrintPageWidth stand in the page's middle
    int pageHeight = 0;   // logical units
    int stripsPerPage = 4;
    int pitch = 0;        // between strips
    int stripHeight = 0;
    int footerY = 0;
};

// The logical page over a printable rectangle and the strip pitch that keeps a page's strips above the footer.
// In portrait the report's kPrintPageWidth units span the page across and four strips share it. In landscape
// the page keeps the scale it has in portrait on the same paper, so that every text is as large as there: the
// page's height is kPrintPageWidth units, the report stands in the middle of the wider page, and two strips
// share it, as four would not leave the scales' labels room.
PrintGeometry DetailPrintGeometry(const platform::RECT& page);

// 0 for "MyPrintHeader", 1 CPAP, 2 AUTO, 3 BPAP.
int PrintHeaderKind(CIDataIO& source);

// The report's pages for the open data and the stored channel choice on a printable rectangle `page`.
PrintPagePlan DetailPrintPlan(CIDataIO* source, const COperateXML& store, const platform::RECT& page);

// Draws printed page `page` (1-based) onto a printer context whose printable rectangle is `page`.
void PrintDetailPage(platform::DrawContext& dc, const platform::RECT& pageRect, int page, CIDataIO& source,
                     const COperateXML& store, const DetailTimeWindow& window, int layoutBits, bool hasDetail);
