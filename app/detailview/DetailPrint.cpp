/*
 * Prints the detail report one page at a time. DetailPrintGeometry turns a printable rectangle
 * into a logical page and a strip pitch. PrintDetailPage loads the channel set and page plan and
 * maps the logical page onto the rectangle unless the context is already anisotropic. On a page
 * inside the plan it draws the header, that page's strips and the footer. On every call it asks
 * the source to draw its daily report at slots derived from the pitch.
 */
#include "app/detailview/DetailPrint.h"

#include "app/detailview/DetailScreen.h"
#include "app/detailview/DetailStrips.h"
#include "app/detailview/DetailTexts.h"
#include "CIDataIO.h"
#include "platform/draw/DrawContext.h"

#include <algorithm>

using platform::RGB;

namespace {

constexpr int kPrintPlotWidth = 1084;
constexpr int kFooterRise = 100;
constexpr int kFooterRoom = 150;  // below the last strip: the footer and the page's foot

void DrawPrintHeader(platform::DrawContext& dc, CIDataIO& source, int pageWidth)
{
    // Indexed by PrintHeaderKind, whose results run from 0 to 3.
    static const char* const keys[] = {"MyPrintHeader", "MyPrintHeaderCPAP", "MyPrintHeaderAUTO",
                                       "MyPrintHeaderBPAP"};
    // The font name is cut to 31 characters; the previous font is selected back after the header.
    const platform::Font previous = dc.SelectObject(platform::Font::Point(250, LangText("SystemFont").left(31)));
    dc.TextOut(pageWidth / 2, 100, LangText(keys[PrintHeaderKind(source)]));
    dc.SelectObject(previous);
}

void PrintStrips(platform::DrawContext& dc, const ChannelSet& set, const PrintPagePlan& plan, int page,
                 CIDataIO& source, const PrintGeometry& geometry, const ScaleStyle& style,
                 const DetailTimeWindow& window, bool hasDetail)
{
    // The number of the page's first channel: page 2 at 4 strips starts at number 5, which becomes
    // row 0.
    const int first = (page - 1) * geometry.stripsPerPage + 1;
    for (size_t i = 0; i < set.channels.size(); ++i) {
        const DetailChannel& channel = set.channels[i];
        // pageOfChannel is 0 for unnumbered channels, so a page of 1 or more never matches them.
        if (!channel.enabled || plan.pageOfChannel[i] != page)
            continue;
        const int row = channel.number - first;
        StripPlace place;
        place.plotWidth = kPrintPlotWidth;
        // Example: row 1 at pitch 321 starts at 321 + 550 = 871.
        place.top = row * geometry.pitch + kPrintFirstStripTop;
        place.height = geometry.stripHeight;
        place.pressureGridTop = row * geometry.pitch + 40;
        place.cursorMinute = window.CursorMinute();
        place.hasDetail = hasDetail;
        DrawChannelStrip(dc, source, channel.id, style, place);
    }
}

}  // namespace

PrintGeometry DetailPrintGeometry(const platform::RECT& page)
{
    PrintGeometry geometry;
    // Sides of zero or less become 1, so neither division below meets zero.
    const int width = std::max(page.right - page.left, 1);
    const int height = std::max(page.bottom - page.top, 1);
    // Portrait example: a 2400 x 3300 rectangle gives pageHeight 3300 * 1444 / 2400 = 1985, pitch
    // (1985 - 550 - 150) / 4 = 321, stripHeight 321 / 2 + 20 = 180 and footerY 1885.
    if (width < height) {
        geometry.pageHeight = height * kPrintPageWidth / width;
    } else {
        // Landscape example: 3300 x 2400 gives pageWidth 1985, pageHeight 1444, pitch (1444 - 700)
        // / 2 = 372, stripHeight 206 and footerY 1344.
        geometry.pageWidth = width * kPrintPageWidth / height;
        geometry.pageHeight = kPrintPageWidth;
        geometry.stripsPerPage = 2;
    }
    geometry.pitch =
        std::max((geometry.pageHeight - kPrintFirstStripTop - kFooterRoom) / geometry.stripsPerPage, 0);
    geometry.stripHeight = geometry.pitch / 2 + 20;
    geometry.footerY = geometry.pageHeight - kFooterRise;
    return geometry;
}

int PrintHeaderKind(CIDataIO& source)
{
    if (source.IsSDCard()) {
        const QString family = source.GetModelFamilyText();
        if (family == QLatin1String("Kv1CPAP"))
            return 1;
        if (family == QLatin1String("Kv1Auto"))
            return 2;
        if (family == QLatin1String("Kv1BPAP"))
            return 3;
        if (family == QLatin1String("Kv2")) {
            const int bits = source.GetTherapyTypeBits();
            // For this family bit 1 of the therapy bits wins (3), then bit 4 (2), else 1.
            return (bits & 1) != 0 ? 3 : ((bits & 4) != 0 ? 2 : 1);
        }
        return 0;
    }
    // A non-card source is sorted by the low byte of its device type code. 0xFA is decided by bits
    // 12 to 14 of the model word. The rest go by the thresholds 0x80 and 0xE0, so 0x90 gives 2.
    const int type = source.GetDeviceTypeCode() & 0xFF;
    if (type == 0xFA) {
        switch ((source.GetModelWord() >> 12) & 7) {
        case 1:
            return 1;
        case 2:
            return 2;
        case 4:
            return 3;
        default:
            return 0;
        }
    }
    return type < 0x80 ? 1 : (type < 0xE0 ? 2 : 3);
}

PrintPagePlan DetailPrintPlan(CIDataIO* source, const COperateXML& store, const platform::RECT& page)
{
    // Uses the same geometry and plan functions as PrintDetailPage, so the planned page count
    // matches the pages drawn.
    return PlanPrintPages(LoadChannels(source, store), DetailPrintGeometry(page).stripsPerPage);
}

void PrintDetailPage(platform::DrawContext& dc, const platform::RECT& pageRect, int page, CIDataIO& source,
                     const COperateXML& store, const DetailTimeWindow& window, int layoutBits, bool hasDetail)
{
    const ChannelSet set = LoadChannels(&source, store);
    const PrintGeometry geometry = DetailPrintGeometry(pageRect);
    const PrintPagePlan plan = PlanPrintPages(set, geometry.stripsPerPage);
    const int saved = dc.SaveDC();
    // A context already in anisotropic mapping keeps its mapping. Otherwise the negative window
    // origin centres the report's 1444 units: a pageWidth of 1985 gives origin -270.
    if (dc.GetMapMode() != platform::MM_ANISOTROPIC) {
        dc.SetMapMode(platform::MM_ANISOTROPIC);
        dc.SetWindowExt(geometry.pageWidth, geometry.pageHeight);
        dc.SetWindowOrg(-(geometry.pageWidth - kPrintPageWidth) / 2, 0);
        dc.SetViewportOrg(pageRect.left, pageRect.top);
        dc.SetViewportExt(pageRect.right - pageRect.left, pageRect.bottom - pageRect.top);
    }
    dc.SelectObject(SystemFont(20));
    dc.SelectObject(SystemFont(32));
    dc.SelectObject(platform::Pen::Create(platform::PS_SOLID, 1, RGB(0, 128, 192)));
    const int bits = UpdatedLayoutBits(layoutBits, &source, false);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
    dc.SetBkMode(platform::TRANSPARENT);

    // Pages outside the plan get no header, strips or footer, but the daily report below is still
    // drawn.
    if (page >= 1 && page <= plan.pageCount) {
        DrawPrintHeader(dc, source, kPrintPageWidth);
        dc.SelectObject(platform::Font::Point(150, LangText("SystemFont").left(31)));
        PrintStrips(dc, set, plan, page, source, geometry, ReadScaleStyle(&source, true, bits), window, hasDetail);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
        dc.TextOut(80, geometry.footerY, QStringLiteral("Page: %1 / %2").arg(page).arg(plan.pageCount));
        dc.SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
        dc.TextOut(1344, geometry.footerY, LangText("CompanyName"));
        dc.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
    }
    // The day report's slots follow the page's own strip pitch.
    const SummarySlots summary = ComputeSummarySlots(geometry.pitch, bits);
    const int half = geometry.pitch / 2;
    source.DrawDailyReport(&dc, 200, 600, kPrintPlotWidth, half, summary.tops[0] + 650, half, summary.tops[1] + 750,
                           half, summary.tops[2] + 850, half, 200, 1);
    // The context returns to the state saved on entry.
    dc.RestoreDC(saved);
}
