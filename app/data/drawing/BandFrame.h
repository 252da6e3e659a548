#pragma once
// The frame of a detail chart band that both data sources draw: the dotted hour lines inside the band and the
// clock-hour labels above it, for a time window of whole hours of the therapy day (hour 0 is 12:00).
namespace platform {
class DrawContext;
}

namespace VelkData {

// One dotted line for each hour boundary inside the band (none for a window of one hour or less).
void DrawHourGrid(platform::DrawContext* dc, int x, int width, int top, int height, int hours);
// The row of the hour labels over a band of the detail charts that starts at `bandTop`. On the screen it keeps
// a gap under the captions written 40 pixels above the band, whose descent reaches 25 pixels above it.
int HourLabelRow(const platform::DrawContext* dc, int bandTop);
// The labels "13:00"... centred over the hour boundaries on the row `labelTop` (the first and the last ending
// at the band's edges, so as not to reach over the value axis beside it); only the even clock hours of a window
// of 14 hours or more, none for a window of no hours. The alignment is left centred.
void DrawHourLabels(platform::DrawContext* dc, int x, int width, int labelTop, int startHour, int hours);

}  // namespace VelkData
