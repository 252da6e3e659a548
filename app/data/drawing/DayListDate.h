#pragma once
// The date of a day-list row and, on the screen, the mark of a day with detail data: the date right-aligned at
// x - 7, the mark (DayDetailIcon, 16 x 16) at x - 86, both from the row's text line. On the screen every row's
// date keeps a blank's width clear of the mark's place, whether its day has the mark or not, in the largest face
// down to the least screen face in which it does.
#include <QString>

namespace platform {
class DrawContext;
}

void DrawDayListDate(platform::DrawContext& dc, int x, int top, const QString& date, bool printing, bool detailMark);
