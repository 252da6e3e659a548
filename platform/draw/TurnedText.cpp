/*
 * Turns a text's box about its origin into the polygon the text covers on the surface.
 */
#include "platform/draw/TurnedText.h"

#include <cmath>

namespace platform {

QPolygon TurnedTextArea(const QRect& box, QPoint origin, int escapement)
{
    if (escapement == 0)
        return QPolygon(box, true);
    // Converts tenths of a degree to radians. With y growing downward, this rotation is
    // counter-clockwise on screen: at 900, a point 10 right of the origin lands 10 above it.
    const double angle = escapement * M_PI / 1800.0;
    const auto turned = [&](int x, int y) {
        const double dx = x - origin.x();
        const double dy = y - origin.y();
        return QPoint(origin.x() + int(std::lround(dx * std::cos(angle) + dy * std::sin(angle))),
                      origin.y() + int(std::lround(-dx * std::sin(angle) + dy * std::cos(angle))));
    };
    const QPoint first = turned(box.left(), box.top());
    return QPolygon({first, turned(box.right() + 1, box.top()), turned(box.right() + 1, box.bottom() + 1),
                     turned(box.left(), box.bottom() + 1), first});
}

}  // namespace platform
