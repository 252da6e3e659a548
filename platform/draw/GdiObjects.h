// Pens, brushes and fonts as plain values: selecting one into a drawing context copies it, so nothing
// can be deleted while selected.
#pragma once

#include "platform/draw/GdiConstants.h"
#include "platform/draw/GdiTypes.h"

#include <QString>

namespace platform {

// Width 0 is one device pixel whatever the mapping; a wider width is in logical units. A dotted style
// wider than one unit draws solid.
struct Pen {
    int style = PS_SOLID;
    int width = 0;
    COLORREF color = RGB(0, 0, 0);

    static Pen Create(int style, int width, COLORREF color) { return Pen{style, width, color}; }
    static Pen Null() { return Pen{PS_NULL, 0, 0}; }
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    int style = BS_SOLID;
    COLORREF color = RGB(255, 255, 255);

    static Brush Solid(COLORREF color) { return Brush{BS_SOLID, color}; }
    static Brush Null() { return Brush{BS_NULL, 0}; }
    friend bool operator==(const Brush&, const Brush&) = default;
};

// A logical font. height > 0 is the cell height (internal leading included), height < 0 the character
// (em) height, 0 a default; all in logical units. escapement is in tenths of a degree, counter-clockwise.
struct Font {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int pitchAndFamily = 0;
    QString faceName;

    // A font of pointTenths tenths of a point, sized as on a 96 dpi screen on every device so that pages
    // lay out as on screen.
    static Font Point(int pointTenths, const QString& face)
    {
        Font font;
        font.height = -((pointTenths * SCREEN_DPI + 360) / 720);
        font.faceName = face;
        return font;
    }
    friend bool operator==(const Font&, const Font&) = default;
};

// The metrics the drawing code reads of the selected font, in logical units.
struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    friend bool operator==(const TEXTMETRIC&, const TEXTMETRIC&) = default;
};

} // namespace platform
