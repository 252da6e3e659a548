#include "app/data/drawing/DateHeader.h"

#include "platform/draw/DrawContext.h"

namespace VelkData {

namespace {

constexpr int kTextX = 10;
constexpr int kRoomRight = 155;  // the box's frame ends at 160
constexpr int kCaptionY = 120;
constexpr int kDateY = 140;

}  // namespace

void DrawDateHeader(platform::DrawContext* dc, const QString& caption, const QString& datedText)
{
    const unsigned align = dc->SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    dc->TextOut(kTextX, kCaptionY, caption);
    const qsizetype gap = datedText.indexOf(QLatin1String("  "));
    if (gap < 0 || dc->GetTextExtent(datedText).cx <= kRoomRight - kTextX) {
        dc->TextOut(kTextX, kDateY, datedText);
    } else {
        dc->TextOut(kTextX, kDateY, datedText.left(gap));
        dc->SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
        dc->TextOut(kRoomRight, kCaptionY, datedText.mid(gap).trimmed());
    }
    dc->SetTextAlign(align);
}

}  // namespace VelkData
