#include "platform/draw/QPainterContext.h"

#include "platform/draw/IdeographicText.h"
#include "platform/draw/SlantedFace.h"
#include "platform/draw/ThreadTextCaches.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace platform {

namespace {

// Segments per piece of a wide-pen polyline.
constexpr int kWidePieceSegments = 32;

// Whether b lies on the segment from a to c (its ends included).
bool onSegment(QPoint a, QPoint b, QPoint c)
{
    const int64_t cross = int64_t{b.x() - a.x()} * (c.y() - a.y()) - int64_t{b.y() - a.y()} * (c.x() - a.x());
    return cross == 0 && std::min(a.x(), c.x()) <= b.x() && b.x() <= std::max(a.x(), c.x()) &&
           std::min(a.y(), c.y()) <= b.y() && b.y() <= std::max(a.y(), c.y());
}

// The polyline without each point that lies on the segment between the points kept before and after it: the
// same set of points is covered.
std::span<const QPoint> withoutPointsOnTheLine(std::span<const QPoint> points, std::vector<QPoint>& kept)
{
    kept.clear();
    for (const QPoint point : points) {
        while (kept.size() >= 2 && onSegment(kept[kept.size() - 2], kept.back(), point))
            kept.pop_back();
        kept.push_back(point);
    }
    return kept;
}

// The dash patterns of the styled pens, in pen widths.
const QList<qreal> dotPattern{3, 3};
const QList<qreal> dashPattern{18, 6};

QRect normalised(int x1, int y1, int x2, int y2)
{
    return QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

// The rectangle QPainter outlines for a device box: QRect(x, y, w - 1, h - 1) outlines pixels x .. x + w - 1
// and, without a pen, fills one pixel less. Nothing for an empty box.
std::optional<QRect> outlineOf(const QRect& box)
{
    if (box.width() < 1 || box.height() < 1)
        return std::nullopt;
    return QRect(box.x(), box.y(), box.width() - 1, box.height() - 1);
}

// Glyphs are drawn from the raster's glyph cache up to this size in device pixels (with a margin); text that size
// or smaller looks the same drawn from shaped glyph runs as drawn by the painter.
constexpr double kCachedGlyphPixels = 48;

// The painter places a text at its start position in 1/64 pixel steps, cut toward zero.
double inTextPositionSteps(double x)
{
    return std::trunc(x * 64) / 64;
}

// Angle of a point seen from the centre, counter-clockwise from three o'clock, in degrees, on a device whose
// y grows downward.
double angleFrom(QPointF centre, QPoint point)
{
    return std::atan2(-(point.y() - centre.y()), point.x() - centre.x()) * 180.0 / std::numbers::pi;
}

} // namespace

QPainterContext::QPainterContext(QPainter& painter, bool printing) : m_device(painter.device()), m_printing(printing)
{
    if (!painter.isActive())
        return;
    m_painter = &painter;
    m_painter->save();
    m_painter->resetTransform();
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    m_painter->setClipping(false);
    m_painterOpaque = m_painter->backgroundMode() == Qt::OpaqueMode;
}

QPainterContext::QPainterContext(QPaintDevice& device, bool printing) : m_printing(printing)
{
    attach(device);
}

QPainterContext::QPainterContext(bool printing) : m_printing(printing) {}

void QPainterContext::attach(QPaintDevice& device)
{
    m_device = &device;
    m_ownPainter = std::make_unique<QPainter>();
    m_painterOpaque = false;
    if (device.width() > 0 && device.height() > 0 && m_ownPainter->begin(&device)) {
        m_painter = m_ownPainter.get();
        m_painter->setRenderHint(QPainter::Antialiasing, false);
    }
}

void QPainterContext::detach()
{
    if (m_ownPainter && m_ownPainter->isActive())
        m_ownPainter->end();
    m_painter = nullptr;
}

QPainterContext::~QPainterContext()
{
    if (m_ownPainter)
        detach();
    else if (m_painter)
        m_painter->restore();
}

int QPainterContext::GetDeviceCaps(int index) const
{
    if (!m_device)
        return 0;
    switch (index) {
    case LOGPIXELSX:
        return m_printing ? m_device->logicalDpiX() : SCREEN_DPI;
    case LOGPIXELSY:
        return m_printing ? m_device->logicalDpiY() : SCREEN_DPI;
    case HORZRES:
        return m_device->width();
    case VERTRES:
        return m_device->height();
    case HORZSIZE:
        return m_device->widthMM();
    case VERTSIZE:
        return m_device->heightMM();
    default:
        return 0;
    }
}

QPen QPainterContext::makeLinePen() const
{
    const Pen& pen = state().pen;
    if (pen.style == PS_NULL)
        return QPen(Qt::NoPen);
    QPen result(toQColor(pen.color));
    const Mapping& mapping = state().mapping;
    const double scale = (std::abs(mapping.scaleX()) + std::abs(mapping.scaleY())) / 2;
    const double width = pen.width <= 0 ? 1.0 : std::max(1.0, pen.width * scale);
    result.setWidthF(width);
    // The painter draws in device pixels, so a pen's width in them is the same whether it scales or not; but a
    // printer's pages may be drawn again at another resolution (the print preview replays them on the screen),
    // where only a pen that scales keeps its width, and its dots, in step with the page.
    result.setCosmetic(!m_printing);
    if (width > 1.0) {
        result.setCapStyle(Qt::RoundCap);
        result.setJoinStyle(Qt::RoundJoin);
    } else {
        result.setCapStyle(Qt::FlatCap);
        result.setJoinStyle(Qt::MiterJoin);
    }
    if (pen.style == PS_DOT && pen.width <= 1)
        result.setDashPattern(dotPattern);
    else if (pen.style == PS_DASH && pen.width <= 1)
        result.setDashPattern(dashPattern);
    return result;
}

void QPainterContext::applyState()
{
    if (m_dirty & DirtyMapping)
        m_dirty |= DirtyPen;
    // The line pen is made again only when the pen changes: a chart selects the same ones again and again.
    if ((m_dirty & DirtyPen) && !(m_dirty & DirtyMapping) && m_linePenOf == state().pen)
        m_dirty &= ~DirtyPen;
    if (m_dirty & DirtyPen) {
        m_linePen = makeLinePen();
        m_linePenOf = state().pen;
        if (m_painterPen == PainterPen::Line)
            m_painterPen = PainterPen::Other;
    }
    if (m_dirty & DirtyBackground)
        m_painter->setBackground(QBrush(toQColor(state().bkColor)));
    if (m_dirty & DirtyClip) {
        if (state().clip)
            m_painter->setClipRect(*state().clip);
        else
            m_painter->setClipping(false);
    }
    m_dirty = 0;
}

bool QPainterContext::ready(Use use)
{
    if (!m_painter || !m_painter->isActive())
        return false;
    if (m_dirty)
        applyState();
    if (use == Use::Lines) {
        useLines();
    } else if (use == Use::Text) {
        m_painter->setPen(toQColor(state().textColor));
        m_painterPen = PainterPen::Other;
        currentFont();
        if (m_painterFont != m_font) {
            m_painter->setFont(m_font->font);
            m_painterFont = m_font;
        }
        setPainterOpaque(state().bkMode == OPAQUE);
    }
    return true;
}

// The painter is given the line pen and the brush only when a drawing needs them and they changed: a fill of
// whole pixels needs no pen, and a chart's 3-D faces change both for each face.
void QPainterContext::useLines()
{
    if (m_painterPen != PainterPen::Line) {
        m_painter->setPen(m_linePen);
        m_painterPen = PainterPen::Line;
    }
    useBrush();
    setPainterOpaque(state().bkMode == OPAQUE);
}

void QPainterContext::useBrush()
{
    if (m_painterBrush != state().brush) {
        const Brush& brush = state().brush;
        m_painter->setBrush(brush.style == BS_NULL ? QBrush(Qt::NoBrush) : QBrush(toQColor(brush.color)));
        m_painterBrush = brush;
    }
}

void QPainterContext::setPainterOpaque(bool opaque)
{
    if (opaque == m_painterOpaque)
        return;
    m_painter->setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painterOpaque = opaque;
}

// A solid fill of whole pixels is the same over either background, but in its opaque mode the painter sends
// every drawing through its emulation, which fills each rectangle as a general path.
void QPainterContext::fillWholePixels(const QRect& box, const QColor& color)
{
    setPainterOpaque(false);
    m_painter->fillRect(box, color);
}

const ResolvedFont& QPainterContext::currentFont() const
{
    if (!m_font || !(m_fontKey == state().font)) {
        m_font = ThreadTextCaches::forThisThread().fonts.resolve(state().font, IsPrinting());
        m_fontKey = state().font;
    }
    return *m_font;
}

const std::shared_ptr<const ResolvedFont>& QPainterContext::fontFor(const QString& text) const
{
    currentFont();
    if (state().font.weight <= FW_NORMAL || !HasIdeographs(text))
        return m_font;
    m_textFont = ThreadTextCaches::forThisThread().fonts.resolve(FontForText(state().font, text), IsPrinting());
    return m_textFont;
}

const QPoint* QPainterContext::mapped(std::span<const POINT> points)
{
    m_points.resize(points.size());
    const Mapping& mapping = state().mapping;
    if (mapping.isIdentity()) {
        std::transform(points.begin(), points.end(), m_points.begin(), [](POINT p) { return QPoint(p.x, p.y); });
    } else {
        std::transform(points.begin(), points.end(), m_points.begin(), [&mapping](POINT p) {
            return QPoint(mapping.toDeviceX(p.x), mapping.toDeviceY(p.y));
        });
    }
    return m_points.data();
}

bool QPainterContext::LineTo(int x, int y)
{
    const POINT from = LPtoDP(GetCurrentPosition());
    const POINT to = LPtoDP({x, y});
    MoveTo(x, y);
    if (!ready(Use::Lines))
        return false;
    if (from == to)
        return true;
    // The round-capped two-pixel stroke of a level or upright line on a pixel raster is the rectangle from one
    // pixel before its first point's up and left to its last point: filled at once, without the stroker.
    if (solidPenOnRaster(2.0) && (from.x == to.x || from.y == to.y)) {
        fillWholePixels(QRect(QPoint(std::min(from.x, to.x) - 1, std::min(from.y, to.y) - 1),
                              QPoint(std::max(from.x, to.x), std::max(from.y, to.y))),
                        m_linePen.color());
        return true;
    }
    // A flat-capped one-pixel line leaves out its end pixel, as the next segment starts there. Level or upright,
    // the painter's line is the run of pixels from the lower of its two ends up to the pixel before the higher
    // one, whichever way it runs: inside the device and the clip region, that run is filled without the stroker.
    if (solidPenOnRaster(1.0) && (from.x == to.x || from.y == to.y)) {
        const QPoint low(std::min(from.x, to.x), std::min(from.y, to.y));
        const QPoint high(std::max(from.x, to.x), std::max(from.y, to.y));
        const QRect run(low, from.x == to.x ? QPoint(low.x(), high.y() - 1) : QPoint(high.x() - 1, low.y()));
        if (insideDrawableArea(run)) {
            fillWholePixels(run, m_linePen.color());
            return true;
        }
    }
    m_painter->drawLine(from.x, from.y, to.x, to.y);
    return true;
}

bool QPainterContext::solidPenOnRaster(double width) const
{
    return m_linePen.style() == Qt::SolidLine && m_linePen.widthF() == width &&
           m_painter->paintEngine()->type() == QPaintEngine::Raster;
}

bool QPainterContext::Polyline(std::span<const POINT> points)
{
    if (points.size() < 2 || !ready(Use::Lines))
        return false;
    const QPoint* device = mapped(points);
    const int count = int(points.size());
    if (m_linePen.widthF() <= 1.0 || m_painter->paintEngine()->type() != QPaintEngine::Raster) {
        m_painter->drawPolyline(device, count);
        return true;
    }
    // On a pixel raster: a wide pen has round caps and joins, so its stroke is every point within half its width
    // of the line: the line without the points that lie on it between their neighbours, and pieces of it that
    // share their end points, cover the same pixels as the whole. Short pieces fill far faster than one long
    // outline that crosses itself on every row.
    const std::span<const QPoint> kept = withoutPointsOnTheLine(std::span<const QPoint>(device, count), m_thinned);
    const int keptCount = int(kept.size());
    for (int first = 0; first < keptCount - 1; first += kWidePieceSegments)
        m_painter->drawPolyline(kept.data() + first, std::min(kWidePieceSegments + 1, keptCount - first));
    return true;
}

bool QPainterContext::Rectangle(int left, int top, int right, int bottom)
{
    if (!ready(Use::Fills))
        return false;
    const QRect box = deviceBox(left, top, right, bottom);
    // Outlined in its fill colour, a rectangle is its box filled.
    if (!box.isEmpty() && outlinedInFillColourOnRaster() && insideDrawableArea(box)) {
        fillWithBrushAlone(std::span<const QRect>(&box, 1));
        return true;
    }
    useLines();
    if (const auto outline = outlineOf(box))
        m_painter->drawRect(*outline);
    return true;
}

// The painter fills rectangles without a pen exactly, in one call for all of them. The brush is solid, so the
// background mode makes no difference (see fillWholePixels). The painter keeps the empty pen until a drawing
// needs the line pen again.
void QPainterContext::fillWithBrushAlone(std::span<const QRect> boxes)
{
    setPainterOpaque(false);
    if (m_painterPen != PainterPen::None) {
        m_painter->setPen(Qt::NoPen);
        m_painterPen = PainterPen::None;
    }
    useBrush();
    m_painter->drawRects(boxes.data(), int(boxes.size()));
}

bool QPainterContext::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    if (!ready(Use::Lines))
        return false;
    const auto outline = outlineOf(deviceBox(left, top, right, bottom));
    if (!outline)
        return true;
    const Mapping& mapping = state().mapping;
    m_painter->drawRoundedRect(*outline, std::abs(cornerWidth * mapping.scaleX()) / 2,
                               std::abs(cornerHeight * mapping.scaleY()) / 2);
    return true;
}

bool QPainterContext::Ellipse(int left, int top, int right, int bottom)
{
    if (!ready(Use::Lines))
        return false;
    if (const auto outline = outlineOf(deviceBox(left, top, right, bottom)))
        m_painter->drawEllipse(*outline);
    return true;
}

bool QPainterContext::Polygon(std::span<const POINT> points)
{
    if (points.size() < 2 || !ready(Use::Fills))
        return false;
    const QPoint* device = mapped(points);
    // A 3-D figure's face, outlined in the colour it is filled with, is a run of pixels per step of its slant; the
    // painter clips an outline that crosses the edge of the device or the clip region a pixel differently.
    if (outlinedInFillColourOnRaster() && slantedFaceRuns(std::span<const QPoint>(device, points.size()), m_runs) &&
        insideDrawableArea(m_runs.front() | m_runs.back())) {
        fillWithBrushAlone(m_runs);
        return true;
    }
    useLines();
    m_painter->drawPolygon(device, int(points.size()), Qt::OddEvenFill);
    return true;
}

bool QPainterContext::insideDrawableArea(const QRect& area) const
{
    const QRect device(0, 0, m_device->width(), m_device->height());
    return device.contains(area) && (!state().clip || state().clip->contains(area));
}

bool QPainterContext::outlinedInFillColourOnRaster() const
{
    const Pen& pen = state().pen;
    const Brush& brush = state().brush;
    return pen.style == PS_SOLID && brush.style == BS_SOLID && pen.color == brush.color &&
           m_linePen.widthF() == 1.0 && m_painter->paintEngine()->type() == QPaintEngine::Raster;
}

bool QPainterContext::Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return drawArcShape(true, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

bool QPainterContext::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return drawArcShape(false, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

bool QPainterContext::drawArcShape(bool pie, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                                   int yEnd)
{
    if (!ready(Use::Lines))
        return false;
    const auto outline = outlineOf(deviceBox(left, top, right, bottom));
    if (!outline)
        return true;
    const QRect ellipse = *outline;
    const QPointF centre(ellipse.x() + ellipse.width() / 2.0, ellipse.y() + ellipse.height() / 2.0);
    const POINT start = LPtoDP({xStart, yStart});
    const POINT end = LPtoDP({xEnd, yEnd});
    const double startAngle = angleFrom(centre, QPoint(start.x, start.y));
    const double endAngle = angleFrom(centre, QPoint(end.x, end.y));
    // Counter-clockwise from the start radial to the end radial; the same radial twice is the whole ellipse.
    int span = int(std::lround(std::fmod(endAngle - startAngle + 720.0, 360.0) * 16));
    if (span <= 0 || span >= 360 * 16)
        span = 360 * 16;
    const int start16 = int(std::lround(startAngle * 16));
    if (pie)
        m_painter->drawPie(ellipse, start16, span);
    else
        m_painter->drawArc(ellipse, start16, span);
    return true;
}

void QPainterContext::FillRect(const RECT& rect, const Brush& brush)
{
    if (brush.style == BS_NULL || rect.IsRectEmpty() || !ready(Use::Fills))
        return;
    fillWholePixels(deviceBox(rect.left, rect.top, rect.right, rect.bottom), toQColor(brush.color));
}

void QPainterContext::FrameRect(const RECT& rect, const Brush& brush)
{
    if (rect.IsRectEmpty())
        return;
    FillRect({rect.left, rect.top, rect.right, rect.top + 1}, brush);
    FillRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, brush);
    FillRect({rect.left, rect.top, rect.left + 1, rect.bottom}, brush);
    FillRect({rect.right - 1, rect.top, rect.right, rect.bottom}, brush);
}

COLORREF QPainterContext::SetPixel(int x, int y, COLORREF color)
{
    if (!ready(Use::Fills))
        return CLR_INVALID;
    const POINT p = LPtoDP({x, y});
    fillWholePixels(QRect(p.x, p.y, 1, 1), toQColor(color));
    return color & 0x00FFFFFF;
}

COLORREF QPainterContext::GetPixel(int x, int y) const
{
    const QImage* image = Bitmap();
    if (!image)
        return CLR_INVALID;
    const POINT p = LPtoDP({x, y});
    if (!image->valid(p.x, p.y))
        return CLR_INVALID;
    return fromQRgb(image->pixel(p.x, p.y));
}

bool QPainterContext::TextOut(int x, int y, const QString& text)
{
    if (!ready(Use::Text))
        return false;
    drawAligned(x, y, text, GetTextAlign());
    return true;
}

void QPainterContext::DrawTextLine(int x, int top, const QString& text, const RECT* clip)
{
    if (!ready(Use::Text))
        return;
    if (clip) {
        m_painter->save();
        m_painter->setClipRect(deviceBox(clip->left, clip->top, clip->right, clip->bottom), Qt::IntersectClip);
    }
    drawAligned(x, top, text, TA_LEFT | TA_TOP);
    if (clip) {
        m_painter->restore();
        m_painterOpaque = m_painter->backgroundMode() == Qt::OpaqueMode;
    }
}

// (x, y) is the reference point of the alignment; the text runs along the escapement.
void QPainterContext::drawAligned(int x, int y, const QString& text, unsigned align)
{
    const std::shared_ptr<const ResolvedFont>& written = fontFor(text);
    if (m_painterFont != written) {
        m_painter->setFont(written->font);
        m_painterFont = written;
    }
    const ResolvedFont& font = *written;
    const TEXTMETRIC& tm = font.textMetric;
    // Left-aligned text is not measured. A centred text starts the whole unit half its extent (its advance
    // rounded) before the point, where the box it is measured to cover starts.
    double dx = 0;
    if ((align & TA_HORIZONTAL_MASK) == TA_CENTER)
        dx = -(std::lround(font.advance(text)) / 2);
    else if ((align & TA_HORIZONTAL_MASK) == TA_RIGHT)
        dx = -font.advance(text);
    double baseline = tm.tmAscent;
    if ((align & TA_VERTICAL_MASK) == TA_BASELINE)
        baseline = 0;
    else if ((align & TA_VERTICAL_MASK) == TA_BOTTOM)
        baseline = -tm.tmDescent;

    const Mapping& mapping = state().mapping;
    const POINT origin = LPtoDP({x, y});
    QTransform transform(mapping.scaleX(), 0, 0, mapping.scaleY(), origin.x, origin.y);
    if (state().font.escapement != 0)
        transform.rotate(-state().font.escapement / 10.0);
    m_painter->setWorldTransform(transform);
    if (const ShapedText* shaped = shapedText(font, text))
        drawShaped(*shaped, transform, inTextPositionSteps(dx), baseline);
    else
        m_painter->drawText(QPointF(dx, baseline), text);
    m_painter->resetTransform();
}

// Shaped text is drawn where it gives the same pixels as the painter's own: on a pixel raster, in glyphs from
// the raster's glyph cache, over a transparent background or an opaque one on a plain unrotated line.
const ShapedText* QPainterContext::shapedText(const ResolvedFont& font, const QString& text)
{
    const Mapping& mapping = state().mapping;
    const double glyphPixels = font.font.pixelSize() * std::sqrt(std::abs(mapping.scaleX() * mapping.scaleY()));
    const bool plainLine = mapping.scaleX() == 1 && mapping.scaleY() == 1 && state().font.escapement == 0;
    if ((state().bkMode == OPAQUE && !plainLine) || glyphPixels > kCachedGlyphPixels ||
        m_painter->paintEngine()->type() != QPaintEngine::Raster)
        return nullptr;
    return ThreadTextCaches::forThisThread().shapes.shape(state().font, m_painter->font(), *m_device,
                                                     m_painter->layoutDirection(), text);
}

// As the painter draws a text: the background box from the start of the text, then each glyph placed from the
// transform moved to that start.
void QPainterContext::drawShaped(const ShapedText& shaped, QTransform transform, double x, double baseline)
{
    if (state().bkMode == OPAQUE)
        m_painter->fillRect(QRectF(x, baseline - shaped.ascent, shaped.width, shaped.ascent + shaped.descent),
                            m_painter->background());
    setPainterOpaque(false);
    transform.translate(x, baseline);
    m_painter->setWorldTransform(transform);
    for (const QGlyphRun& run : shaped.runs)
        m_painter->drawGlyphRun(QPointF(), run);
}

SIZE QPainterContext::GetTextExtent(const QString& text) const
{
    const ResolvedFont& font = *fontFor(text);
    return {int(std::lround(font.advance(text))), font.textMetric.tmHeight};
}

TEXTMETRIC QPainterContext::GetTextMetrics() const
{
    return currentFont().textMetric;
}

bool QPainterContext::BitBlt(int x, int y, int width, int height, const DrawContext& source, int xSource, int ySource,
                             unsigned rop)
{
    return StretchBlt(x, y, width, height, source, xSource, ySource, width, height, rop);
}

bool QPainterContext::StretchBlt(int x, int y, int width, int height, const DrawContext& source, int xSource,
                                 int ySource, int sourceWidth, int sourceHeight, unsigned rop)
{
    const QImage* bitmap = source.Bitmap();
    if (rop != SRCCOPY || !bitmap || width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0 ||
        !ready(Use::Lines))
        return false;
    const POINT d1 = LPtoDP({x, y});
    const POINT d2 = LPtoDP({x + width, y + height});
    const POINT s1 = source.LPtoDP({xSource, ySource});
    const POINT s2 = source.LPtoDP({xSource + sourceWidth, ySource + sourceHeight});
    // Extents of opposite signs mirror the picture.
    const bool mirrorX = (d2.x < d1.x) != (s2.x < s1.x);
    const bool mirrorY = (d2.y < d1.y) != (s2.y < s1.y);
    const QRect target = normalised(d1.x, d1.y, d2.x, d2.y);
    const QRect from = normalised(s1.x, s1.y, s2.x, s2.y);
    QImage picture = (mirrorX || mirrorY || bitmap == Bitmap()) ? bitmap->copy(from).mirrored(mirrorX, mirrorY) : QImage();
    const QPainter::CompositionMode previous = m_painter->compositionMode();
    m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    if (picture.isNull())
        m_painter->drawImage(target, *bitmap, from);
    else
        m_painter->drawImage(target, picture);
    m_painter->setCompositionMode(previous);
    return true;
}

bool QPainterContext::DrawIconEx(int x, int y, const QImage& icon, int width, int height)
{
    if (icon.isNull() || !ready(Use::Lines))
        return false;
    const int w = width > 0 ? width : icon.width();
    const int h = height > 0 ? height : icon.height();
    m_painter->drawImage(deviceBox(x, y, x + w, y + h), icon);
    return true;
}

} // namespace platform
