/*
 * Draws the toolbar picture strip in code. DrawToolbarStrip makes an image one tile wide per entry
 * of kItems and fills it grey. For each entry it moves and scales the painter so that
 * drawItemImage, which draws on a 45-unit square, lands in that entry's tile. The small helpers
 * draw shared parts (device box, down arrow, clock face) that several items combine with accent
 * marks. Tiles appear in kItems order.
 */
#include "ToolbarStrip.h"

#include "PluginItems.h"

#include <QPainter>

namespace tidewire {

namespace {

// Ink is used for outlines and accent for the added marks (plus signs, arrow, arc).
const QColor kInk(32, 64, 112);
const QColor kAccent(40, 150, 90);
// The pictures are drawn on a 45-unit square and scaled to the tile.
constexpr qreal kDrawingSize = 45.0;

// A device box with a short lead to its right; CreateArchive and Download both start from it.
void drawDevice(QPainter& painter)
{
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(QColor(220, 230, 240));
    painter.drawRoundedRect(QRectF(6, 14, 26, 20), 4, 4);
    painter.drawLine(QPointF(32, 24), QPointF(40, 24));
}

// A 14-unit shaft down from `top`, with two head strokes meeting at its lower end; from (36, 4)
// the tip lands at (36, 18).
void drawArrowDown(QPainter& painter, QPointF top)
{
    painter.setPen(QPen(kAccent, 3));
    painter.drawLine(top, top + QPointF(0, 14));
    painter.drawLine(top + QPointF(0, 14), top + QPointF(-5, 9));
    painter.drawLine(top + QPointF(0, 14), top + QPointF(5, 9));
}

// The face spans 8 to 37, so both hands start at its centre, 22.5.
void drawClock(QPainter& painter)
{
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(8, 8, 29, 29));
    painter.drawLine(QPointF(22.5, 22.5), QPointF(22.5, 12));
    painter.drawLine(QPointF(22.5, 22.5), QPointF(30, 26));
}

void drawItemImage(QPainter& painter, Item item)
{
    // An item with no case here draws nothing and its tile keeps the background fill.
    switch (item) {
    case Item::CreateArchive:
        drawDevice(painter);
        painter.setPen(QPen(kAccent, 3));
        painter.drawLine(QPointF(30, 6), QPointF(30, 18));
        painter.drawLine(QPointF(24, 12), QPointF(36, 12));
        break;
    case Item::OpenArchive:
        painter.setPen(QPen(kInk, 2));
        painter.setBrush(QColor(240, 210, 120));
        painter.drawRect(QRectF(6, 14, 33, 22));
        painter.drawLine(QPointF(6, 14), QPointF(16, 8));
        painter.drawLine(QPointF(16, 8), QPointF(24, 14));
        break;
    case Item::UserInfo:
    case Item::Register:
        painter.setPen(QPen(kInk, 2));
        painter.setBrush(QColor(220, 230, 240));
        painter.drawEllipse(QRectF(15, 6, 15, 15));
        // Qt angles are in sixteenths of a degree from three o'clock, so 0 to 180 * 16 is the top
        // half of the ellipse, the shoulders.
        painter.drawChord(QRectF(8, 22, 29, 26), 0, 180 * 16);
        if (item == Item::Register) {
            painter.setPen(QPen(kAccent, 3));
            painter.drawLine(QPointF(33, 8), QPointF(33, 18));
            painter.drawLine(QPointF(28, 13), QPointF(38, 13));
        }
        break;
    case Item::DeviceTime:
        drawClock(painter);
        break;
    case Item::Time:
        drawClock(painter);
        painter.setPen(QPen(kAccent, 3));
        // An arc over the clock from 30 degrees through 120 more, that is across the top.
        painter.drawArc(QRectF(3, 3, 39, 39), 30 * 16, 120 * 16);
        break;
    case Item::Download:
        drawDevice(painter);
        drawArrowDown(painter, QPointF(36, 4));
        break;
    }
}

}  // namespace

QImage DrawToolbarStrip()
{
    // With the seven items the header lists, the strip is 245 by 35 pixels.
    QImage strip(kToolbarImageSize * static_cast<int>(kItems.size()), kToolbarImageSize, QImage::Format_RGB888);
    strip.fill(QColor(236, 236, 236));
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        // save and restore keep each tile's translate and scale from piling onto the next tile's.
        painter.save();
        // The shift comes before the scale, so it is in pixels: tile i starts at i * 35.
        painter.translate(static_cast<qreal>(i * kToolbarImageSize), 0);
        // 35 / 45 maps drawing unit 45 to pixel 35.
        painter.scale(kToolbarImageSize / kDrawingSize, kToolbarImageSize / kDrawingSize);
        drawItemImage(painter, kItems[i].item);
        painter.restore();
    }
    return strip;
}

}  // namespace tidewire
