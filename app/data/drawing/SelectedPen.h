#pragma once
// Selects a solid pen for the lifetime of the value and selects the pen it replaced again at the end.
#include "platform/draw/DrawContext.h"

namespace VelkData {

class SelectedPen
{
public:
    SelectedPen(platform::DrawContext* dc, int width, platform::COLORREF colour)
        : m_dc(dc), m_previous(dc->SelectObject(platform::Pen::Create(platform::PS_SOLID, width, colour)))
    {
    }
    ~SelectedPen() { m_dc->SelectObject(m_previous); }
    SelectedPen(const SelectedPen&) = delete;
    SelectedPen& operator=(const SelectedPen&) = delete;

private:
    platform::DrawContext* m_dc;
    platform::Pen m_previous;
};

}  // namespace VelkData
