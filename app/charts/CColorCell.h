// One cell of a colour scale: a colour and a way to fill a rectangle with it.
#pragma once

#include "platform/draw/DrawContext.h"

class CColorCell {
public:
    void SetColor(platform::COLORREF color) { m_color = color; }
    platform::COLORREF GetColor() const { return m_color; }
    // Fills left..right-1 by top..bottom-1 with the colour; no outline.
    void FillRect(platform::DrawContext* dc, int left, int top, int right, int bottom) const;

private:
    platform::COLORREF m_color = 0;
};
