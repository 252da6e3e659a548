// The state a drawing context saves and restores as a whole.
#pragma once

#include "platform/draw/GdiObjects.h"
#include "platform/draw/Mapping.h"

#include <QRect>

#include <optional>

namespace platform {

struct DcState {
    Pen pen;
    Brush brush;
    Font font;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    unsigned textAlign = TA_LEFT | TA_TOP;
    POINT position;
    int mapMode = MM_TEXT;
    Mapping mapping;
    std::optional<QRect> clip; // device pixels
};

} // namespace platform
