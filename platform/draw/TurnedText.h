// The area a text covers on the surface when it is written in a font with a slant: its box turned
// counter-clockwise by the escapement (tenths of a degree) about the point it is written at.
#pragma once

#include <QPoint>
#include <QPolygon>
#include <QRect>

namespace platform {

// The turned box as a closed polygon, its right and bottom edges one past the box's last pixels; an upright text's
// is the box itself.
QPolygon TurnedTextArea(const QRect& box, QPoint origin, int escapement);

}  // namespace platform
