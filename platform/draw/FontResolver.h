// Turns logical fonts into Qt fonts and their metrics, in logical units. A face the machine lacks is drawn
// with its installed stand-in of the same metrics (FaceSubstitutes), else with DejaVu Sans; a positive height is the cell height, so the Qt pixel size is scaled down to the em.
#pragma once

#include "platform/draw/GdiObjects.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

#include <memory>
#include <utility>
#include <vector>

namespace platform {

struct ResolvedFont {
    ResolvedFont(const QFont& qfont, const QFontMetricsF& fontMetrics, const TEXTMETRIC& gdiMetrics)
        : font(qfont), metrics(fontMetrics), textMetric(gdiMetrics)
    {
    }

    QFont font;
    QFontMetricsF metrics;
    TEXTMETRIC textMetric;

    // The advance width of a text, remembered: charts and pages measure the same labels again and again.
    double advance(const QString& text) const;

private:
    mutable QHash<QString, double> m_advances;
};

class FontResolver {
public:
    static constexpr const char* fallbackFace = "DejaVu Sans";

    // Shared, so that a font a context holds outlives the cache dropping it. For paper the face draws one glyph
    // for each character, joining none into a ligature: a printed text's glyphs carry its letters, so that a
    // reader of the file finds and copies the text as it reads (a joined "tt" would carry no text). It is
    // measured so too.
    std::shared_ptr<const ResolvedFont> resolve(const Font& font, bool paper = false);
    void clear()
    {
        m_cache.clear();
        m_probedCells.clear();
    }

private:
    int emPixelSize(const QFont& base, int height);
    double probedCell(const QFont& base);

    struct Key {
        Font font;
        bool paper;
    };
    std::vector<std::pair<Key, std::shared_ptr<const ResolvedFont>>> m_cache;
    std::vector<std::pair<QFont, double>> m_probedCells;
};

} // namespace platform
