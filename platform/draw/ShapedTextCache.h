// Texts already shaped into glyph runs, bounded by a least-recently-used cap: charts draw the same dates and
// values at every paint, and shaping them again each time costs more than drawing their glyphs.
#pragma once

#include "platform/draw/GdiObjects.h"

#include <QCache>
#include <QGlyphRun>
#include <QHashFunctions>
#include <QList>
#include <QString>

class QFont;
class QPaintDevice;

namespace platform {

// A text shaped on one line: its glyph runs positioned from the start of the baseline, and the box the painter
// fills behind it on an opaque background.
struct ShapedText {
    QList<QGlyphRun> runs;
    double ascent = 0;
    double descent = 0;
    double width = 0;
};

class ShapedTextCache {
public:
    static constexpr qsizetype capacity = 4096;

    // A text shaped in the logical font, resolved for the device; nullptr for a text left to the painter: an
    // empty one, one with characters beyond simple Latin script, or one in an underlined or struck-out font.
    const ShapedText* shape(const Font& logical, const QFont& resolved, const QPaintDevice& device,
                                   Qt::LayoutDirection direction, const QString& text);

    qsizetype size() const { return m_runs.size(); }
    void clear() { m_runs.clear(); }

private:
    struct Key {
        Font font; // without its escapement and orientation, which do not change the shapes
        int dpi = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QString text;

        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.font.faceName, key.font.height, key.font.width, key.font.weight,
                              key.font.italic, key.dpi, int(key.direction));
        }
    };

    QCache<Key, ShapedText> m_runs{capacity};
};

} // namespace platform
