// The legend: a box at the right of the chart, vertically centred, with the word "Legend" and one line per
// group: its text and a swatch of its colour. Text drawn after it has a transparent background.
#include "app/charts/graph/CGraph.h"

#include "app/charts/graph/ChartStyle.h"

#include <algorithm>

using namespace platform;

int CGraph::DrawLegend(DrawContext* dc)
{
    // The lines stand a little more than their face apart, under the word "Legend" (on paper in faces that
    // may be larger than the scaled ones, as they keep 6 points).
    const int firstLine = std::max(Scaled(25), TextHeight(kLegendMeasureSize) + Scaled(9));
    const int linePitch = std::max(Scaled(18), TextHeight(m_legendFontSize) + Scaled(4));
    const int boxHeight = std::max(Scaled(m_maxDataSets * 18 + 26), firstLine + m_maxDataSets * linePitch + Scaled(1));
    int top = m_availHeight / 2 - boxHeight / 2;
    int bottom = top + boxHeight;
    int right = m_availWidth - Scaled(5);
    m_legendWidth = int(m_legendMaxLen * m_legendFontSize * 0.66 * m_factor) + 30;
    // Texts wider than their count of characters promises (wide faces, CJK) widen the box, and move the
    // swatches right of the widest text.
    const Font measured = dc->SelectObject(chartstyle::LabelFont(TextHeight(m_legendFontSize), 0, FW_NORMAL));
    int widestText = 0;
    for (int k = 0; k < m_maxDataSets; ++k)
        widestText = std::max(widestText, dc->GetTextExtent(m_legend.GetLegendText(k)).cx);
    dc->SelectObject(measured);
    const int textRoom = Scaled(5) + widestText + Scaled(4);
    m_legendWidth = std::max(m_legendWidth, textRoom + Scaled(12) + Scaled(5));  // a square swatch at least
    // On paper, where the word "Legend" may be in a face larger than the scaled one, the box holds it too.
    if (dc->IsPrinting()) {
        dc->SelectObject(chartstyle::LabelFont(TextHeight(kLegendMeasureSize)));
        m_legendWidth = std::max(m_legendWidth, dc->GetTextExtent(QStringLiteral("Legend")).cx + Scaled(8));
        dc->SelectObject(measured);
    }
    int left = right - m_legendWidth;
    left += m_drawRect->left;
    right += m_drawRect->left;
    top += m_drawRect->top;
    bottom += m_drawRect->top;
    dc->Rectangle(left, top, right, bottom);

    Font entry = dc->SelectObject(chartstyle::LabelFont(TextHeight(kLegendMeasureSize)));
    dc->SetTextAlign(TA_CENTER);
    dc->TextOut(left + m_legendWidth / 2, top + Scaled(3), QStringLiteral("Legend"));
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    dc->SelectObject(entry);
    dc->SetBkMode(TRANSPARENT);

    const int swatchLeft = std::max(left + Scaled(m_legendFontSize / 2 * m_legendMaxLen + 10), left + textRoom);
    for (int k = 0; k < m_maxDataSets; ++k) {
        entry = dc->SelectObject(chartstyle::LabelFont(TextHeight(m_legendFontSize), 0, FW_NORMAL));
        const int y = top + std::max(Scaled(k * 18 + 25), firstLine + k * linePitch);
        dc->TextOut(left + Scaled(5), y, m_legend.GetLegendText(k));
        const Brush previous = dc->SelectObject(Brush::Solid(GetColor(k)));
        dc->Rectangle(swatchLeft, y, right - Scaled(5), y + Scaled(12));
        dc->SelectObject(previous);
        dc->SelectObject(entry);
    }
    return left;
}
