#pragma once
// The date box of the detail view, which both data sources fill: its caption and the current day's date with
// its weekday.
#include <QString>

namespace platform {
class DrawContext;
}

namespace VelkData {

// The caption at (10, 120) and `datedText` (the date, two blanks and the weekday's name) at (10, 140), in the
// selected face and colour. Where the dated text is wider than the box's room it takes a smaller face, on the
// screen down to 8 points; only where even that is too wide does the date stay alone on its line and the weekday
// end the caption's line, right-aligned to the room's end.
void DrawDateHeader(platform::DrawContext* dc, const QString& caption, const QString& datedText);

}  // namespace VelkData
