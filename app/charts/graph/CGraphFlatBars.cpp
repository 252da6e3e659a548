// Types 0 and 20: flat bars side by side per category, and flat stacked columns. Flat bars follow the
// quadrant: with negative first values they hang below a category axis in the middle, with negative first
// groups the categories split around a value axis in the middle.
#include "app/charts/graph/CGraph.h"

#include <algorithm>

using namespace platform;

// Places each category's groups side by side, together about 60% of the category spacing and
// centred on it. Example: spacing 100 and 3 groups give 20-pixel bars in a 60-pixel group, with
// bar k starting at centre - 30 + 20k (before FigureWidth).
void CGraph::DrawBarGraph(DrawContext* dc)
{
    const int s = SeriesSpacing();
    const int barWidth = FigureWidth(int(s * 0.6 / m_maxDataSets));
    const int groupWidth = m_maxDataSets * barWidth;
    const double scale = ValueScale(m_plotHeight - 10);
    const int count = GetSeriesCount();
    for (int i = 1; i <= count; ++i) {
        const CGraphSeries& series = *m_series[size_t(i - 1)];
        int centre = SeriesCentre(i);
        // A bar is clipped to the full plot height in quadrant 1 and to half the height elsewhere.
        int limit = m_quadrant == 1 ? m_plotHeight : m_plotHeight / 2;
        if (m_quadrant == 2 || m_quadrant == 4) {
            // On a split axis the middle category is drawn on the value axis at L, and in quadrant
            // 2 it gets the full height; every other category is shifted left by half the width.
            if (i == count / 2 + 1) {
                centre = m_plotLeft;
                if (m_quadrant == 2)
                    limit = m_plotHeight;
            } else {
                centre = SeriesCentre(i) - m_plotWidth / 2;
            }
        }
        for (int k = 0; k < m_maxDataSets; ++k) {
            const int v = series.GetValue(k);
            if (m_quadrant == 1 && v < 0)
                continue;
            // Heights are measured from m_yMin. Outside quadrant 1 a negative h is drawn as a bar
            // hanging below B.
            const int h = int((v - m_yMin) * scale);
            if (h == 0 || (m_quadrant == 1 && h < 0))
                continue;
            const int left = centre + k * barWidth - groupWidth / 2;
            const Brush previous = dc->SelectObject(Brush::Solid(GetColor(k)));
            if (h > 0)
                dc->Rectangle(left, m_plotBottom - std::min(h, limit), left + barWidth, m_plotBottom);
            else
                dc->Rectangle(left, m_plotBottom, left + barWidth, m_plotBottom + std::min(-h, limit));
            dc->SelectObject(previous);
        }
    }
}

// Piles the positive values of each category on top of one another, in group order, inside a bar
// 60% of the spacing wide. Negative and zero-height values add nothing to the pile, and each piece
// is capped at the plot height.
void CGraph::DrawStackedBarGraph(DrawContext* dc)
{
    const int barWidth = FigureWidth(int(SeriesSpacing() * 0.6));
    const double scale = ValueScale(m_plotHeight - 10);
    for (int i = 1; i <= GetSeriesCount(); ++i) {
        const CGraphSeries& series = *m_series[size_t(i - 1)];
        const int left = SeriesCentre(i) - barWidth / 2;
        int stackTop = m_plotBottom;
        for (int k = 0; k < m_maxDataSets; ++k) {
            const int v = series.GetValue(k);
            if (v < 0)
                continue;
            const int h = int((v - m_yMin) * scale);
            if (h <= 0)
                continue;
            const int bottom = stackTop;
            stackTop = bottom - std::min(h, m_plotHeight);
            const Brush previous = dc->SelectObject(Brush::Solid(GetColor(k)));
            dc->Rectangle(left, stackTop, left + barWidth, bottom);
            dc->SelectObject(previous);
        }
    }
}
