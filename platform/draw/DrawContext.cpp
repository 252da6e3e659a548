/*
 * Keeps the current DcState and a stack of saved copies. Each setter swaps the new value into the
 * state and returns the old one. Setters that affect drawing set m_dirty bits, which subclasses
 * clear as they apply those parts. Every mapping change goes through remap. Clip rectangles are
 * converted to device pixels with the mapping in force when they are set, so a later mapping
 * change does not move them.
 */
#include "platform/draw/DrawContext.h"

#include "platform/draw/TextLayout.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform {

Pen DrawContext::SelectObject(const Pen& pen)
{
    m_dirty |= DirtyPen;
    return std::exchange(m_state.pen, pen);
}

Brush DrawContext::SelectObject(const Brush& brush)
{
    m_dirty |= DirtyBrush;
    return std::exchange(m_state.brush, brush);
}

Font DrawContext::SelectObject(const Font& font)
{
    m_dirty |= DirtyFont;
    return std::exchange(m_state.font, font);
}

COLORREF DrawContext::SetTextColor(COLORREF color)
{
    // Only the low 24 bits are kept, so 0x01FF0000 is stored as 0x00FF0000. Text colour and
    // alignment set no dirty bit.
    return std::exchange(m_state.textColor, color & 0x00FFFFFF);
}

COLORREF DrawContext::SetBkColor(COLORREF color)
{
    m_dirty |= DirtyBackground;
    return std::exchange(m_state.bkColor, color & 0x00FFFFFF);
}

int DrawContext::SetBkMode(int mode)
{
    // Any other mode is refused with 0 and leaves the state unchanged.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    m_dirty |= DirtyBackground;
    return std::exchange(m_state.bkMode, mode);
}

unsigned DrawContext::SetTextAlign(unsigned align)
{
    return std::exchange(m_state.textAlign, align);
}

int DrawContext::SaveDC()
{
    m_saved.push_back(m_state);
    // The new level is the stack size after the push, so the first save gives 1.
    return int(m_saved.size());
}

bool DrawContext::RestoreDC(int saved)
{
    // With three saves, -1 maps to 3 and -3 to 1, while -4 and 0 map to levels below 1 and are
    // refused.
    const int level = saved < 0 ? int(m_saved.size()) + 1 + saved : saved;
    if (level < 1 || level > int(m_saved.size()))
        return false;
    m_state = m_saved[size_t(level - 1)];
    // The restored level and every level above it are dropped: restoring level 2 of three leaves
    // one save.
    m_saved.resize(size_t(level - 1));
    // Any part of the state may differ after a restore, so every part is marked.
    m_dirty = DirtyAll;
    return true;
}

void DrawContext::remap()
{
    // The mode reaches the mapping as two flags: whether it is something other than MM_TEXT, and
    // whether it is MM_ISOTROPIC.
    m_state.mapping.update(m_state.mapMode != MM_TEXT, m_state.mapMode == MM_ISOTROPIC);
    m_dirty |= DirtyMapping;
}

int DrawContext::SetMapMode(int mode)
{
    if (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)
        return 0;
    const int previous = std::exchange(m_state.mapMode, mode);
    if (mode == MM_TEXT) {
        // MM_TEXT is one logical unit per pixel, so both extents go back to 1 by 1.
        m_state.mapping.windowExt = {1, 1};
        m_state.mapping.viewportExt = {1, 1};
    }
    remap();
    return previous;
}

SIZE DrawContext::SetWindowExt(int cx, int cy)
{
    const SIZE previous = m_state.mapping.windowExt;
    // Extents are ignored in MM_TEXT and refused when zero; the previous extent is returned either
    // way.
    if (m_state.mapMode == MM_TEXT || cx == 0 || cy == 0)
        return previous;
    m_state.mapping.windowExt = {cx, cy};
    remap();
    return previous;
}

SIZE DrawContext::SetViewportExt(int cx, int cy)
{
    const SIZE previous = m_state.mapping.viewportExt;
    if (m_state.mapMode == MM_TEXT || cx == 0 || cy == 0)
        return previous;
    m_state.mapping.viewportExt = {cx, cy};
    remap();
    return previous;
}

POINT DrawContext::SetWindowOrg(int x, int y)
{
    // Origins are taken in every mode, MM_TEXT included.
    const POINT previous = std::exchange(m_state.mapping.windowOrg, POINT{x, y});
    remap();
    return previous;
}

POINT DrawContext::SetViewportOrg(int x, int y)
{
    const POINT previous = std::exchange(m_state.mapping.viewportOrg, POINT{x, y});
    remap();
    return previous;
}

QRect DrawContext::deviceBox(int left, int top, int right, int bottom) const
{
    const POINT a = LPtoDP({left, top});
    const POINT b = LPtoDP({right, bottom});
    // Width and height are differences, so the right and bottom edges are left out: (0,0)-(10,10)
    // covers pixels 0 to 9. A flipping mapping swaps corners, which min and abs undo.
    return QRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void DrawContext::IntersectClipRect(int left, int top, int right, int bottom)
{
    const QRect area = deviceBox(left, top, right, bottom);
    // The first call, with no clip yet, sets the area itself; later calls can only shrink it.
    m_state.clip = m_state.clip ? m_state.clip->intersected(area) : area;
    m_dirty |= DirtyClip;
}

void DrawContext::SelectClipRect(const RECT* rect)
{
    if (rect)
        m_state.clip = deviceBox(rect->left, rect->top, rect->right, rect->bottom);
    else
        m_state.clip.reset();
    m_dirty |= DirtyClip;
}

RECT DrawContext::GetClipBox() const
{
    // Without a clip, the box is the whole device, HORZRES by VERTRES.
    const QRect area = m_state.clip.value_or(QRect(0, 0, GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES)));
    const POINT a = DPtoLP({area.left(), area.top()});
    // The exclusive right and bottom corner is converted back, so the box has the same
    // right-and-bottom convention as the clip.
    const POINT b = DPtoLP({area.left() + area.width(), area.top() + area.height()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

POINT DrawContext::MoveTo(int x, int y)
{
    return std::exchange(m_state.position, POINT{x, y});
}

int DrawContext::DrawText(const QString& text, RECT& rect, unsigned format)
{
    // Lines are spaced by the current font's tmHeight.
    const TEXTMETRIC metrics = GetTextMetrics();
    const TextLayout layout = layOutText(text, rect, format, metrics.tmHeight,
                                         [this](const QString& line) { return GetTextExtent(line).cx; });
    // With DT_CALCRECT only the rectangle is grown to fit the text, and nothing is drawn.
    if (format & DT_CALCRECT) {
        rect.right = rect.left + layout.width;
        rect.bottom = rect.top + layout.height;
        return layout.height;
    }
    // With DT_NOCLIP, lines may draw outside the rectangle.
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : &rect;
    for (const TextLayout::Line& line : layout.lines)
        DrawTextLine(line.x, line.top, line.text, clip);
    return layout.height;
}

} // namespace platform
