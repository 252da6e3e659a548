/*
 * Fills a rectangle with the cell's colour using a solid brush.
 */
#include "app/charts/CColorCell.h"

void CColorCell::FillRect(platform::DrawContext* dc, int left, int top, int right, int bottom) const
{
    dc->FillRect({left, top, right, bottom}, platform::Brush::Solid(m_color));
}
