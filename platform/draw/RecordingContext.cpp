/*
 * Records drawing calls as text and draws nothing. Each call becomes an entry such as
 * "LineTo(3,4)", often with a state string describing the pen, brush or text settings. State
 * changes are passed on to DrawContext, so mapping, clipping, current position and selected
 * objects behave as on a real device. Beside the entries it keeps device-pixel marks for
 * horizontal and vertical lines, outlines and fills, and a TextBox for each text written. In
 * Metrics::Inked mode, TextOut and DrawTextLine call keepText and then measureInk, which works on
 * the TextBox just kept. The Metrics mode decides whether text is measured from a fixed cell
 * (ByHand) or from fonts resolved through the thread's text caches.
 */
#include "platform/draw/RecordingContext.h"

#include "platform/draw/IdeographicText.h"
#include "platform/draw/ImageContext.h"
#include "platform/draw/ThreadTextCaches.h"
#include "platform/draw/TurnedText.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// Cell height used in ByHand measuring when the selected font leaves its height at 0.
constexpr int kRecordedDefaultCellHeight = 16;

// Joins the numbers with commas and no spaces, so {1,2,3} becomes "1,2,3".
QString args(std::initializer_list<int> values)
{
    QStringList parts;
    for (int value : values)
        parts.append(QString::number(value));
    return parts.join(u',');
}

// Writes each point as "(x,y)" joined by commas; an empty list gives an empty string.
QString points(std::span<const POINT> list)
{
    QStringList parts;
    for (const POINT& p : list)
        parts.append(QStringLiteral("(%1,%2)").arg(p.x).arg(p.y));
    return parts.join(u',');
}

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

// Gives the four named styles by name and any other style as its number.
QString penStyle(int style)
{
    switch (style) {
    case PS_SOLID:
        return QStringLiteral("PS_SOLID");
    case PS_DASH:
        return QStringLiteral("PS_DASH");
    case PS_DOT:
        return QStringLiteral("PS_DOT");
    case PS_NULL:
        return QStringLiteral("PS_NULL");
    default:
        return QString::number(style);
    }
}

// Always names one horizontal and one vertical part; any horizontal value other than centre or
// right reads as TA_LEFT, and any vertical one other than baseline or bottom reads as TA_TOP, e.g.
// "TA_RIGHT|TA_BASELINE".
QString alignment(unsigned align)
{
    const unsigned horizontal = align & TA_HORIZONTAL_MASK;
    const unsigned vertical = align & TA_VERTICAL_MASK;
    const QString h = horizontal == TA_CENTER ? QStringLiteral("TA_CENTER")
                      : horizontal == TA_RIGHT ? QStringLiteral("TA_RIGHT")
                                               : QStringLiteral("TA_LEFT");
    const QString v = vertical == TA_BASELINE ? QStringLiteral("TA_BASELINE")
                      : vertical == TA_BOTTOM ? QStringLiteral("TA_BOTTOM")
                                              : QStringLiteral("TA_TOP");
    return h + u'|' + v;
}

QString mapMode(int mode)
{
    switch (mode) {
    case MM_TEXT:
        return QStringLiteral("MM_TEXT");
    case MM_ISOTROPIC:
        return QStringLiteral("MM_ISOTROPIC");
    case MM_ANISOTROPIC:
        return QStringLiteral("MM_ANISOTROPIC");
    default:
        return QString::number(mode);
    }
}

// Takes the magnitude of either sign of font height, so -12 and 12 both give 12; 0 gives the
// default.
int cellHeight(const Font& font)
{
    return font.height == 0 ? kRecordedDefaultCellHeight : std::abs(font.height);
}

} // namespace

RecordingContext::RecordingContext(int width, int height, bool printing, Metrics metrics)
    : m_width(width), m_height(height), m_printing(printing), m_metrics(metrics)
{
}

// The logical box given here is the face box, below the internal leading. The cell reaches up to
// the full cell top, which is the area an opaque background would fill. The device lambda turns
// logical corners into an inclusive device rectangle with ordered corners, so a y-flipping mapping
// still gives a proper rect; logical (10,20)-(30,36) under an identity mapping becomes
// (10,20)-(29,35).
void RecordingContext::keepText(const QString& text, RECT logical, const RECT* clip, POINT origin)
{
    const auto device = [this](const RECT& r) {
        const POINT a = LPtoDP({r.left, r.top});
        const POINT b = LPtoDP({r.right, r.bottom});
        return QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QPoint(std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1));
    };
    const POINT point = LPtoDP(origin);
    const TEXTMETRIC metrics = GetTextMetrics();
    // Em height is the cell height less internal leading; faceHeight is that height in device
    // pixels, taken as a magnitude because the mapping may flip y.
    const int em = metrics.tmHeight - metrics.tmInternalLeading;
    const int faceHeight = std::abs(LPtoDP({0, em}).y - LPtoDP({0, 0}).y);
    const RECT cell{logical.left, logical.top - metrics.tmInternalLeading, logical.right, logical.bottom};
    QRect filled;
    // The filled area is only set for opaque, unturned text; otherwise it stays an empty QRect.
    if (GetBkMode() == OPAQUE && GetCurrentFont().escapement == 0)
        filled = clip ? device(cell).intersected(device(*clip)) : device(cell);
    // The entry index is the count of entries recorded so far; inked and ink stay empty until
    // measureInk fills them.
    m_texts.push_back({text, device(logical), clip ? device(*clip) : QRect(), GetCurrentFont().escapement,
                       QPoint(point.x, point.y), faceHeight, filled, m_entries.size(), QRect(), QImage(),
                       GetCurrentFont()});
}

// Same conversion as the lambda in keepText: the exclusive right and bottom become inclusive
// device pixels.
QRect RecordingContext::deviceBox(int left, int top, int right, int bottom) const
{
    const POINT a = LPtoDP({left, top});
    const POINT b = LPtoDP({right, bottom});
    return QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QPoint(std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1));
}

// The device pixels a pen covers across its line, as the painter draws it: a pen of width 0 one, a wider one
// its width in device pixels (on paper a pen of width 1 covers a unit of the page, several dots), at least one.
int RecordingContext::penPixels(const Pen& pen) const
{
    // The scale is the mean of the absolute x and y mapping scales; width 3 at scale 2 gives 6
    // pixels, and width 1 at scale 0.4 rounds to 0 and is raised to 1.
    if (pen.width <= 0)
        return 1;
    const double scale = (std::abs(state().mapping.scaleX()) + std::abs(state().mapping.scaleY())) / 2;
    return std::max(1, int(std::lround(pen.width * scale)));
}

// A pen that covers one pixel covers it across its line and leaves out the line's last pixel; a wider one covers
// its width (in device pixels) about the line, round-capped past both ends.
void RecordingContext::keepLine(POINT from, POINT to)
{
    const Pen& pen = GetCurrentPen();
    // A null pen leaves no mark, though the call itself is still recorded by the caller.
    if (pen.style == PS_NULL)
        return;
    const POINT a = LPtoDP(from);
    const POINT b = LPtoDP(to);
    // Only horizontal or vertical device lines are kept; diagonal lines and single points leave no
    // mark.
    if ((a.x != b.x && a.y != b.y) || (a.x == b.x && a.y == b.y))
        return;
    const QPoint low(std::min(a.x, b.x), std::min(a.y, b.y));
    const QPoint high(std::max(a.x, b.x), std::max(a.y, b.y));
    const int width = penPixels(pen);
    QRect area;
    // A one-pixel horizontal line from (2,5) to (8,5) covers (2,5)-(7,5). With width 3 the box
    // grows by one pixel on each side, giving (1,4)-(9,6); width 4 grows by 2 toward low
    // coordinates and 1 toward high ones.
    if (width == 1)
        area = QRect(low, a.x == b.x ? QPoint(low.x(), high.y() - 1) : QPoint(high.x() - 1, low.y()));
    else
        area = QRect(low, high).adjusted(-width / 2, -width / 2, (width - 1) / 2, (width - 1) / 2);
    m_marks.push_back({Mark::Kind::Line, area, pen.color});
}

// Keeps four strips, each as thick as the pen, centred on the box edges and overlapping at the
// corners.
void RecordingContext::keepOutline(const QRect& box)
{
    const Pen& pen = GetCurrentPen();
    if (pen.style == PS_NULL || box.isEmpty())
        return;
    const int width = penPixels(pen);
    // With width 3 the outer box grows one pixel each way; with width 1 it equals the box, so the
    // strips are the box's own edge rows and columns.
    const QRect outer = box.adjusted(-(width - 1) / 2, -(width - 1) / 2, width / 2, width / 2);
    for (const QRect& edge : {QRect(outer.left(), outer.top(), outer.width(), width),
                              QRect(outer.left(), outer.bottom() - width + 1, outer.width(), width),
                              QRect(outer.left(), outer.top(), width, outer.height()),
                              QRect(outer.right() - width + 1, outer.top(), width, outer.height())})
        m_marks.push_back({Mark::Kind::Outline, edge, pen.color});
}

// Here top is the top of the line's cell, so the face box starts below the internal leading, and
// (x, top) is written left- and top-aligned when ink is measured.
void RecordingContext::DrawTextLine(int x, int top, const QString& text, const RECT* clip)
{
    const TEXTMETRIC metrics = GetTextMetrics();
    keepText(text, {x, top + metrics.tmInternalLeading, x + GetTextExtent(text).cx, top + metrics.tmHeight}, clip,
             {x, top});
    if (m_metrics == Metrics::Inked)
        measureInk(x, top, TA_LEFT | TA_TOP);
}

// The text is written alone, black on white, into an image of the device pixels around the box it was kept as
// (turned by its slant), with a margin of a quarter of the box's height; where its ink reaches the image's edge or none is
// found, the image grows and it is written again (at last its whole area counts as ink).
void RecordingContext::measureInk(int x, int y, unsigned align)
{
    TextBox& kept = m_texts.back();
    const QString& text = kept.text;
    const QRect& box = kept.box;
    // Texts of only whitespace get no ink, so their inked box stays empty and inks() is false
    // everywhere.
    if (text.trimmed().isEmpty())
        return;
    const POINT at = LPtoDP({x, y});
    // The area searched is the bounding box of the text box turned about the device reference
    // point by the font's escapement.
    const QRect covered = TurnedTextArea(box, QPoint(at.x, at.y), state().font.escapement).boundingRect();
    // For a box 16 pixels high the margins tried are 6, 24 and 96; the next, 384, is past 16 times
    // 18, so the loop stops after three tries.
    for (int margin = box.height() / 4 + 2; margin < 16 * (box.height() + 2); margin *= 4) {
        const QRect area = covered.adjusted(-margin, -margin, margin, margin);
        ImageContext scratch(area.width(), area.height());
        const Mapping& mapping = state().mapping;
        // The scratch copies this mapping with its viewport origin shifted by the area's top-left,
        // so device pixel area.topLeft() lands on the image's pixel (0,0).
        scratch.SetMapMode(GetMapMode());
        scratch.SetWindowExt(mapping.windowExt.cx, mapping.windowExt.cy);
        scratch.SetViewportExt(mapping.viewportExt.cx, mapping.viewportExt.cy);
        scratch.SetWindowOrg(mapping.windowOrg.x, mapping.windowOrg.y);
        scratch.SetViewportOrg(mapping.viewportOrg.x - area.left(), mapping.viewportOrg.y - area.top());
        scratch.SelectObject(state().font);
        scratch.SetTextAlign(align);
        scratch.SetBkMode(TRANSPARENT);
        scratch.SetTextColor(RGB(0, 0, 0));
        scratch.TextOut(x, y, text);
        const QImage& image = scratch.image();
        // A pixel is ink where it is darker than three quarters of white; fainter edge pixels of smoothed
        // glyphs are not counted.
        const int width = image.width();
        const int height = image.height();
        int left = width, top = height, right = -1, bottom = -1;
        for (int row = 0; row < height; ++row) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
            int first = 0;
            while (first < width && qGray(line[first]) >= 192)
                ++first;
            if (first == width)
                continue;
            int last = width - 1;
            // This loop needs no bound check, since the pixel at first is known to be ink.
            while (qGray(line[last]) >= 192)
                --last;
            left = std::min(left, first);
            right = std::max(right, last);
            top = std::min(top, row);
            bottom = row;
        }
        // The result is only taken when ink was found and touches no edge of the image; otherwise
        // the ink may go past the image, so a larger margin is tried.
        if (right >= 0 && left > 0 && top > 0 && right < width - 1 && bottom < height - 1) {
            const QRect inked(QPoint(left, top), QPoint(right, bottom));
            // Moves the ink box from image pixels back to device pixels.
            kept.inked = inked.translated(area.topLeft());
            kept.ink = image.copy(inked).convertToFormat(QImage::Format_Grayscale8);
            return;
        }
    }
    // When every margin fails, the whole turned area is kept as ink, filled with 0 so inks() holds
    // for each of its pixels.
    kept.inked = covered;
    kept.ink = QImage(covered.size(), QImage::Format_Grayscale8);
    kept.ink.fill(0);
}

// The point is in device pixels; it uses the same threshold of 192 that measureInk used to find
// ink.
bool RecordingContext::TextBox::inks(const QPoint& point) const
{
    if (!inked.contains(point))
        return false;
    const QPoint at = point - inked.topLeft();
    return ink.constScanLine(at.y())[at.x()] < 192;
}

// Gives e.g. "RGB(255,0,0)".
QString RecordingContext::describe(COLORREF color)
{
    return QStringLiteral("RGB(%1,%2,%3)").arg(GetRValue(color)).arg(GetGValue(color)).arg(GetBValue(color));
}

// Gives e.g. "Pen(PS_SOLID,1,RGB(0,0,0))".
QString RecordingContext::describe(const Pen& pen)
{
    return QStringLiteral("Pen(%1,%2,%3)").arg(penStyle(pen.style)).arg(pen.width).arg(describe(pen.color));
}

QString RecordingContext::describe(const Brush& brush)
{
    // A null brush is written without its colour.
    return brush.style == BS_NULL ? QStringLiteral("Brush(NULL)") : QStringLiteral("Brush(%1)").arg(describe(brush.color));
}

QString RecordingContext::describe(const Font& font)
{
    // Gives e.g. "Font("Sans",-12,w400,e0,italic)", with italic and underline added only when set.
    QString text = QStringLiteral("Font(%1,%2,w%3,e%4").arg(quoted(font.faceName)).arg(font.height).arg(font.weight).arg(font.escapement);
    if (font.italic)
        text += QStringLiteral(",italic");
    if (font.underline)
        text += QStringLiteral(",underline");
    return text + u')';
}

// All entries in the order recorded, without their state strings.
QStringList RecordingContext::calls() const
{
    QStringList result;
    for (const Entry& entry : m_entries)
        result.append(entry.call);
    return result;
}

// Matching on the name plus "(" keeps one name from matching a longer one that starts with it;
// state is appended after a space only when the entry has one.
QStringList RecordingContext::calls(const QString& name, bool withState) const
{
    QStringList result;
    const QString prefix = name + u'(';
    for (const Entry& entry : m_entries)
        if (entry.call.startsWith(prefix))
            result.append(withState && !entry.state.isEmpty() ? entry.call + u' ' + entry.state : entry.call);
    return result;
}

void RecordingContext::record(QString call, QString state)
{
    m_entries.push_back({std::move(call), std::move(state)});
}

QString RecordingContext::lineState() const
{
    return QStringLiteral("pen=") + describe(GetCurrentPen());
}

QString RecordingContext::shapeState() const
{
    return lineState() + QStringLiteral(" brush=") + describe(GetCurrentBrush());
}

QString RecordingContext::textState() const
{
    // An opaque background mode is written with its colour, as "OPAQUE,RGB(...)".
    return QStringLiteral("font=%1 align=%2 color=%3 bk=%4")
        .arg(describe(GetCurrentFont()), alignment(GetTextAlign()), describe(GetTextColor()),
             GetBkMode() == TRANSPARENT ? QStringLiteral("TRANSPARENT") : QStringLiteral("OPAQUE,") + describe(GetBkColor()));
}

// Sizes in millimetres come from pixels at SCREEN_DPI in integer arithmetic; a width of ten times
// the DPI gives 254. Any index not listed returns 0.
int RecordingContext::GetDeviceCaps(int index) const
{
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return SCREEN_DPI;
    case HORZRES:
        return m_width;
    case VERTRES:
        return m_height;
    case HORZSIZE:
        return m_width * 254 / (SCREEN_DPI * 10);
    case VERTSIZE:
        return m_height * 254 / (SCREEN_DPI * 10);
    default:
        return 0;
    }
}

Pen RecordingContext::SelectObject(const Pen& pen)
{
    // Each selection is recorded before it is passed on, so the entry names the new object; the
    // base returns the one it replaces.
    record(QStringLiteral("SelectObject(%1)").arg(describe(pen)));
    return DrawContext::SelectObject(pen);
}

Brush RecordingContext::SelectObject(const Brush& brush)
{
    record(QStringLiteral("SelectObject(%1)").arg(describe(brush)));
    return DrawContext::SelectObject(brush);
}

Font RecordingContext::SelectObject(const Font& font)
{
    record(QStringLiteral("SelectObject(%1)").arg(describe(font)));
    return DrawContext::SelectObject(font);
}

COLORREF RecordingContext::SetTextColor(COLORREF color)
{
    record(QStringLiteral("SetTextColor(%1)").arg(describe(color)));
    return DrawContext::SetTextColor(color);
}

COLORREF RecordingContext::SetBkColor(COLORREF color)
{
    record(QStringLiteral("SetBkColor(%1)").arg(describe(color)));
    return DrawContext::SetBkColor(color);
}

int RecordingContext::SetBkMode(int mode)
{
    record(QStringLiteral("SetBkMode(%1)").arg(mode == TRANSPARENT ? QStringLiteral("TRANSPARENT")
                                                : mode == OPAQUE       ? QStringLiteral("OPAQUE")
                                                                       : QString::number(mode)));
    return DrawContext::SetBkMode(mode);
}

unsigned RecordingContext::SetTextAlign(unsigned align)
{
    record(QStringLiteral("SetTextAlign(%1)").arg(alignment(align)));
    return DrawContext::SetTextAlign(align);
}

// The base restores the saved state, so state strings of later entries show the restored pen,
// brush and font.
int RecordingContext::SaveDC()
{
    record(QStringLiteral("SaveDC()"));
    return DrawContext::SaveDC();
}

bool RecordingContext::RestoreDC(int saved)
{
    record(QStringLiteral("RestoreDC(%1)").arg(saved));
    return DrawContext::RestoreDC(saved);
}

int RecordingContext::SetMapMode(int mode)
{
    record(QStringLiteral("SetMapMode(%1)").arg(mapMode(mode)));
    return DrawContext::SetMapMode(mode);
}

SIZE RecordingContext::SetWindowExt(int cx, int cy)
{
    record(QStringLiteral("SetWindowExt(%1)").arg(args({cx, cy})));
    return DrawContext::SetWindowExt(cx, cy);
}

SIZE RecordingContext::SetViewportExt(int cx, int cy)
{
    record(QStringLiteral("SetViewportExt(%1)").arg(args({cx, cy})));
    return DrawContext::SetViewportExt(cx, cy);
}

POINT RecordingContext::SetWindowOrg(int x, int y)
{
    record(QStringLiteral("SetWindowOrg(%1)").arg(args({x, y})));
    return DrawContext::SetWindowOrg(x, y);
}

POINT RecordingContext::SetViewportOrg(int x, int y)
{
    record(QStringLiteral("SetViewportOrg(%1)").arg(args({x, y})));
    return DrawContext::SetViewportOrg(x, y);
}

void RecordingContext::IntersectClipRect(int left, int top, int right, int bottom)
{
    record(QStringLiteral("IntersectClipRect(%1)").arg(args({left, top, right, bottom})));
    DrawContext::IntersectClipRect(left, top, right, bottom);
}

void RecordingContext::SelectClipRect(const RECT* rect)
{
    record(rect ? QStringLiteral("SelectClipRect(%1)").arg(args({rect->left, rect->top, rect->right, rect->bottom}))
                : QStringLiteral("SelectClipRect(NULL)"));
    DrawContext::SelectClipRect(rect);
}

POINT RecordingContext::MoveTo(int x, int y)
{
    record(QStringLiteral("MoveTo(%1)").arg(args({x, y})));
    return DrawContext::MoveTo(x, y);
}

bool RecordingContext::LineTo(int x, int y)
{
    // The current position is moved by DrawContext::MoveTo directly, so no separate MoveTo entry
    // is recorded; the mark runs from the position before the call.
    record(QStringLiteral("LineTo(%1)").arg(args({x, y})), lineState());
    keepLine(GetCurrentPosition(), {x, y});
    DrawContext::MoveTo(x, y);
    return true;
}

// The call is recorded even for fewer than two points, but then returns false; the current
// position is not changed.
bool RecordingContext::Polyline(std::span<const POINT> list)
{
    record(QStringLiteral("Polyline(%1)").arg(points(list)), lineState());
    for (size_t i = 1; i < list.size(); ++i)
        keepLine(list[i - 1], list[i]);
    return list.size() >= 2;
}

bool RecordingContext::Rectangle(int left, int top, int right, int bottom)
{
    record(QStringLiteral("Rectangle(%1)").arg(args({left, top, right, bottom})), shapeState());
    const QRect box = deviceBox(left, top, right, bottom);
    // The fill mark covers the whole box, outline pixels included, and is kept before the outline
    // marks.
    if (GetCurrentBrush().style != BS_NULL && !box.isEmpty())
        m_marks.push_back({Mark::Kind::Fill, box, GetCurrentBrush().color});
    keepOutline(box);
    return true;
}

bool RecordingContext::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    record(QStringLiteral("RoundRect(%1)").arg(args({left, top, right, bottom, cornerWidth, cornerHeight})), shapeState());
    // Only outline marks of the bounding box are kept, and no fill mark.
    keepOutline(deviceBox(left, top, right, bottom));
    return true;
}

// Ellipse, Polygon, Pie and Arc are recorded with their state and leave no marks.
bool RecordingContext::Ellipse(int left, int top, int right, int bottom)
{
    record(QStringLiteral("Ellipse(%1)").arg(args({left, top, right, bottom})), shapeState());
    return true;
}

bool RecordingContext::Polygon(std::span<const POINT> list)
{
    record(QStringLiteral("Polygon(%1)").arg(points(list)), shapeState());
    return list.size() >= 2;
}

bool RecordingContext::Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    record(QStringLiteral("Pie(%1)").arg(args({left, top, right, bottom, xStart, yStart, xEnd, yEnd})), shapeState());
    return true;
}

bool RecordingContext::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    record(QStringLiteral("Arc(%1)").arg(args({left, top, right, bottom, xStart, yStart, xEnd, yEnd})), lineState());
    return true;
}

void RecordingContext::FillRect(const RECT& rect, const Brush& brush)
{
    // Uses the brush it is given, not the selected one, so the brush goes in the call text and no
    // state is recorded.
    record(QStringLiteral("FillRect(%1,%2)").arg(args({rect.left, rect.top, rect.right, rect.bottom}), describe(brush)));
    const QRect box = deviceBox(rect.left, rect.top, rect.right, rect.bottom);
    if (brush.style != BS_NULL && !box.isEmpty())
        m_marks.push_back({Mark::Kind::Fill, box, brush.color});
}

void RecordingContext::FrameRect(const RECT& rect, const Brush& brush)
{
    record(QStringLiteral("FrameRect(%1,%2)").arg(args({rect.left, rect.top, rect.right, rect.bottom}), describe(brush)));
    const QRect box = deviceBox(rect.left, rect.top, rect.right, rect.bottom);
    // The edges are one pixel wide inside the box, in the brush's colour, whatever the brush's
    // style.
    if (!box.isEmpty())
        for (const QRect& edge : {QRect(box.left(), box.top(), box.width(), 1), QRect(box.left(), box.bottom(), box.width(), 1),
                                  QRect(box.left(), box.top(), 1, box.height()), QRect(box.right(), box.top(), 1, box.height())})
            m_marks.push_back({Mark::Kind::Outline, edge, brush.color});
}

COLORREF RecordingContext::SetPixel(int x, int y, COLORREF color)
{
    record(QStringLiteral("SetPixel(%1,%2)").arg(args({x, y}), describe(color)));
    // Returns the colour with its top byte cleared; nothing is stored, so GetPixel answers
    // CLR_INVALID.
    return color & 0x00FFFFFF;
}

COLORREF RecordingContext::GetPixel(int, int) const
{
    return CLR_INVALID;
}

bool RecordingContext::TextOut(int x, int y, const QString& text)
{
    record(QStringLiteral("TextOut(%1,%2)").arg(args({x, y}), quoted(text)), textState());
    const SIZE extent = GetTextExtent(text);
    const TEXTMETRIC metrics = GetTextMetrics();
    const unsigned align = GetTextAlign();
    // The face box is placed by the alignment: TA_CENTER with extent 40 at x 100 starts at 80, and
    // TA_BASELINE at y 50 with ascent 12 puts the cell top at 38.
    const int left = (align & TA_HORIZONTAL_MASK) == TA_CENTER ? x - extent.cx / 2
                     : (align & TA_HORIZONTAL_MASK) == TA_RIGHT ? x - extent.cx
                                                                : x;
    const int top = (align & TA_VERTICAL_MASK) == TA_BASELINE ? y - metrics.tmAscent
                    : (align & TA_VERTICAL_MASK) == TA_BOTTOM ? y - metrics.tmHeight
                                                              : y;
    // The reference point (x, y) is kept as the origin the box turns about; TextOut has no clip.
    keepText(text, {left, top + metrics.tmInternalLeading, left + extent.cx, top + metrics.tmHeight}, nullptr, {x, y});
    if (m_metrics == Metrics::Inked)
        measureInk(x, y, align);
    return true;
}

int RecordingContext::DrawText(const QString& text, RECT& rect, unsigned format)
{
    // The base call takes rect by reference and may change it, so the rectangle as passed is kept
    // for the entry, which is recorded after the base call; the format is written in hex.
    const RECT given = rect;
    const int height = DrawContext::DrawText(text, rect, format);
    record(QStringLiteral("DrawText(%1,%2,0x%3)")
               .arg(quoted(text), args({given.left, given.top, given.right, given.bottom}), QString::number(format, 16)),
           textState());
    return height;
}

SIZE RecordingContext::GetTextExtent(const QString& text) const
{
    // In ByHand mode each character is half a cell wide, at least 1, so "abc" with a cell of 16
    // measures 24 by 16.
    if (m_metrics != Metrics::ByHand) {
        // Other modes resolve the font for this text (FontForText) and round its advance, taking
        // the height from that font.
        const auto font = ThreadTextCaches::forThisThread().fonts.resolve(FontForText(GetCurrentFont(), text), IsPrinting());
        return {int(std::lround(font->advance(text))), font->textMetric.tmHeight};
    }
    const int cell = cellHeight(GetCurrentFont());
    return {int(text.size()) * std::max(1, cell / 2), cell};
}

TEXTMETRIC RecordingContext::GetTextMetrics() const
{
    // Here the selected font is resolved as is, not per text as GetTextExtent does.
    if (m_metrics != Metrics::ByHand)
        return ThreadTextCaches::forThisThread().fonts.resolve(GetCurrentFont(), IsPrinting())->textMetric;
    const int cell = cellHeight(GetCurrentFont());
    TEXTMETRIC tm;
    tm.tmHeight = cell;
    // A cell of 16 gives ascent 12, descent 4, average width 8 and maximum width 16.
    tm.tmAscent = cell * 4 / 5;
    tm.tmDescent = cell - tm.tmAscent;
    tm.tmAveCharWidth = std::max(1, cell / 2);
    tm.tmMaxCharWidth = cell;
    return tm;
}

bool RecordingContext::BitBlt(int x, int y, int width, int height, const DrawContext&, int xSource, int ySource, unsigned)
{
    // Records destination and source origins only; the source context and raster operation are not
    // recorded.
    record(QStringLiteral("BitBlt(%1)").arg(args({x, y, width, height, xSource, ySource})));
    return true;
}

bool RecordingContext::StretchBlt(int x, int y, int width, int height, const DrawContext&, int xSource, int ySource,
                                  int sourceWidth, int sourceHeight, unsigned)
{
    record(QStringLiteral("StretchBlt(%1)").arg(args({x, y, width, height, xSource, ySource, sourceWidth, sourceHeight})));
    return true;
}

bool RecordingContext::DrawIconEx(int x, int y, const QImage& icon, int width, int height)
{
    // Records the icon's own size, then the size asked for; returns false for a null image.
    record(QStringLiteral("DrawIconEx(%1)").arg(args({x, y, icon.width(), icon.height(), width, height})));
    return !icon.isNull();
}

} // namespace platform
