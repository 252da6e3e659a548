// The owner-drawn scroll bar without its window: range and position, where the thumb stands, and the
// press, drag, hover and auto-repeat machine. A bar of length L has an arrow button at each end and a
// thumb the size of an arrow button, which travels over L - 3 arrows; positions run 0..range.
//
// Timers: 2 (150 ms) after an arrow is pressed, then 1 (every 100 ms) steps while it is held; 3 (50 ms)
// watches the pointer leave the thumb. A bar with range 0, or too short for the thumb to travel, has no
// thumb and keeps its position.
#pragma once

#include "app/charts/scrollbar/ScrollBarHost.h"
#include "platform/draw/GdiTypes.h"

class ScrollBarModel {
public:
    explicit ScrollBarModel(ScrollBarHost& host) : m_host(host) {}

    // Set up once, when the bar is created.
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    void SetArrowSize(int width, int height);
    void SetClientRect(const platform::RECT& rect) { m_clientRect = rect; }

    // Positions run 0..|max - min|; the position and the thumb are not touched.
    void SetRange(int min, int max);
    // Stores the position unchanged and places the thumb from it; returns the previous position.
    int SetPos(int pos);
    int GetPos() const { return m_pos; }
    void SetBackColor(platform::COLORREF color);
    void SetGreyMarks(int on) { m_greyMarks = on != 0; }
    // The owner's placement; its width (horizontal) or height (vertical) is the bar's length.
    void SetPlacement(int x, int y, int width, int height);

    void OnLButtonDown(platform::POINT point);
    void OnMouseMove(platform::POINT point);
    void OnLButtonUp(platform::POINT point);
    void OnTimer(int id);

    // What the painter and the window read.
    bool IsHorizontal() const { return m_horizontal; }
    int GetArrowWidth() const { return m_arrowWidth; }
    int GetArrowHeight() const { return m_arrowHeight; }
    int GetRange() const { return m_range; }
    // The bar's own rectangle: the client rectangle, its length taken from the placement.
    platform::RECT ClientRect() const;
    // Left x (horizontal) or top y (vertical) of the thumb in client coordinates.
    int ThumbOffset() const { return m_horizontal ? m_thumbX : m_thumbY; }
    bool HasThumb() const;
    // The thumb's rectangle, or (-1, -1, -1, -1) when there is none.
    platform::RECT ThumbRect() const;
    platform::COLORREF BackColor() const { return m_backColor; }
    platform::COLORREF HoverColor() const { return m_hoverColor; }
    bool OwnColor() const { return m_ownColor; }
    bool GreyMarks() const { return m_greyMarks; }
    bool Hover() const { return m_hover; }

private:
    int Length() const;
    int Arrow() const { return m_horizontal ? m_arrowWidth : m_arrowHeight; }
    int Travel() const { return Length() - 3 * Arrow(); }
    int& Thumb() { return m_horizontal ? m_thumbX : m_thumbY; }
    int Along(platform::POINT point) const { return m_horizontal ? point.x : point.y; }
    bool OnNearArrow(platform::POINT point) const;
    bool OnFarArrow(platform::POINT point) const;
    bool OnThumb(platform::POINT point) const;
    bool Inside(platform::POINT point) const;

    void ThumbFromPos();
    void PosFromThumb();
    void ClampThumb();
    void LineNear();
    void LineFar();

    ScrollBarHost& m_host;
    int m_thumbX = 25;
    int m_thumbY = 25;
    int m_arrowHeight = 12;
    int m_arrowWidth = 25;
    int m_pos = 0;
    int m_range = 0;
    platform::RECT m_clientRect{-1, -1, -1, -1};
    platform::COLORREF m_backColor = 0;
    platform::COLORREF m_hoverColor = 0x00CCFF;
    bool m_ownColor = false;
    bool m_greyMarks = true;
    bool m_hover = false;
    bool m_nearDown = false;
    bool m_farDown = false;
    bool m_thumbDown = false;
    bool m_dragging = false;
    bool m_horizontal = true;
    bool m_placed = false;
    int m_placementLength = 0;
};
