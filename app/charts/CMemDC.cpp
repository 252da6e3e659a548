/*
 * Buffers drawing in a bitmap the size of the rectangle and copies it onto the target on
 * destruction.
 */
#include "app/charts/CMemDC.h"

CMemDC::CMemDC(platform::DrawContext* target, const platform::RECT& rect)
    : platform::ImageContext(rect.Width(), rect.Height()), m_target(target), m_rect(rect)
{
    // This shifts target coordinates so that the rectangle's corner lands on bitmap pixel 0,0.
    SetViewportOrg(-rect.left, -rect.top);
}

CMemDC::~CMemDC()
{
    m_target->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), *this, m_rect.left, m_rect.top,
                     platform::SRCCOPY);
}
