#include "platform/draw/FontResolver.h"

#include "platform/draw/FaceSubstitutes.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr size_t cacheLimit = 64;
constexpr qsizetype advanceLimit = 4096;
constexpr int defaultCellHeight = 16;
constexpr int measuringPixelSize = 100;

QFont baseFont(const Font& font)
{
    const QString face = InstalledFaceFor(font.faceName.left(31));
    QFont result(!face.isEmpty() ? face : QString::fromLatin1(FontResolver::fallbackFace));
    // Weights below the thinnest named weight are what callers write for "normal".
    const int weight = font.weight < 100 ? FW_NORMAL : std::min(font.weight, 1000);
    result.setWeight(QFont::Weight(weight));
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikeOut);
    result.setKerning(false);
    return result;
}

TEXTMETRIC textMetricOf(const QFontMetricsF& metrics, int emSize)
{
    TEXTMETRIC tm;
    tm.tmAscent = int(std::lround(metrics.ascent()));
    tm.tmDescent = int(std::lround(metrics.descent()));
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - emSize);
    tm.tmAveCharWidth = int(std::lround(metrics.averageCharWidth()));
    tm.tmMaxCharWidth = int(std::lround(metrics.maxWidth()));
    return tm;
}

} // namespace

double ResolvedFont::advance(const QString& text) const
{
    const auto found = m_advances.constFind(text);
    if (found != m_advances.constEnd())
        return *found;
    if (m_advances.size() >= advanceLimit)
        m_advances.clear();
    const double width = metrics.horizontalAdvance(text);
    m_advances.insert(text, width);
    return width;
}

// The pixel size whose cell (ascent plus descent) is `height`; a negative height is the em itself.
int FontResolver::emPixelSize(const QFont& base, int height)
{
    if (height < 0)
        return -height;
    const int cell = height == 0 ? defaultCellHeight : height;
    const double cellAtProbe = probedCell(base);
    if (cellAtProbe <= 0)
        return cell;
    return std::max(1, int(std::lround(cell * measuringPixelSize / cellAtProbe)));
}

// The cell of the face at the measuring size. Every size of a face is scaled from this one measure, so it is
// taken once per face: each measure loads the face at that size.
double FontResolver::probedCell(const QFont& base)
{
    for (const auto& [face, cell] : m_probedCells)
        if (face == base)
            return cell;
    QFont probe = base;
    probe.setPixelSize(measuringPixelSize);
    const QFontMetricsF metrics(probe);
    const double cell = metrics.ascent() + metrics.descent();
    if (m_probedCells.size() >= cacheLimit)
        m_probedCells.clear();
    m_probedCells.emplace_back(base, cell);
    return cell;
}

std::shared_ptr<const ResolvedFont> FontResolver::resolve(const Font& font, bool paper)
{
    for (const auto& [key, resolved] : m_cache)
        if (key.paper == paper && key.font == font)
            return resolved;
    if (m_cache.size() >= cacheLimit)
        m_cache.clear();

    QFont qfont = baseFont(font);
    const int emSize = emPixelSize(qfont, font.height);
    qfont.setPixelSize(emSize);
    if (font.width > 0) {
        const QFontMetricsF natural(qfont);
        if (natural.averageCharWidth() > 0)
            qfont.setStretch(std::clamp(int(std::lround(100.0 * font.width / natural.averageCharWidth())), 1, 4000));
    }
    // Scripts that cannot be written without shaping are shaped still.
    if (paper)
        qfont.setStyleStrategy(QFont::PreferNoShaping);
    const QFontMetricsF metrics(qfont);
    auto resolved = std::make_shared<const ResolvedFont>(qfont, metrics, textMetricOf(metrics, emSize));
    m_cache.emplace_back(Key{font, paper}, resolved);
    return resolved;
}

} // namespace platform
