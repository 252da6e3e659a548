// The side and top faces of 3-D bars: parallelograms with one pair of level or upright edges and one pair of
// edges at 45 degrees. Outlined and filled in one colour on a pixel raster, such a face covers exactly the pixels
// of its corners' lattice: one level or upright run of pixels per step along its slanted edge, which fill far
// faster than the general polygon fill. A face taller than it is deep is given as level runs instead, one
// rectangle per row or per band of rows with the same run.
#pragma once

#include <QPoint>
#include <QRect>

#include <span>
#include <vector>

namespace platform {

// The rectangles of pixels of a face with these four corners (in order around it); false, with `runs` left empty,
// for any other polygon.
bool slantedFaceRuns(std::span<const QPoint> corners, std::vector<QRect>& runs);

} // namespace platform
