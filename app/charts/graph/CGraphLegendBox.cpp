// The legend: a box at the right of the chart, vertically centred, with the word "Legend" and one line per
// group: its text and a swatch of its colour. Where the plot needs the room, the legend is compact: in a smaller
// face, each text that does not fit what the plot can spare broken onto the two lines that make it narrowest
// (between words, else inside a lone word where its language lets it break), the box as wide as that needs.
// Text drawn after it has a transparent background.
#include "app/charts/graph/CGraph.h"

#include "app/charts/graph/ChartStyle.h"

#include <algorithm>

using namespace platform;

namespace {

// A text on one line where it is no wider than `roomAnyway` (what the legend's box leaves its texts anyway), else
// broken onto the two lines whose wider is the narrowest: between two words, or, for a single word, where its
// language lets it break, with a hyphen.
QStringList NarrowestLines(DrawContext* dc, const QString& text, const Hyphenation& patterns, int roomAnyway)
{
    if (dc->GetTextExtent(text).cx <= roomAnyway)
        return {text};
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    std::vector<QStringList> candidates;
    for (qsizetype first = 1; first < words.size(); ++first)
        candidates.push_back({words.mid(0, first).join(u' '), words.mid(first).join(u' ')});
    if (words.size() == 1)
        for (const qsizetype at : patterns.BreaksInsideWords(text))
            candidates.push_back({text.left(at) + u'-', text.mid(at)});
    QStringList best{text};
    int narrowest = dc->GetTextExtent(text).cx;
    for (const QStringList& lines : candidates) {
        const int wider = std::max(dc->GetTextExtent(lines[0]).cx, dc->GetTextExtent(lines[1]).cx);
        if (wider < narrowest) {
            narrowest = wider;
            best = lines;
        }
    }
    return best;
}

}  // namespace

struct CGraph::LegendLayout {
    QRect box;  // left, top, right and bottom as the box is drawn
    Font font;
    std::vector<QStringList> entries;  // the lines of each group's text
    std::vector<int> rows;             // the top of each group's row
    int swatchLeft = 0;
    int inset = 0;     // from the box's left side to its texts
    int titleTop = 0;  // from the box's top to the word "Legend"
};

CGraph::LegendLayout CGraph::LayOutLegend(DrawContext* dc) const
{
    LegendLayout layout;
    // On paper the faces may be larger than the scaled ones, as they keep 6 points: the rows stand a little more
    // than their face apart, under the word "Legend".
    const int normalHeight = TextHeight(m_legendFontSize);
    const int compactHeight = dc->IsPrinting() ? std::max(normalHeight * 4 / 5, m_leastTextHeight)
                                               : std::min(normalHeight, kSmallestScreenTextSize);
    // On paper every text keeps half a millimetre from the box's sides and from the swatches, whatever its
    // glyphs' bearings in the printer's face.
    const int clear = m_leastTextGap;
    layout.inset = std::max(Scaled(5), clear);
    layout.titleTop = std::max(Scaled(3), clear);
    const int gap = std::max(Scaled(4), clear);
    const int firstRow = std::max(Scaled(25), TextHeight(kLegendMeasureSize) + Scaled(9) + layout.titleTop - Scaled(3));
    const int rowPitch = std::max(Scaled(18), normalHeight + Scaled(4));
    const Font entry = dc->SelectObject(chartstyle::LabelFont(TextHeight(kLegendMeasureSize)));
    const int titleWidth = dc->GetTextExtent(QStringLiteral("Legend")).cx;
    // On paper, where the word "Legend" may be in a face larger than the scaled one, the box holds it too; on the
    // screen it stands two blank pixels inside the box's sides, in a face wider than its letters promise (Korean).
    const int titleBox = titleWidth + (dc->IsPrinting() ? std::max(Scaled(8), 2 * clear) : 10);
    const int swatchRoom = gap + Scaled(12) + Scaled(5);  // after a text: the gap, the swatch, the margin
    // A compact legend beside a flat plot may be as wide as leaves the plot three fifths of the chart: a word that
    // fits in that stays whole. Beside 3-D bars it gives their values all the room it can.
    const int right = m_availWidth - Scaled(5) + m_drawRect->left;
    const int widestKeepingThePlot = right - (m_plotLeft + 10 + m_availWidth * 3 / 5);
    const int compactBox = AxesOfType() == Axes::ThreeD ? titleBox : std::max(titleBox, widestKeepingThePlot);
    layout.font = chartstyle::LabelFont(m_legendCompact ? compactHeight : normalHeight, 0, FW_NORMAL);
    dc->SelectObject(layout.font);
    const int lineHeight = dc->GetTextMetrics().tmHeight;
    int widestText = 0;
    int rowsHeight = 0;
    for (int k = 0; k < m_maxDataSets; ++k) {
        const QString text = m_legend.GetLegendText(k);
        layout.entries.push_back(m_legendCompact
                                     ? NarrowestLines(dc, text, *m_hyphenation, compactBox - layout.inset - swatchRoom)
                                     : QStringList{text});
        for (const QString& line : layout.entries.back())
            widestText = std::max(widestText, dc->GetTextExtent(line).cx);
        layout.rows.push_back(m_legendCompact ? firstRow + rowsHeight : std::max(Scaled(k * 18 + 25), firstRow + k * rowPitch));
        rowsHeight += std::max(Scaled(18), int(layout.entries.back().size()) * lineHeight + Scaled(4));
    }
    dc->SelectObject(entry);

    const int below = std::max(0, clear - Scaled(4));  // more room under the last row on paper
    const int boxHeight = below + (m_legendCompact ? firstRow + Scaled(1) + rowsHeight
                                                   : std::max(Scaled(m_maxDataSets * 18 + 26),
                                                              firstRow + m_maxDataSets * rowPitch + Scaled(1)));
    const int top = m_availHeight / 2 - boxHeight / 2 + m_drawRect->top;
    // Texts wider than their count of characters promises (wide faces, CJK) widen the box, and move the
    // swatches right of the widest text.
    const int textRoom = layout.inset + widestText + gap;
    int width = layout.inset + widestText + swatchRoom;  // a square swatch at least
    if (!m_legendCompact)
        width = std::max(width, int(m_legendMaxLen * m_legendFontSize * 0.66 * m_factor) + 30);
    width = std::max(width, titleBox);
    layout.box = QRect(QPoint(right - width, top), QPoint(right, top + boxHeight));
    layout.swatchLeft = layout.box.left() + textRoom;
    if (!m_legendCompact)
        layout.swatchLeft = std::max(layout.swatchLeft, layout.box.left() + Scaled(m_legendFontSize / 2 * m_legendMaxLen + 10));
    for (int& row : layout.rows)
        row += top;
    return layout;
}

int CGraph::LegendLeft(DrawContext* dc)
{
    const LegendLayout layout = LayOutLegend(dc);
    m_legendWidth = layout.box.width() - 1;
    return layout.box.left();
}

void CGraph::DrawLegend(DrawContext* dc)
{
    const LegendLayout layout = LayOutLegend(dc);
    const QRect& box = layout.box;
    dc->Rectangle(box.left(), box.top(), box.right(), box.bottom());

    Font entry = dc->SelectObject(chartstyle::LabelFont(TextHeight(kLegendMeasureSize)));
    dc->SetTextAlign(TA_CENTER);
    dc->TextOut(box.left() + m_legendWidth / 2, box.top() + layout.titleTop, QStringLiteral("Legend"));
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    dc->SelectObject(entry);
    dc->SetBkMode(TRANSPARENT);

    for (int k = 0; k < m_maxDataSets; ++k) {
        entry = dc->SelectObject(layout.font);
        const int lineHeight = dc->GetTextMetrics().tmHeight;
        const int y = layout.rows[size_t(k)];
        for (qsizetype n = 0; n < layout.entries[size_t(k)].size(); ++n)
            dc->TextOut(box.left() + layout.inset, y + int(n) * lineHeight, layout.entries[size_t(k)][n]);
        const Brush previous = dc->SelectObject(Brush::Solid(GetColor(k)));
        dc->Rectangle(layout.swatchLeft, y, box.right() - Scaled(5), y + Scaled(12));
        dc->SelectObject(previous);
        dc->SelectObject(entry);
    }
}
