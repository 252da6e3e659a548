#include "platform/draw/ShapedTextCache.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTextLayout>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

// Characters that shape one to one into glyphs of one font, with no marks, controls, invisible characters
// or scripts of their own.
bool simpleLatin(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0x250 && u != 0xAD);
}

} // namespace

const ShapedText* ShapedTextCache::shape(const Font& logical, const QFont& resolved, const QPaintDevice& device,
                                        Qt::LayoutDirection direction, const QString& text)
{
    if (text.isEmpty() || logical.underline || logical.strikeOut || !std::all_of(text.begin(), text.end(), simpleLatin))
        return nullptr;
    Key key{logical, device.logicalDpiY(), direction, text};
    key.font.escapement = 0;
    key.font.orientation = 0;
    if (const ShapedText* found = m_runs.object(key))
        return found->runs.isEmpty() ? nullptr : found;

    QTextLayout layout(text, resolved, &device);
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    auto shaped = std::make_unique<ShapedText>();
    if (layout.lineCount() == 1 && line.textLength() == text.size()) {
        const double baseline = line.y() + line.ascent();
        for (QGlyphRun run : line.glyphRuns()) {
            QList<QPointF> positions = run.positions();
            for (QPointF& position : positions)
                position.ry() -= baseline;
            run.setPositions(positions);
            shaped->runs.push_back(run);
        }
        const QFontMetricsF metrics(resolved, &device);
        shaped->ascent = metrics.ascent();
        shaped->descent = metrics.descent();
        // The line's advance is the text's, without shaping it a second time.
        shaped->width = line.horizontalAdvance();
    }
    // A text that does not lay out on one line is remembered without runs, to be left to the painter.
    const ShapedText* inserted = shaped.get();
    if (!m_runs.insert(key, shaped.release()))
        return nullptr;
    return inserted->runs.isEmpty() ? nullptr : inserted;
}

} // namespace platform
