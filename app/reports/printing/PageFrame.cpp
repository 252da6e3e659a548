/*
 * Picks the page-title key from the device class of the data source and draws each report page's
 * title and footer. DrawPageHeader reads the global gpData, so with no source loaded the title is
 * empty. Both drawing functions put text alignment back to left, so later drawing on the same
 * context starts from that state.
 */
#include "app/reports/printing/PageFrame.h"

#include "CIDataIO.h"
#include "app/globals/Globals.h"
#include "app/reports/ReportTexts.h"
#include "app/reports/printing/PrintInfo.h"
#include "app/reports/printing/ReportFonts.h"
#include "platform/draw/DrawContext.h"

std::string PrintHeaderKey(CIDataIO& source)
{
    // Memory-card sources are classed by their model-family text. For Kv2 the therapy bit 0x01
    // wins over 0x04: bits 0x05 give the BPAP key.
    if (source.IsSDCard()) {
        const QString family = source.GetModelFamilyText();
        if (family == u"Kv1CPAP")
            return "MyPrintHeaderCPAP";
        if (family == u"Kv1Auto")
            return "MyPrintHeaderAUTO";
        if (family == u"Kv1BPAP")
            return "MyPrintHeaderBPAP";
        if (family == u"Kv2") {
            const int bits = source.GetTherapyTypeBits();
            if (bits & 0x01)
                return "MyPrintHeaderBPAP";
            return bits & 0x04 ? "MyPrintHeaderAUTO" : "MyPrintHeaderCPAP";
        }
        return "MyPrintHeader";
    }
    // Other sources use the low byte of the type code. 0xFA reads bits 12 to 14 of the model word,
    // so 0x2000 gives 2 and the AUTO key. Otherwise below 0x80 is CPAP, 0x80 to 0xDF is AUTO, and
    // the rest BPAP.
    const int type = source.GetDeviceTypeCode() & 0xFF;
    if (type == 0xFA) {
        switch ((source.GetModelWord() >> 12) & 0x07) {
        case 1:
            return "MyPrintHeaderCPAP";
        case 2:
            return "MyPrintHeaderAUTO";
        case 4:
            return "MyPrintHeaderBPAP";
        default:
            return "MyPrintHeader";
        }
    }
    if (type < 0x80)
        return "MyPrintHeaderCPAP";
    return type < 0xE0 ? "MyPrintHeaderAUTO" : "MyPrintHeaderBPAP";
}

void DrawPageHeader(platform::DrawContext& dc, int width)
{
    const QString title = gpData ? ReportText(PrintHeaderKey(*gpData)) : QString();
    dc.SelectObject(platform::Font::Point(250, ReportFontFace()));
    dc.SetTextAlign(platform::TA_CENTER);
    dc.TextOut(width / 2, 100, title);
    dc.SetTextAlign(platform::TA_LEFT);
}

void DrawPageFooter(platform::DrawContext& dc, const PrintInfo& info, int footerY, int width)
{
    dc.SelectObject(ReportFont(20));
    dc.SetTextColor(platform::RGB(0, 0, 0));
    dc.SetTextAlign(platform::TA_LEFT);
    dc.TextOut(80, footerY, QStringLiteral("Page: %1 / %2").arg(info.currentPage).arg(info.maxPage));
    dc.SetTextAlign(platform::TA_RIGHT);
    dc.TextOut(width - 100, footerY, ReportText("CompanyName"));
    dc.SetTextAlign(platform::TA_LEFT);
}
