// The drawing context every chart, day list and report page draws through. It keeps the semantics of the
// calls it is named after: selecting an object returns the one it replaces, rectangles and lines leave out
// their right and bottom edge and their end pixel, text is placed by the top of its cell, and the state
// (objects, colours, alignment, mapping, clipping) can be saved and restored as a whole.
#pragma once

#include "platform/draw/DcState.h"
#include "platform/draw/GdiObjects.h"

#include <QString>

#include <span>
#include <vector>

class QImage;

namespace platform {

class DrawContext {
public:
    DrawContext() = default;
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;
    virtual ~DrawContext() = default;

    // Device.
    virtual bool IsPrinting() const = 0;
    virtual int GetDeviceCaps(int index) const = 0;

    // Objects and attributes; each returns what it replaces.
    virtual Pen SelectObject(const Pen& pen);
    virtual Brush SelectObject(const Brush& brush);
    virtual Font SelectObject(const Font& font);
    virtual COLORREF SetTextColor(COLORREF color);
    virtual COLORREF SetBkColor(COLORREF color);
    virtual int SetBkMode(int mode);
    virtual unsigned SetTextAlign(unsigned align);
    const Pen& GetCurrentPen() const { return m_state.pen; }
    const Brush& GetCurrentBrush() const { return m_state.brush; }
    const Font& GetCurrentFont() const { return m_state.font; }
    COLORREF GetTextColor() const { return m_state.textColor; }
    COLORREF GetBkColor() const { return m_state.bkColor; }
    int GetBkMode() const { return m_state.bkMode; }
    unsigned GetTextAlign() const { return m_state.textAlign; }

    // Saved states: SaveDC returns the new level (1 for the first save); RestoreDC takes a level, or a
    // negative number counting back from the latest save (-1 = the latest).
    virtual int SaveDC();
    virtual bool RestoreDC(int saved);

    // Mapping from logical units to device pixels.
    virtual int SetMapMode(int mode);
    virtual SIZE SetWindowExt(int cx, int cy);
    virtual SIZE SetViewportExt(int cx, int cy);
    virtual POINT SetWindowOrg(int x, int y);
    virtual POINT SetViewportOrg(int x, int y);
    int GetMapMode() const { return m_state.mapMode; }
    POINT LPtoDP(POINT logical) const { return m_state.mapping.toDevice(logical); }
    POINT DPtoLP(POINT device) const { return m_state.mapping.toLogical(device); }

    // Clipping (kept in device pixels, as set through the mapping of the moment).
    virtual void IntersectClipRect(int left, int top, int right, int bottom);
    virtual void SelectClipRect(const RECT* rect);
    RECT GetClipBox() const;

    // Lines and shapes.
    virtual POINT MoveTo(int x, int y);
    POINT GetCurrentPosition() const { return m_state.position; }
    virtual bool LineTo(int x, int y) = 0;
    virtual bool Polyline(std::span<const POINT> points) = 0;
    virtual bool Rectangle(int left, int top, int right, int bottom) = 0;
    virtual bool RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) = 0;
    virtual bool Ellipse(int left, int top, int right, int bottom) = 0;
    virtual bool Polygon(std::span<const POINT> points) = 0;
    virtual bool Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) = 0;
    virtual bool Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) = 0;
    virtual void FillRect(const RECT& rect, const Brush& brush) = 0;
    virtual void FrameRect(const RECT& rect, const Brush& brush) = 0;
    void FillSolidRect(const RECT& rect, COLORREF color) { FillRect(rect, Brush::Solid(color)); }
    virtual COLORREF SetPixel(int x, int y, COLORREF color) = 0;
    virtual COLORREF GetPixel(int x, int y) const = 0;

    // Text.
    virtual bool TextOut(int x, int y, const QString& text) = 0;
    virtual int DrawText(const QString& text, RECT& rect, unsigned format);
    virtual SIZE GetTextExtent(const QString& text) const = 0;
    virtual TEXTMETRIC GetTextMetrics() const = 0;

    // Pictures. The source of a block transfer is another context (a memory context holding a bitmap);
    // source coordinates are in the source's logical units.
    virtual bool BitBlt(int x, int y, int width, int height, const DrawContext& source, int xSource, int ySource,
                        unsigned rop = SRCCOPY) = 0;
    virtual bool StretchBlt(int x, int y, int width, int height, const DrawContext& source, int xSource, int ySource,
                            int sourceWidth, int sourceHeight, unsigned rop = SRCCOPY) = 0;
    // An icon or picture with transparency, scaled to width x height (0 keeps the picture's own size).
    virtual bool DrawIconEx(int x, int y, const QImage& icon, int width, int height) = 0;
    // The bitmap behind a memory context; null for every other context.
    virtual const QImage* Bitmap() const { return nullptr; }

protected:
    // One line of DrawText, left- and top-aligned at (x, top), optionally clipped to a logical rectangle.
    virtual void DrawTextLine(int x, int top, const QString& text, const RECT* clip) = 0;

    // Which parts of the state changed since the last drawing call; implementations clear the bits they apply.
    enum Dirty : unsigned {
        DirtyPen = 1,
        DirtyBrush = 2,
        DirtyFont = 4,
        DirtyBackground = 8,
        DirtyClip = 16,
        DirtyMapping = 32,
        DirtyAll = 63,
    };

    // The device pixels a logical rectangle covers, its right and bottom edge left out, whichever corners
    // the mapping turns into the top left.
    QRect deviceBox(int left, int top, int right, int bottom) const;

    const DcState& state() const { return m_state; }
    DcState& mutableState() { return m_state; }
    unsigned m_dirty = DirtyAll;

private:
    // Recomputes the mapping after a change of mode, origin or extent.
    void remap();

    DcState m_state;
    std::vector<DcState> m_saved;
};

} // namespace platform
