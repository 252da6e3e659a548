/*
 * Paints the detail view's pictures with QPainter onto transparent premultiplied ARGB images.
 * DetailPictures::Get builds all seven in a function-local static on its first call and returns
 * the same const instance on every later call.
 */
#include "app/detailview/DetailPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace {

QImage Blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // The transparent fill makes every pixel left unpainted show whatever lies beneath the
    // picture.
    image.fill(Qt::transparent);
    return image;
}

// A magnifying glass with a plus, a minus or nothing in it.
QImage Magnifier(QColor lens, int sign)
{
    // In the 51 x 51 image the lens circle spans 6 to 34 and the handle runs from (31, 31) to (45,
    // 45).
    QImage image = Blank(51, 51);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 90), 3));
    painter.setBrush(lens);
    painter.drawEllipse(QRectF(6, 6, 28, 28));
    painter.setPen(QPen(QColor(90, 70, 40), 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(31, 31), QPointF(45, 45));
    painter.setPen(QPen(QColor(20, 20, 60), 3));
    // Any nonzero sign draws the horizontal bar (minus); only a positive sign adds the vertical
    // bar that makes it a plus.
    if (sign != 0)
        painter.drawLine(QPointF(13, 20), QPointF(27, 20));
    if (sign > 0)
        painter.drawLine(QPointF(20, 13), QPointF(20, 27));
    return image;
}

QImage Back()
{
    QImage image = Blank(32, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 110, 180));
    // A left-pointing arrow filling the upper-left part of the 32 x 32 image.
    painter.drawPolygon(QPolygon({QPoint(2, 12), QPoint(12, 2), QPoint(12, 8), QPoint(18, 8), QPoint(18, 16),
                                  QPoint(12, 16), QPoint(12, 22)}));
    return image;
}

// A button of 20 x 22 with an arrow pointing right (later) or left (earlier).
QImage StepButton(bool later)
{
    QImage image = Blank(20, 22);
    QPainter painter(&image);
    painter.setPen(QColor(120, 120, 120));
    painter.setBrush(QColor(230, 236, 245));
    // drawRect(0, 0, 19, 21) with the one-pixel pen outlines the full 20 x 22 image.
    painter.drawRect(0, 0, 19, 21);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 90, 160));
    if (later)
        painter.drawPolygon(QPolygon({QPoint(6, 5), QPoint(15, 11), QPoint(6, 17)}));
    else
        painter.drawPolygon(QPolygon({QPoint(14, 5), QPoint(5, 11), QPoint(14, 17)}));
    return image;
}

QImage CursorMarker()
{
    QImage image = Blank(20, 22);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 40, 40));
    // A red triangle at the top with a 2-pixel stem down to the bottom, so the marker points down
    // at its column 6 to 7.
    painter.drawPolygon(QPolygon({QPoint(1, 0), QPoint(13, 0), QPoint(7, 10)}));
    painter.fillRect(6, 10, 2, 12, QColor(200, 40, 40));
    return image;
}

}  // namespace

const DetailPictures& DetailPictures::Get()
{
    // The argument order matches the member order: idle, in (sign 1), out (sign -1), back, later,
    // earlier, marker.
    static const DetailPictures pictures{Magnifier(QColor(235, 240, 250), 0), Magnifier(QColor(210, 240, 210), 1),
                                         Magnifier(QColor(250, 225, 210), -1), Back(), StepButton(true),
                                         StepButton(false), CursorMarker()};
    return pictures;
}
