// Types 3 and 4: one dot per category at its first group and first value on a shared axis maximum, and one
// box-and-whisker figure per category (minimum, quartiles, median in red, maximum).
#include "app/charts/graph/CGraph.h"

#include "app/charts/graph/BoxStatistics.h"

using namespace platform;

void CGraph::DrawScatterGraph(DrawContext* dc)
{
    // A zero maximum would divide by zero below, so nothing is drawn.
    if (m_yMax == 0)
        return;
    // Both axes scale by m_yMax: the vertical from the plot's bottom to the last tick's row, the
    // horizontal from its left edge to the last tick's column. A bottom of 400, a last tick at 100
    // and a maximum of 50 give 6 pixels per unit.
    const double ys = double(m_plotBottom - m_lastTickY) / m_yMax;
    const double xs = double(m_lastTickX - m_plotLeft) / m_yMax;
    const Brush previous = dc->SelectObject(Brush::Solid(RGB(0, 0, 0)));
    for (const auto& series : m_series) {
        // A series without data gives 0 and 0 and stands at the plot's bottom-left corner.
        const int x = m_plotLeft + int(series->GetFirstGroup() * xs);
        const int y = m_plotBottom - int(series->GetFirstValue() * ys);
        dc->Ellipse(x - 3, y - 3, x + 3, y + 3);
    }
    dc->SelectObject(previous);
}

void CGraph::DrawBoxWhiskerGraph(DrawContext* dc)
{
    const int boxWidth = FigureWidth(int(SeriesSpacing() * 0.8));
    const double scale = ValueScale(m_plotHeight - 10);
    const auto row = [&](int value) { return m_plotBottom - int((value - m_yMin) * scale); };
    const Brush entryBrush = dc->SelectObject(Brush::Solid(RGB(0, 0, 0)));
    for (int i = 1; i <= GetSeriesCount(); ++i) {
        const CGraphSeries& series = *m_series[size_t(i - 1)];
        std::vector<int> values;
        // GetValue looks up by group, so this gathers the first value of groups 0 to n - 1, where
        // n is the number of data sets, with 0 for any of those groups that has none.
        for (int k = 0; k < series.GetDataCount(); ++k)
            values.push_back(series.GetValue(k));
        const auto figure = BoxStatistics::Of(values);
        if (!figure)
            continue;
        const int cx = SeriesCentre(i);
        const int left = cx - boxWidth / 2;
        const int right = left + boxWidth;
        // The caps reach 3 pixels inwards from the extremes, a stem 4 pixels wide joins them, and
        // the box spans the quartiles; all are drawn with the black brush selected on entry.
        dc->Rectangle(left, row(figure->maximum), right, row(figure->maximum) + 3);
        dc->Rectangle(left, row(figure->minimum), right, row(figure->minimum) - 3);
        dc->Rectangle(cx - 2, row(figure->maximum), cx + 2, row(figure->minimum) - 3);
        dc->Rectangle(left, row(figure->upperQuartile), right, row(figure->lowerQuartile));
        const Pen previous = dc->SelectObject(Pen::Create(PS_SOLID, 1, RGB(255, 0, 0)));
        dc->MoveTo(left, row(figure->median));
        dc->LineTo(right, row(figure->median));
        dc->SelectObject(previous);
    }
    dc->SelectObject(entryBrush);
}
