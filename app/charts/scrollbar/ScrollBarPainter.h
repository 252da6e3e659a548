// Paints a scroll bar off-screen and copies it to the window in one block: the two arrow buttons, the
// track (shaded in three tones of the bar's own colour from the near arrow to the thumb's centre), the
// thumb and the frame.
#pragma once

#include "app/charts/scrollbar/ScrollBarModel.h"
#include "platform/draw/DrawContext.h"

namespace ScrollBarPainter {

void Paint(const ScrollBarModel& bar, platform::DrawContext* target);

// The three tones of the shaded track, for its first row (or column), its second, and the rest.
struct TrackShades {
    platform::COLORREF first;
    platform::COLORREF second;
    platform::COLORREF rest;
};
TrackShades ShadesOf(platform::COLORREF color);

} // namespace ScrollBarPainter
