// Type 1: one line per group across the categories with a round marker at each value. A negative value is
// a missing one: no marker, and the line runs on from the last marker. Lower groups are drawn first. With more
// categories than pixels the markers would merge into a bar: the line then runs through the values alone.
#include "app/charts/graph/CGraph.h"

using namespace platform;

void CGraph::DrawLineGraph(DrawContext* dc)
{
    const int plot = m_plotHeight - 10;
    const double scale = ValueScale(plot);
    const bool markers = !FractionalStep();
    for (int k = 0; k < m_maxDataSets; ++k) {
        const COLORREF color = GetColor(k);
        bool havePrevious = false;
        POINT previous;
        for (int i = 1; i <= GetSeriesCount(); ++i) {
            const int v = m_series[size_t(i - 1)]->GetValue(k);
            if (v < 0)
                continue;
            const int x = SeriesCentre(i);
            int h = int((v - m_yMin) * scale);
            // A value above the scale stands just above the top of the plot, not over the title.
            if (h > plot)
                h = int((m_yMax - m_yMin) * scale) + 5;
            const int y = m_plotBottom - h;
            const Brush previousBrush = dc->SelectObject(Brush::Solid(color));
            if (havePrevious) {
                const Pen previousPen = dc->SelectObject(Pen::Create(PS_SOLID, 1, color));
                if (markers) {
                    dc->MoveTo(previous.x + 2, previous.y - 1);
                    dc->LineTo(x - 3, y - 1);
                } else {
                    dc->MoveTo(previous.x, previous.y);
                    dc->LineTo(x, y);
                }
                dc->SelectObject(previousPen);
            }
            if (markers)
                dc->Ellipse(x - 3, y - 3, x + 3, y + 3);
            dc->SelectObject(previousBrush);
            previous = {x, y};
            havePrevious = true;
        }
    }
}
