#include "plugins/email/core/EmailToolbarImage.h"

#include <QPainter>
#include <QPolygon>

namespace email {

// Draws the toolbar tile on a light grey background: an outlined envelope whose flap runs from
// both top corners down to the middle at y = 20, with two thin lines from the bottom corners
// toward the centre.
QImage EmailToolbarImage()
{
    constexpr int kTile = 35;
    QImage image(kTile, kTile, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect envelope(4, 9, 27, 18);
    painter.setPen(QPen(QColor(40, 70, 120), 1.5));
    painter.setBrush(QColor(250, 246, 225));
    painter.drawRect(envelope);
    painter.drawPolyline(QPolygon({envelope.topLeft(), QPoint(envelope.center().x(), 20), envelope.topRight()}));
    painter.setPen(QPen(QColor(40, 70, 120), 1));
    painter.drawLine(envelope.bottomLeft(), QPoint(14, 18));
    painter.drawLine(envelope.bottomRight(), QPoint(21, 18));
    return image;
}

}  // namespace email
