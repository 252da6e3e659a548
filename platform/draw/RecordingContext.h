// A drawing context that draws nothing and records every call, one line each, with text metrics that can be
// worked out by hand: for a font whose cell is h units (|height|, 16 for height 0) a character is h / 2
// wide, the ascent is h * 4 / 5 and the descent the rest; a text of n characters is n * (h / 2) by h.
// Measuring with the faces instead gives the metrics the screen and paper contexts use, for tests of layout;
// measuring inked does that and also draws each text alone with the painter the screen uses, to find the
// pixels it inks. Every text written is also kept as the device rectangle it covers, and every level or upright
// line and every solid fill as the device pixels it covers.
#pragma once

#include "platform/draw/DrawContext.h"

#include <QImage>
#include <QRect>
#include <QStringList>

namespace platform {

class RecordingContext : public DrawContext {
public:
    struct Entry {
        QString call;  // e.g. LineTo(10,20)
        QString state; // the state the call drew with, e.g. pen=Pen(PS_SOLID,0,RGB(0,0,0))
    };

    enum class Metrics { ByHand, Faces, Inked };

    // A text written, in device units: the cell it covers below its internal leading, its ascent and descent
    // (a slanted text: before the slant), the rectangle it was clipped to (null when none), its slant in
    // tenths of a degree, the point of its alignment, about which the slant turns it, the size of its face, and
    // the whole cell its background filled where it was written on an opaque background (null when not), and
    // how many calls were recorded before it (the calls from there on drew over it), and, measured inked, the
    // device pixels its glyphs ink, unclipped (null when it inks none or is not measured so), with the ink itself
    // over that rectangle (a grey image, ink where darker than three quarters of white), and the font it was
    // written in.
    struct TextBox {
        QString text;
        QRect box;
        QRect clip;
        int escapement = 0;
        QPoint origin;
        int faceHeight = 0;  // the em of the font it was written in (its cell less the internal leading)
        QRect filled;
        size_t callsBefore = 0;
        QRect inked;
        QImage ink;
        Font font;

        // Whether the painter inks device pixel `point` for this text (measured inked).
        bool inks(const QPoint& point) const;
    };

    // A line or fill drawn, in device pixels: a level or upright line (a segment of a line or polyline) or an
    // edge of an outline (of a rectangle, a round rectangle or a frame) as the pixels its pen covers, or a solid
    // fill (of a filled rectangle or a rectangle's inside) as its box; in its colour.
    struct Mark {
        enum class Kind { Line, Outline, Fill };
        Kind kind = Kind::Line;
        QRect area;
        COLORREF color = 0;
    };

    explicit RecordingContext(int width = 1024, int height = 768, bool printing = false,
                              Metrics metrics = Metrics::ByHand);

    const std::vector<Entry>& entries() const { return m_entries; }
    // The calls alone, or those whose name is `name`, optionally with their state after a space.
    QStringList calls() const;
    QStringList calls(const QString& name, bool withState = false) const;
    const std::vector<TextBox>& texts() const { return m_texts; }
    const std::vector<Mark>& marks() const { return m_marks; }
    void clear()
    {
        m_entries.clear();
        m_texts.clear();
        m_marks.clear();
    }

    static QString describe(COLORREF color);
    static QString describe(const Pen& pen);
    static QString describe(const Brush& brush);
    static QString describe(const Font& font);

    bool IsPrinting() const override { return m_printing; }
    int GetDeviceCaps(int index) const override;

    Pen SelectObject(const Pen& pen) override;
    Brush SelectObject(const Brush& brush) override;
    Font SelectObject(const Font& font) override;
    COLORREF SetTextColor(COLORREF color) override;
    COLORREF SetBkColor(COLORREF color) override;
    int SetBkMode(int mode) override;
    unsigned SetTextAlign(unsigned align) override;
    int SaveDC() override;
    bool RestoreDC(int saved) override;
    int SetMapMode(int mode) override;
    SIZE SetWindowExt(int cx, int cy) override;
    SIZE SetViewportExt(int cx, int cy) override;
    POINT SetWindowOrg(int x, int y) override;
    POINT SetViewportOrg(int x, int y) override;
    void IntersectClipRect(int left, int top, int right, int bottom) override;
    void SelectClipRect(const RECT* rect) override;

    POINT MoveTo(int x, int y) override;
    bool LineTo(int x, int y) override;
    bool Polyline(std::span<const POINT> points) override;
    bool Rectangle(int left, int top, int right, int bottom) override;
    bool RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) override;
    bool Ellipse(int left, int top, int right, int bottom) override;
    bool Polygon(std::span<const POINT> points) override;
    bool Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) override;
    bool Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) override;
    void FillRect(const RECT& rect, const Brush& brush) override;
    void FrameRect(const RECT& rect, const Brush& brush) override;
    COLORREF SetPixel(int x, int y, COLORREF color) override;
    COLORREF GetPixel(int x, int y) const override;

    bool TextOut(int x, int y, const QString& text) override;
    int DrawText(const QString& text, RECT& rect, unsigned format) override;
    SIZE GetTextExtent(const QString& text) const override;
    TEXTMETRIC GetTextMetrics() const override;

    bool BitBlt(int x, int y, int width, int height, const DrawContext& source, int xSource, int ySource,
                unsigned rop = SRCCOPY) override;
    bool StretchBlt(int x, int y, int width, int height, const DrawContext& source, int xSource, int ySource,
                    int sourceWidth, int sourceHeight, unsigned rop = SRCCOPY) override;
    bool DrawIconEx(int x, int y, const QImage& icon, int width, int height) override;

protected:
    void DrawTextLine(int x, int top, const QString& text, const RECT* clip) override;

private:
    void record(QString call, QString state = {});
    QString lineState() const;
    QString shapeState() const;
    QString textState() const;
    void keepText(const QString& text, RECT logical, const RECT* clip, POINT origin);
    // The device box of a rectangle of logical units, its right and bottom edges left out.
    QRect deviceBox(int left, int top, int right, int bottom) const;
    // Keeps the line from logical point `from` to `to` with the current pen, where it is level or upright.
    void keepLine(POINT from, POINT to);
    // Keeps the four edges of an outline drawn around the device box `box` with the current pen.
    int penPixels(const Pen& pen) const;
    void keepOutline(const QRect& box);
    // Measures the ink of the text kept last, which the painter writes at (x, y) with `align` in this state.
    void measureInk(int x, int y, unsigned align);

    int m_width;
    int m_height;
    bool m_printing;
    Metrics m_metrics;
    std::vector<Entry> m_entries;
    std::vector<TextBox> m_texts;
    std::vector<Mark> m_marks;
};

} // namespace platform
