// One colour entry of a chart. The chart takes colours by their position in its list; the group is only kept.
#pragma once

#include "platform/draw/GdiTypes.h"

class CGraphDataColor {
public:
    CGraphDataColor(int group, platform::COLORREF color) : m_group(group), m_color(color) {}

    int GetGroup() const { return m_group; }
    platform::COLORREF GetColor() const { return m_color; }

private:
    int m_group;
    platform::COLORREF m_color;
};
