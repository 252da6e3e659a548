// Line breaking and placement of DrawText, measured through the context's own text extents so that every
// context lays text out the same way.
#pragma once

#include "platform/draw/GdiTypes.h"

#include <QString>

#include <functional>
#include <vector>

namespace platform {

struct TextLayout {
    struct Line {
        int x = 0;
        int top = 0;
        QString text;
    };
    std::vector<Line> lines;
    int width = 0;  // the widest line
    int height = 0; // the value DrawText returns: the text height, or with DT_VCENTER/DT_BOTTOM the
                    // distance from the rectangle's top to the text's bottom
};

using TextWidth = std::function<int(const QString&)>;

TextLayout layOutText(const QString& text, const RECT& rect, unsigned format, int lineHeight, const TextWidth& widthOf);

} // namespace platform
