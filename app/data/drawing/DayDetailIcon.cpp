/*
 * Paints the day-detail mark with antialiasing: a green oval in a dark-green outline, then, with
 * no fill, a flat, spiked and flat trace in a yellow 1.5-pixel pen.
 */
#include "app/data/drawing/DayDetailIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage DrawDayDetailIcon()
{
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 96, 0), 1));
    painter.setBrush(QColor(0, 160, 64));
    painter.drawEllipse(QRectF(0.5, 2.5, 15, 11));
    QPainterPath trace;
    trace.moveTo(2, 8);
    trace.lineTo(4, 8);
    trace.lineTo(6, 4);
    trace.lineTo(8, 12);
    trace.lineTo(10, 5);
    trace.lineTo(12, 8);
    trace.lineTo(14, 8);
    painter.setPen(QPen(QColor(255, 230, 0), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(trace);
    return icon;
}

}  // namespace

const QImage& DayDetailIcon()
{
    // Function-local static: painted on the first call, then the same image is returned by
    // reference each time.
    static const QImage icon = DrawDayDetailIcon();
    return icon;
}
