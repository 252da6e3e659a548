/*
 * Writes the detail view's caption and its dated text into the date box, fitting the dated text
 * into the 145 pixels from x 10 to 155 by a smaller face, or, when even the least screen face is
 * too wide, by moving the weekday to the caption's line.
 */
#include "app/data/drawing/DateHeader.h"

#include "platform/draw/DrawContext.h"
#include "platform/draw/TextFit.h"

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
    const platform::Font face = dc->GetCurrentFont();
    const platform::TextFit fit =
        platform::FitText(*dc, datedText, kRoomRight - kTextX, 1, platform::LeastScreenFaceHeight(*dc, datedText));
    const qsizetype gap = datedText.indexOf(QLatin1String("  "));
    // A fitting face, or a text with no two-blank gap to split at, draws the whole text; with no
    // fit that is the selected face unchanged, and the fitted height keeps the sign of the face's
    // height.
    if (!fit.lines.isEmpty() || gap < 0) {
        platform::Font fitted = face;
        if (!fit.lines.isEmpty())
            fitted.height = face.height < 0 ? -fit.height : fit.height;
        dc->SelectObject(fitted);
        dc->TextOut(kTextX, kDateY, datedText);
        dc->SelectObject(face);
    } else {
        dc->TextOut(kTextX, kDateY, datedText.left(gap));
        dc->SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
        dc->TextOut(kRoomRight, kCaptionY, datedText.mid(gap).trimmed());
    }
    dc->SetTextAlign(align);
}

}  // namespace VelkData
