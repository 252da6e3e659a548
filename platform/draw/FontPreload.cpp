#include "platform/draw/FontPreload.h"

#include "platform/draw/QPainterContext.h"

#include <QImage>

namespace platform {

void PreloadFonts(std::span<const Font> fonts, const QString& sample)
{
    // Wide and high enough to hold the sample in the largest chart font.
    QImage scratch(1024, 128, QImage::Format_RGB32);
    QPainterContext dc(scratch, false);
    for (const Font& font : fonts) {
        dc.SelectObject(font);
        dc.TextOut(0, 64, sample);
    }
}

} // namespace platform
