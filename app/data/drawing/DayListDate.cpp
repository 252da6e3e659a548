/*
 * Draws a day-list row's date right-aligned; on the screen it first fits the date into the room
 * between its right end and the mark's place plus a blank, then draws the mark if asked.
 */
#include "app/data/drawing/DayListDate.h"

#include "app/data/drawing/DayDetailIcon.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/GdiConstants.h"
#include "platform/draw/TextFit.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kDateRightGap = 7;  // the date ends this far left of the row's bar
constexpr int kMarkOffset = 86;   // the mark stands this far left of the row's bar
constexpr int kMarkSize = 16;

}  // namespace

void DrawDayListDate(platform::DrawContext& dc, int x, int top, const QString& date, bool printing, bool detailMark)
{
    dc.SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
    const int right = x - kDateRightGap;
    // When printing, the date is drawn in the selected face, with no fitting and no mark.
    if (printing) {
        dc.TextOut(right, top, date);
        return;
    }
    const int markLeft = x - kMarkOffset;
    const platform::Font entry = dc.GetCurrentFont();
    // E.g. x = 300 gives right 293 and markLeft 214, so with a 4-pixel blank the room is 293 - 234
    // = 59.
    const int room = right - (markLeft + kMarkSize + dc.GetTextExtent(QStringLiteral(" ")).cx);
    const int height = std::abs(entry.height);
    const platform::TextFit fit =
        platform::FitText(dc, date, room, 1, std::min(platform::LeastScreenFaceHeight(dc, date), height));
    if (!fit.lines.isEmpty() && fit.height != height) {
        platform::Font fitted = entry;
        fitted.height = entry.height < 0 ? -fit.height : fit.height;
        dc.SelectObject(fitted);
    }
    dc.TextOut(right, top, date);
    dc.SelectObject(entry);
    if (detailMark)
        dc.DrawIconEx(markLeft, top, DayDetailIcon(), kMarkSize, kMarkSize);
}
