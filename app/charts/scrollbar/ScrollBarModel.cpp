/*
 * Keeps a scroll bar's position and thumb offset in step, and turns presses, moves, releases and
 * timer ticks into position changes and host notifications. ThumbFromPos places the thumb from the
 * position, and PosFromThumb works out the position from a thumb that was dragged or jumped to a
 * click. Every distance is measured along the bar: x when horizontal, y when vertical.
 */
#include "app/charts/scrollbar/ScrollBarModel.h"

#include "app/charts/scrollbar/ScrollCodes.h"

#include <algorithm>
#include <cstdlib>

using namespace platform;

namespace {

constexpr int repeatTimer = 1;
constexpr int delayTimer = 2;
constexpr int hoverTimer = 3;

bool Contains(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

} // namespace

void ScrollBarModel::SetArrowSize(int width, int height)
{
    m_arrowWidth = width;
    m_arrowHeight = height;
}

void ScrollBarModel::SetRange(int min, int max)
{
    // Only the span is kept, so (10, 0) and (0, 10) both give range 10; the position is not
    // clamped to the new range.
    m_range = std::abs(max - min);
}

int ScrollBarModel::SetPos(int pos)
{
    const int previous = m_pos;
    m_pos = pos;
    ThumbFromPos();
    return previous;
}

void ScrollBarModel::SetBackColor(COLORREF color)
{
    m_backColor = color;
    m_ownColor = true;
}

void ScrollBarModel::SetPlacement(int, int, int width, int height)
{
    m_placed = true;
    m_placementLength = m_horizontal ? width : height;
}

RECT ScrollBarModel::ClientRect() const
{
    RECT rect = m_clientRect;
    // Once SetPlacement has run, the placed width or height replaces the right or bottom edge, so
    // the bar's length comes from the owner's placement rather than from the client rectangle's
    // far edge.
    if (m_placed)
        (m_horizontal ? rect.right : rect.bottom) = m_placementLength;
    return rect;
}

int ScrollBarModel::Length() const
{
    const RECT rect = ClientRect();
    return m_horizontal ? rect.right - rect.left : rect.bottom - rect.top;
}

bool ScrollBarModel::HasThumb() const
{
    return m_range != 0 && Travel() > 0;
}

RECT ScrollBarModel::ThumbRect() const
{
    if (!HasThumb())
        return {-1, -1, -1, -1};
    const RECT client = ClientRect();
    if (m_horizontal)
        return {client.left + m_thumbX, client.top, client.left + m_thumbX + m_arrowWidth, client.bottom};
    return {client.left, client.top + m_thumbY, client.right, client.top + m_thumbY + m_arrowHeight};
}

bool ScrollBarModel::Inside(POINT point) const
{
    const RECT client = ClientRect();
    return Contains({0, 0, client.right - client.left, client.bottom - client.top}, point);
}

bool ScrollBarModel::OnNearArrow(POINT point) const
{
    return Inside(point) && Along(point) < Arrow();
}

bool ScrollBarModel::OnFarArrow(POINT point) const
{
    return Inside(point) && Along(point) >= Length() - Arrow();
}

bool ScrollBarModel::OnThumb(POINT point) const
{
    return HasThumb() && Inside(point) && Along(point) >= ThumbOffset() && Along(point) < ThumbOffset() + Arrow();
}

void ScrollBarModel::ClampThumb()
{
    const int a = Arrow();
    const int length = Length();
    const RECT client = ClientRect();
    int& thumb = Thumb();
    if (thumb + a > length - a)
        thumb = length - 2 * a;
    const int edge = m_horizontal ? client.left : client.top;
    if (thumb < edge + a)
        thumb = edge + a;
}

void ScrollBarModel::ThumbFromPos()
{
    if (HasThumb()) {
        // Example: length 200, arrow 25, range 50 gives a travel of 125, so position 20 gives 20 *
        // 2.5 = 50 plus the near arrow, a thumb at 75; position 50 gives 150, the largest value
        // the clamp allows.
        Thumb() = int(m_pos * (double(Travel()) / m_range) + 0.5) + Arrow();
        ClampThumb();
    } else {
        Thumb() = Arrow();
    }
    m_host.Repaint();
}

void ScrollBarModel::PosFromThumb()
{
    ClampThumb();
    if (!HasThumb())
        return;
    // This is the inverse of ThumbFromPos: thumb 75 in the example there gives (75 - 25) * 0.4 =
    // 20, and the clamp keeps a thumb dragged past either end inside 0..range.
    const int pos = int((Thumb() - Arrow()) * (double(m_range) / Travel()) + 0.5);
    m_pos = std::clamp(pos, 0, m_range);
}

void ScrollBarModel::LineNear()
{
    if (m_pos > 0)
        --m_pos;
    // The owner is notified even when the position is already at its end and has not changed.
    m_host.Notify(SB_LINEUP, 0);
    ThumbFromPos();
}

void ScrollBarModel::LineFar()
{
    if (m_pos < m_range)
        ++m_pos;
    m_host.Notify(SB_LINEDOWN, 0);
    ThumbFromPos();
}

void ScrollBarModel::OnLButtonDown(POINT point)
{
    if (OnThumb(point)) {
        m_thumbDown = true;
    } else if (OnFarArrow(point)) {
        m_farDown = true;
        m_host.StartTimer(delayTimer, 150);
    } else if (OnNearArrow(point)) {
        m_nearDown = true;
        m_host.StartTimer(delayTimer, 150);
    } else {
        // A press on the bare track centres the thumb on the pointer: a pointer at 100 with arrow
        // 25 puts the thumb at 88, and the position follows from it.
        Thumb() = Along(point) - Arrow() / 2;
        PosFromThumb();
        m_host.Repaint();
        m_host.Notify(SB_THUMBTRACK, m_pos);
    }
}

void ScrollBarModel::OnMouseMove(POINT point)
{
    const bool wasHovering = m_hover;
    m_hover = OnThumb(point);
    if (m_thumbDown)
        m_dragging = true;
    if (m_dragging) {
        Thumb() = Along(point) - Arrow() / 2;
        PosFromThumb();
        m_host.Notify(SB_THUMBTRACK, m_pos);
        m_host.Repaint();
    }
    if (m_hover != wasHovering) {
        m_host.Repaint();
        m_host.StartTimer(hoverTimer, 50);
    }
}

void ScrollBarModel::OnLButtonUp(POINT point)
{
    // The thumb snaps back to the position's own place, which removes the pixel offset a drag left
    // behind. Releasing over an arrow makes one step, so a quick click steps once even though the
    // press itself did not step.
    ThumbFromPos();
    m_host.KillTimer(repeatTimer);
    if (OnNearArrow(point)) {
        LineNear();
    } else if (OnFarArrow(point)) {
        LineFar();
    } else if (OnThumb(point)) {
        m_hover = true;
        m_host.Repaint();
        m_host.StartTimer(hoverTimer, 50);
    }
    m_nearDown = false;
    m_farDown = false;
    m_thumbDown = false;
    m_dragging = false;
}

void ScrollBarModel::OnTimer(int id)
{
    switch (id) {
    case repeatTimer:
        if (m_nearDown)
            LineNear();
        if (m_farDown)
            LineFar();
        break;
    case delayTimer:
        m_host.KillTimer(delayTimer);
        // The delay timer fires only once: it kills itself and starts repeating only if an arrow
        // is still held.
        if (m_nearDown || m_farDown)
            m_host.StartTimer(repeatTimer, 100);
        break;
    case hoverTimer:
        if (!Contains(ThumbRect(), m_host.PointerPosition())) {
            m_hover = false;
            m_host.KillTimer(hoverTimer);
            m_host.ShowArrowCursor();
            m_host.Repaint();
        }
        break;
    default:
        break;
    }
}
