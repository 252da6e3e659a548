// The scroll bar's pictures, drawn once in code: arrow buttons (a grey triangle pointing along the bar on
// the light background), the thumb (the light background in a grey outline) and a one-pixel slice of the track,
// for each orientation. The pictures hold no marker pixels; the painter replaces them in artwork that does:
// 0x020000 by the outline grey, 0x010000 by the bar's own colour (or the hover colour).
#pragma once

#include "platform/draw/GdiTypes.h"

#include <QImage>

struct ScrollBarPictures {
    static constexpr platform::COLORREF background = 0xFFEFCE;
    static constexpr platform::COLORREF arrowGrey = 0x666666;
    static constexpr platform::COLORREF outlineGrey = 0x5B5B5B;
    static constexpr platform::COLORREF frame = 0x76554C;
    static constexpr platform::COLORREF bodyMarker = 0x010000;
    static constexpr platform::COLORREF outlineMarker = 0x020000;
    static constexpr platform::COLORREF trackStartMarker = 0x030000;
    static constexpr platform::COLORREF trackEndMarker = 0x040000;

    QImage nearArrow;  // left or up
    QImage farArrow;   // right or down
    QImage thumb;
    QImage slice;      // 1 x across (horizontal) or across x 1 (vertical)

    // 25 x 12 pictures for a horizontal bar, 12 x 25 for a vertical one.
    static const ScrollBarPictures& Horizontal();
    static const ScrollBarPictures& Vertical();
};
