/*
 * Measures the printed page in logical units through the inverse mapping. It then finds the least
 * readable cell height by selecting trial heights and reading back their metrics, and the least
 * gap.
 */
#include "platform/draw/PaperFace.h"

#include "platform/draw/DrawContext.h"
#include "platform/draw/GdiConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

// Logical units to a point on the page: its shorter side is an A4 sheet's 595 points across.
double UnitsPerPoint(const DrawContext& dc)
{
    constexpr double kShortSidePoints = 595.0;
    const POINT origin = dc.DPtoLP({0, 0});
    const POINT corner = dc.DPtoLP({dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)});
    // For example, a short side of 1190 units gives 2 units per point.
    const int shortSide = std::min(std::abs(corner.x - origin.x), std::abs(corner.y - origin.y));
    return shortSide / kShortSidePoints;
}

}  // namespace

int LeastPaperCellHeight(DrawContext& dc, const Font& font)
{
    if (!dc.IsPrinting())
        return 0;
    constexpr double kLeastPoints = 6.0;
    const double leastEm = kLeastPoints * UnitsPerPoint(dc);
    const Font entry = dc.GetCurrentFont();
    Font face = font;
    int height = std::max(1, int(leastEm));
    // Each trial keeps the requested height's sign and stops once the cell minus its internal
    // leading reaches the 6-point em, or at four times it.
    for (; height < 4 * leastEm; ++height) {
        face.height = font.height < 0 ? -height : height;
        dc.SelectObject(face);
        const TEXTMETRIC metrics = dc.GetTextMetrics();
        if (metrics.tmHeight - metrics.tmInternalLeading >= leastEm)
            break;
    }
    dc.SelectObject(entry);
    return height;
}

int LeastPaperGap(DrawContext& dc)
{
    if (!dc.IsPrinting())
        return 0;
    constexpr double kHalfMillimetrePoints = 72.0 / 25.4 / 2;
    // At 2 units per point: 1.417 × 2 = 2.83, rounded up to 3.
    return int(std::ceil(kHalfMillimetrePoints * UnitsPerPoint(dc)));
}

} // namespace platform
