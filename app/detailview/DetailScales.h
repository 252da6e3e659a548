#pragma once
// The frame, dotted grid and value labels of one channel strip; the curves are the data source's.
#include <QString>

namespace platform {
class DrawContext;
}
class CIDataIO;

inline constexpr int kPlotLeft = 200;

// How the pressure strip is scaled: 0 to 20, or for bilevel devices 0 to 30 (archive source) or 0 to the
// device's maximum (card source).
struct PressureScale
{
    bool bilevel = false;
    bool cardSource = false;
    int maximum = 30;  // bilevel card source only; 30 when the device gives none
};

struct ScaleStyle
{
    bool printing = false;
    int layoutBits = 0;       // bit 0: a day with detail data was shown; bit 1: a wide (auto or bilevel) device
    bool wideDevice = false;  // the device type has bits 0xA0
    PressureScale pressure;
};

// The style the open data asks for.
ScaleStyle ReadScaleStyle(CIDataIO* source, bool printing, int layoutBits);

// The scale of channel `id` for a strip `width` wide and `height` high whose top is at `top`.
void DrawChannelScale(platform::DrawContext& dc, int id, const ScaleStyle& style, int width, int height, int top);
