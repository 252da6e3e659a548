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

// The values of a day-list row on the screen stand from kScreenValuesTop under the row's top, a pixel over its
// date's line: two pixels clear above the bottom of a selected row's band. The first of them, right-aligned,
// stands at kScreenFirstValueShift right of where the values start, two pixels clear inside the band's left edge.
inline constexpr int kScreenValuesTop = 29;
inline constexpr int kScreenFirstValueShift = 10;
