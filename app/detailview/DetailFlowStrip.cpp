/*
 * Draws the flow strip of the detail view and works out its time labels. DrawFlowStrip saves the
 * context state and draws the step buttons (screen only), the frame, a dotted grid of eight
 * columns and four rows, the time labels, the title and, for a non-card source, the legend. It
 * then restores the state and, when the day has detail data, lets the source draw the waveform
 * into the same rectangle from two minutes before the cursor minute.
 */
#include "app/detailview/DetailFlowStrip.h"

#include "app/detailview/DetailPictures.h"
#include "app/detailview/DetailTexts.h"
#include "CIDataIO.h"
#include "platform/draw/DrawContext.h"

#include <algorithm>

using platform::RGB;

namespace {

QString TwoDigits(int value)
{
    // Zero-pads to two digits: 7 becomes "07".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Draws the text right-aligned, ending at textRight with its top 7 units above lineY, then a
// 30-unit line in `color` from lineLeft, and puts the previous pen back.
void DrawLegendEntry(platform::DrawContext& dc, int textRight, int lineLeft, int lineY, const QString& text,
                     platform::COLORREF color)
{
    dc.SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
    dc.TextOut(textRight, lineY - 7, text);
    const platform::Pen previous = dc.SelectObject(platform::Pen::Create(platform::PS_SOLID, 1, color));
    dc.MoveTo(lineLeft, lineY);
    dc.LineTo(lineLeft + 30, lineY);
    dc.SelectObject(previous);
}

}  // namespace

QStringList FlowTimeLabels(int cursorMinute)
{
    // Cursors in the first two minutes still start at minute 0.
    const int start = std::max(cursorMinute - 2, 0);
    // Hours below 12 gain 12 and the rest lose 12, so minute 0 reads 12:00:00. Example: cursor
    // minute 125 starts at 123, giving hour 14, minute 3 and first label 14:03:00.
    int hour = start / 60 < 12 ? start / 60 + 12 : start / 60 - 12;
    int minute = start % 60;
    QStringList labels;
    for (int i = 0; i < 9; ++i) {
        const QString seconds = i % 2 == 0 ? QStringLiteral("00") : QStringLiteral("30");
        labels.append(TwoDigits(hour) + u':' + TwoDigits(minute) + u':' + seconds);
        // The minute advances only after each ":30" label, wrapping 60 to 0 and hour 24 to 0. Nine
        // labels thus span four minutes: 14:03:00, 14:03:30, and so on to 14:07:00.
        if (i % 2 == 1 && ++minute == 60) {
            minute = 0;
            if (++hour == 24)
                hour = 0;
        }
    }
    return labels;
}

void DrawFlowStrip(platform::DrawContext& dc, const FlowStripPlace& place, CIDataIO& source, int cursorMinute,
                   bool hasDetail)
{
    const int saved = dc.SaveDC();
    const int left = place.left;
    const int width = place.width;
    const int top = place.top;
    const int height = place.height;
    if (!place.printing) {
        const DetailPictures& pictures = DetailPictures::Get();
        // The step buttons sit 27 units left of the plot, 30 and 60 below its top; print leaves
        // them out.
        dc.DrawIconEx(left - 27, top + 30, pictures.stepLater, 20, 22);
        dc.DrawIconEx(left - 27, top + 60, pictures.stepEarlier, 20, 22);
    }
    dc.SelectObject(platform::Pen::Create(platform::PS_SOLID, 1, RGB(192, 192, 192)));
    dc.SelectObject(platform::Brush::Null());
    dc.Rectangle(left, top, left + width, top + height);
    dc.SelectObject(platform::Pen::Create(platform::PS_DOT, 1, RGB(208, 208, 208)));
    // Seven lines split the width into eighths, where the nine labels below stand at i * width / 8
    // for i from 0 to 8.
    for (int i = 1; i <= 7; ++i) {
        dc.MoveTo(left + i * width / 8, top);
        dc.LineTo(left + i * width / 8, top + height);
    }
    for (int k = 1; k <= 3; ++k) {
        dc.MoveTo(left, top + k * height / 4);
        dc.LineTo(left + width, top + k * height / 4);
    }

    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(RGB(64, 128, 64));
    dc.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
    const QStringList labels = FlowTimeLabels(cursorMinute);
    // In print the labels and the title stand higher above the strip (27 and 55 units against 22
    // and 40).
    const int labelY = top - (place.printing ? 27 : 22);
    for (int i = 0; i < labels.size(); ++i)
        dc.TextOut(left + i * width / 8, labelY, labels[i]);

    const bool card = source.IsSDCard() != 0;
    const int titleY = top - (place.printing ? 55 : 40);
    dc.SetTextColor(RGB(0, 0, 128));
    dc.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    // The title's x of 208 is fixed and does not follow place.left.
    dc.TextOut(208, titleY, LangText(card ? "Flow" : "RawTitle"));
    if (!card) {
        const int lineY = titleY + 7;
        // The snore legend appears only when the device type code has any of the bits 0xA0.
        const bool snore = (source.GetDeviceTypeCode() & 0xA0) != 0;
        // On screen the legend positions are fixed; in print they follow the strip's right edge.
        const int flowX = place.printing ? left + width - 260 : 450;
        const int snoreX = place.printing ? left + width - 47 : 610;
        DrawLegendEntry(dc, flowX, flowX + 6, lineY, LangLabel("Flow"), RGB(0, 0, 192));
        if (snore)
            DrawLegendEntry(dc, snoreX, snoreX + 6, lineY, LangLabel("Snore"), RGB(0, 192, 192));
    }
    // The state is restored before DrawWaveform, so the source starts from the context as it was
    // on entry and not with the grid pen and text settings chosen here.
    dc.RestoreDC(saved);
    if (hasDetail && width > 0)
        source.DrawWaveform(cursorMinute - 2, &dc, left, top, width, height);
}
