/*
 * Draws three small pictures at a given top-left corner: a check box with an optional tick, a
 * triangular page marker and a house icon. Each one selects its tools through a scope object that
 * puts the context's earlier pen and brush back when the function returns.
 */
#include "app/views/daily/DailyPictures.h"

#include <array>

using namespace platform;

namespace {

// Keeps the pen and brush that its own selection replaced, and selects them back when destroyed,
// so later tool changes need no saving.
class ToolsScope
{
public:
    ToolsScope(DrawContext& dc, const Pen& pen, const Brush& brush)
        : m_dc(dc), m_pen(dc.SelectObject(pen)), m_brush(dc.SelectObject(brush))
    {
    }
    ~ToolsScope()
    {
        m_dc.SelectObject(m_brush);
        m_dc.SelectObject(m_pen);
    }

private:
    DrawContext& m_dc;
    Pen m_pen;
    Brush m_brush;
};

}  // namespace

void DrawCompliantBox(DrawContext& dc, int x, int y, bool checked)
{
    const ToolsScope tools(dc, Pen::Create(PS_SOLID, 1, RGB(64, 64, 64)), Brush::Solid(RGB(255, 255, 255)));
    dc.Rectangle(x, y, x + 15, y + 14);
    if (!checked)
        return;
    // The scope still restores the pen selected before the call, so this pen's replacement need
    // not be kept.
    dc.SelectObject(Pen::Create(PS_SOLID, 2, RGB(0, 128, 0)));
    // At x=92, y=140 the tick runs from (95,147) down to (98,150), then up to (104,143), inside
    // the 15 by 14 box.
    const std::array<POINT, 3> tick{{{x + 3, y + 7}, {x + 6, y + 10}, {x + 12, y + 3}}};
    dc.Polyline(tick);
}

void DrawPageMarker(DrawContext& dc, int x, int y)
{
    const ToolsScope tools(dc, Pen::Create(PS_SOLID, 1, RGB(0, 90, 200)), Brush::Solid(RGB(40, 120, 230)));
    const std::array<POINT, 3> arrow{{{x + 5, y + 4}, {x + 16, y + 10}, {x + 5, y + 16}}};
    dc.Polygon(arrow);
}

void DrawHomeIcon(DrawContext& dc, int x, int y)
{
    const ToolsScope tools(dc, Pen::Create(PS_SOLID, 1, RGB(60, 60, 60)), Brush::Solid(RGB(230, 120, 40)));
    const std::array<POINT, 3> roof{{{x + 2, y + 12}, {x + 12, y + 2}, {x + 23, y + 12}}};
    dc.Polygon(roof);
    dc.SelectObject(Brush::Solid(RGB(250, 240, 210)));
    dc.Rectangle(x + 5, y + 12, x + 20, y + 23);
    dc.SelectObject(Brush::Solid(RGB(120, 80, 40)));
    dc.Rectangle(x + 10, y + 15, x + 15, y + 23);
}
