#pragma once
// Where the detail view's value readouts go in a band's caption row, so that none runs under another: the
// usual places, moved right where a text in the current font is wider than the room they leave.
#include <QString>

namespace platform {
class DrawContext;
}

namespace VelkData {

// The x of the readout usually at cx + 82 in the row where the detail view writes `timeCaption` and the
// time (at most "00:00") at cx.
int ReadoutAfterTime(platform::DrawContext* dc, int cx, const QString& timeCaption);
// The x of a value usually at `usualX` after its label written left-aligned at labelX.
int ValueAfterLabel(platform::DrawContext* dc, int labelX, const QString& label, int usualX);

}  // namespace VelkData
