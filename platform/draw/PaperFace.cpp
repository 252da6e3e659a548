#include "platform/draw/PaperFace.h"

#include "platform/draw/DrawContext.h"
#include "platform/draw/GdiConstants.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

int LeastPaperCellHeight(DrawContext& dc, const Font& font)
{
    if (!dc.IsPrinting())
        return 0;
    constexpr double kLeastPoints = 6.0;
    constexpr double kPageWidthPoints = 595.0;
    const int pageWidth = std::abs(dc.DPtoLP({dc.GetDeviceCaps(HORZRES), 0}).x - dc.DPtoLP({0, 0}).x);
    const double leastEm = kLeastPoints * pageWidth / kPageWidthPoints;
    const Font entry = dc.GetCurrentFont();
    Font face = font;
    int height = std::max(1, int(leastEm));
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

} // namespace platform
