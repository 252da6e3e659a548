#include "platform/draw/TextFit.h"

#include "platform/draw/DrawContext.h"
#include "platform/draw/GdiConstants.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

TextFit FitText(DrawContext& dc, const QString& text, int room, int maxLines, int smallestHeight)
{
    const Font entry = dc.GetCurrentFont();
    const int entryHeight = std::abs(entry.height);
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    TextFit fit;
    for (int height = entryHeight; height >= smallestHeight && height > 0 && fit.lines.isEmpty(); --height) {
        if (height != entryHeight) {
            Font smaller = entry;
            smaller.height = entry.height < 0 ? -height : height;
            dc.SelectObject(smaller);
        }
        if (dc.GetTextExtent(text).cx <= room) {
            fit = {height, {text}};
            break;
        }
        if (maxLines < 2)
            continue;
        int narrowest = room + 1;
        for (qsizetype cut = 1; cut < words.size(); ++cut) {
            const QString first = words.mid(0, cut).join(u' ');
            const QString second = words.mid(cut).join(u' ');
            const int wider = std::max(dc.GetTextExtent(first).cx, dc.GetTextExtent(second).cx);
            if (wider < narrowest) {
                narrowest = wider;
                fit = {height, {first, second}};
            }
        }
        if (narrowest > room)
            fit = {};
    }
    dc.SelectObject(entry);
    return fit;
}

std::optional<CutText> DrawCutShort(DrawContext& dc, const RECT& box, const QString& text)
{
    RECT drawn = box;
    dc.DrawText(text, drawn, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (dc.GetTextExtent(text).cx <= box.right - box.left)
        return std::nullopt;
    return CutText{QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)), text};
}

} // namespace platform
