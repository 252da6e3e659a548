#pragma once
// The date box of the detail view, which both data sources fill: its caption and the current day's date with
// its weekday.
#include <QString>

namespace platform {
class DrawContext;
}

namespace VelkData {

// The caption at (10, 120) and `datedText` (the date, two blanks and the weekday's name) at (10, 140), in the
// selected face and colour. Where the dated text is wider than the box's room, the date stays on its line and
// the weekday ends the caption's line, right-aligned to the room's end.
void DrawDateHeader(platform::DrawContext* dc, const QString& caption, const QString& datedText);

}  // namespace VelkData
