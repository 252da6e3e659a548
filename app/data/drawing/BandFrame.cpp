/*
 * Draws the hour grid and hour labels of a band. Hour i of a window sits at x + width * i / hours,
 * worked out in 64 bits so that large widths cannot overflow int.
 */
#include "app/data/drawing/BandFrame.h"

#include <cstdint>

#include "app/data/model/CardValueText.h"
#include "platform/draw/DrawContext.h"

namespace VelkData {

void DrawHourGrid(platform::DrawContext* dc, int x, int width, int top, int height, int hours)
{
    const platform::Pen previous =
        dc->SelectObject(platform::Pen::Create(platform::PS_DOT, 1, platform::RGB(208, 208, 208)));
    for (int i = 1; i < hours; ++i) {
        const int lineX = x + static_cast<int>(int64_t{width} * i / hours);
        dc->MoveTo(lineX, top);
        dc->LineTo(lineX, top + height);
    }
    dc->SelectObject(previous);
}

int HourLabelRow(const platform::DrawContext* dc, int bandTop)
{
    return bandTop - (dc->IsPrinting() ? 27 : 23);
}

void DrawHourLabels(platform::DrawContext* dc, int x, int width, int labelTop, int startHour, int hours)
{
    if (hours <= 0)
        return;
    dc->SetTextColor(platform::RGB(64, 128, 64));
    // Therapy hour 0 is 12:00: start hour 3 labels from 15, start hour 14 from 2; the double
    // modulo keeps hours in 0..23.
    const int firstHour = startHour < 12 ? startHour + 12 : startHour - 12;
    for (int i = 0; i <= hours; ++i) {
        const int hour = ((firstHour + i) % 24 + 24) % 24;
        // The loop runs from 0 to hours, so both band edges get a label; a 16-hour window from
        // 21:00 shows 22:00, 00:00 and so on.
        if (hours >= 14 && hour % 2 != 0)
            continue;
        // A label at either end of the band ends where the band does, clear of the value axis's numbers
        // beside it.
        const QString label = ClockText(hour, 0);
        const int centre = x + static_cast<int>(int64_t{width} * i / hours);
        const int half = dc->GetTextExtent(label).cx / 2;
        if (centre - half < x) {
            dc->SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
            dc->TextOut(x, labelTop, label);
        } else if (centre + half > x + width) {
            dc->SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
            dc->TextOut(x + width, labelTop, label);
        } else {
            dc->SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
            dc->TextOut(centre, labelTop, label);
        }
    }
    dc->SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
}

}  // namespace VelkData
