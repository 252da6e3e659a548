// Types 21 and 31: one line per group two pixels wide without markers, and one 3-D ribbon per group, group
// 0 farthest back, its faces lighter where it runs flat or falls and darker where it climbs steeply.
#include "app/charts/graph/CGraph.h"

#include "app/charts/graph/ChartStyle.h"

#include <array>

using namespace platform;

// For each group, walks the series from left to right and joins each drawn point to the previous
// drawn one, so a skipped value leaves a straight line across its place.
void CGraph::DrawPlainLineGraph(DrawContext* dc)
{
    const double scale = ValueScale(m_plotHeight);
    for (int k = 0; k < m_maxDataSets; ++k) {
        bool havePrevious = false;
        POINT previous;
        for (int j = 1; j <= GetSeriesCount(); ++j) {
            const int v = m_series[size_t(j - 1)]->GetValue(k);
            if (v < 0)
                continue;
            int h = int((v - m_yMin) * scale);
            // A value that maps to zero pixels above m_yMin is not drawn and does not break the
            // line.
            if (h == 0)
                continue;
            // A value above the scale stands just above the top of the plot.
            if (h > m_plotHeight)
                h = int((m_yMax - m_yMin) * scale) + 5;
            const POINT point{SeriesCentre(j), m_plotBottom - h};
            if (havePrevious) {
                const Pen pen = dc->SelectObject(Pen::Create(PS_SOLID, 2, GetColor(k)));
                dc->MoveTo(previous.x, previous.y);
                dc->LineTo(point.x, point.y);
                dc->SelectObject(pen);
            }
            previous = point;
            havePrevious = true;
        }
    }
}

void CGraph::Draw3DLineGraph(DrawContext* dc)
{
    const double scale = ValueScale(m_plotHeight);
    const int count = GetSeriesCount();
    // Each group takes an equal share of the depth: with m_depth 60 and 3 groups, dd is 20, group
    // 0 spans depth 60 to 40 and the last group 20 to 0.
    const int dd = m_depth / m_maxDataSets;
    const auto line = [dc](POINT from, POINT to) {
        dc->MoveTo(from.x, from.y);
        dc->LineTo(to.x, to.y);
    };
    for (int k = 0; k < m_maxDataSets; ++k) {
        const int back = dd * (m_maxDataSets - k);
        const int front = back - dd;
        // Depth moves a point up and right by the same amount, along a 45-degree line.
        const auto at = [](POINT p, int offset) { return POINT{p.x + offset, p.y - offset}; };
        const COLORREF color = GetColor(k);
        // Every ribbon starts at the plot's bottom-left corner; a skipped value leaves previous
        // unchanged, so the next point joins the last drawn one.
        POINT previous{m_plotLeft, m_plotBottom};
        for (int j = 1; j <= count; ++j) {
            const int v = m_series[size_t(j - 1)]->GetValue(k);
            if (v < m_yMin)
                continue;
            int h = int((v - m_yMin) * scale);
            if (h == 0)
                continue;
            if (h > m_plotHeight)
                h = int((m_yMax - m_yMin) * scale) + 5;
            const int x = FractionalStep() ? SeriesRightEdge(j) : (m_plotWidth / count + 1) * j + m_plotLeft;
            const POINT point{x, m_plotBottom - h};

            const Pen entryPen = dc->SelectObject(Pen::Create(PS_SOLID, 2, RGB(0, 0, 0)));
            const Brush entryBrush = dc->SelectObject(Brush::Solid(color));
            line(at(previous, back), at(point, back));
            line(at(previous, front), at(point, front));
            line(at(previous, back), at(previous, front));
            line(at(point, back), at(point, front));
            const int dx = point.x - previous.x;
            const int dy = previous.y - point.y;
            // dy is the rise on screen. A segment that rises exactly as far as it runs lies along
            // the depth direction, and its face is not filled. Flatter or falling segments take
            // the lighter top colour and steeper climbs a shade 55 darker: dx 40 with dy 10 is
            // light, dx 40 with dy 60 is dark.
            if (dx != dy) {
                dc->SelectObject(Pen::Create(PS_SOLID, 1, RGB(0, 0, 0)));
                dc->SelectObject(Brush::Solid(dy < dx ? chartstyle::TopColor(color) : chartstyle::Shade(color, -55)));
                const std::array<POINT, 4> face{{at(previous, back), at(previous, front), at(point, front), at(point, back)}};
                dc->Polygon(face);
            }
            dc->SelectObject(entryBrush);
            dc->SelectObject(entryPen);
            previous = point;
        }
    }
}
