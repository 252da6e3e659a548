// The drawing context over QPainter: a widget, an image, a printer or a PDF writer. Coordinates are mapped
// to device pixels here and drawn without antialiasing, so the pixel rules of the calls hold on screen.
#pragma once

#include "platform/draw/DrawContext.h"
#include "platform/draw/FontResolver.h"

#include <QPen>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;
class QPoint;

namespace platform {

struct ShapedText;

class QPainterContext : public DrawContext {
public:
    // Draws through a painter the caller has begun (and keeps using, e.g. for a printer's next page); the
    // painter's own state is restored when the context goes away.
    QPainterContext(QPainter& painter, bool printing);
    // Begins its own painter on the device.
    QPainterContext(QPaintDevice& device, bool printing);
    ~QPainterContext() override;

    bool IsPrinting() const override { return m_printing; }
    int GetDeviceCaps(int index) const override;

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
    SIZE GetTextExtent(const QString& text) const override;
    TEXTMETRIC GetTextMetrics() const override;

    bool BitBlt(int x, int y, int width, int height, const DrawContext& source, int xSource, int ySource,
                unsigned rop = SRCCOPY) override;
    bool StretchBlt(int x, int y, int width, int height, const DrawContext& source, int xSource, int ySource,
                    int sourceWidth, int sourceHeight, unsigned rop = SRCCOPY) override;
    bool DrawIconEx(int x, int y, const QImage& icon, int width, int height) override;

protected:
    // For contexts that own their device: attach() begins the painter once the device exists.
    explicit QPainterContext(bool printing);
    void attach(QPaintDevice& device);
    // Ends the painter; a context that owns its device calls it before the device goes away.
    void detach();

    void DrawTextLine(int x, int top, const QString& text, const RECT* clip) override;

private:
    // What a drawing needs of the painter: its pen, brush and background mode (lines and shapes), its text pen and
    // font, or nothing (fills of whole pixels; a shape that turns out to need more calls useLines).
    enum class Use { Lines, Text, Fills };
    bool ready(Use use);
    void applyState();
    void useLines();
    void useBrush();
    QPen makeLinePen() const;
    // Whether the line pen is a solid pen of the width and the device a pixel raster (an image or a window).
    bool solidPenOnRaster(double width) const;
    // Whether shapes are outlined one pixel wide in the colour they are filled with, on a pixel raster.
    bool outlinedInFillColourOnRaster() const;
    // Whether device pixels lie inside the device and the clip region.
    bool insideDrawableArea(const QRect& area) const;
    void fillWithBrushAlone(std::span<const QRect> boxes);
    void fillWholePixels(const QRect& box, const QColor& color);
    // Puts the painter in its opaque or transparent background mode, when it is not in it already.
    void setPainterOpaque(bool opaque);
    const QPoint* mapped(std::span<const POINT> points);
    const ResolvedFont& currentFont() const;
    // The selected font as a text is written in it (see FontForText).
    const std::shared_ptr<const ResolvedFont>& fontFor(const QString& text) const;
    void drawAligned(int x, int y, const QString& text, unsigned align);
    const ShapedText* shapedText(const ResolvedFont& font, const QString& text);
    void drawShaped(const ShapedText& shaped, QTransform transform, double x, double baseline);
    bool drawArcShape(bool pie, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);

    std::unique_ptr<QPainter> m_ownPainter;
    QPainter* m_painter = nullptr;
    QPaintDevice* m_device = nullptr;
    bool m_printing = false;
    // The pen the painter holds: the line pen, none (for fills by the brush alone), or another (a text colour, an
    // older line pen, or the painter's own before the first drawing).
    enum class PainterPen { Line, None, Other };
    PainterPen m_painterPen = PainterPen::Other;
    bool m_painterOpaque = false;  // the painter's background mode: the state's, or transparent for a plain fill
    QPen m_linePen;
    std::optional<Pen> m_linePenOf;  // the pen the line pen was made from; none before the first drawing
    std::optional<Brush> m_painterBrush;  // what the painter was last given; none before the first drawing
    mutable std::shared_ptr<const ResolvedFont> m_font;
    mutable Font m_fontKey;
    mutable std::shared_ptr<const ResolvedFont> m_textFont;  // the last font a text was written in other than m_font
    std::shared_ptr<const ResolvedFont> m_painterFont;
    std::vector<QPoint> m_points;
    std::vector<QPoint> m_thinned;
    std::vector<QRect> m_runs;
};

} // namespace platform
