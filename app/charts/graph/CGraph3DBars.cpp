// Types 30 and 320: 3-D bars side by side per category, and 3-D stacked columns, each with a front, a darker
// side and a lighter top face, and optional value labels above them.
#include "app/charts/graph/CGraph.h"

#include "app/charts/graph/ChartStyle.h"

#include <algorithm>
#include <array>
#include <climits>

using namespace platform;

namespace {

// "%d.%d%%" of a value kept in units of 1/divisor, its fraction zero-padded to the number of decimals.
QString DecimalLabel(int raw, int divisor, int decimals)
{
    if (raw <= 0)
        return QStringLiteral("<0.1%");
    return QStringLiteral("%1.%2%").arg(raw / divisor).arg(raw % divisor, decimals, 10, QLatin1Char('0'));
}

} // namespace

int CGraph::ValueFontHeight(DrawContext* dc, int room) const
{
    const int height = Scaled(m_xTickFontSize);
    if (!m_showValues || room <= 0)
        return height;
    int widest = 0;
    const Font entry = dc->SelectObject(chartstyle::LabelFont(height, m_xTickEscapement));
    for (const auto& series : m_series)
        for (int k = 0; k < m_maxDataSets; ++k) {
            const int raw = series->GetValue(k);
            if (raw < 0)
                continue;
            int divisor = 1;
            for (int n = 0; n < m_valueDecimals; ++n)
                divisor *= 10;
            const QString text = m_valueDecimals == 0 ? QString::number(raw / divisor) : DecimalLabel(raw, divisor, m_valueDecimals);
            widest = std::max(widest, dc->GetTextExtent(text).cx);
        }
    dc->SelectObject(entry);
    if (widest <= room)
        return height;
    // On the screen a value keeps at least 8 points; where it then meets its neighbour's, it is left out.
    const int smallest = dc->IsPrinting() ? kSmallestValueSize : kSmallestScreenTextSize;
    return std::max(smallest, height * room / widest);
}

void CGraph::Draw3DBox(DrawContext* dc, int left, int top, int right, int bottom, COLORREF color)
{
    const int d = m_depth;
    const Pen previousPen = dc->SelectObject(Pen::Create(PS_SOLID, 1, color));
    const Brush previousBrush = dc->SelectObject(Brush::Solid(color));
    dc->Rectangle(left, top, right, bottom);
    const COLORREF side = chartstyle::SideColor(color);
    dc->SelectObject(Pen::Create(PS_SOLID, 1, side));
    dc->SelectObject(Brush::Solid(side));
    const std::array<POINT, 4> sideFace{{{right, top}, {right, bottom}, {right + d, bottom - d}, {right + d, top - d}}};
    dc->Polygon(sideFace);
    const COLORREF topColor = chartstyle::TopColor(color);
    dc->SelectObject(Pen::Create(PS_SOLID, 1, topColor));
    dc->SelectObject(Brush::Solid(topColor));
    const std::array<POINT, 4> topFace{{{left, top}, {right, top}, {right + d, top - d}, {left + d, top - d}}};
    dc->Polygon(topFace);
    dc->SelectObject(previousBrush);
    dc->SelectObject(previousPen);
}

void CGraph::Draw3DBarGraph(DrawContext* dc)
{
    const int s = SeriesSpacing();
    const int barWidth = FigureWidth(int(s * 0.8 / m_maxDataSets));
    const int groupWidth = m_maxDataSets * barWidth;
    const double scale = ValueScale(m_plotHeight);
    const int fontHeight = FractionalStep() ? Scaled(m_xTickFontSize) : ValueFontHeight(dc, (m_maxDataSets == 1 ? s : barWidth) - 2);
    // The values are written once every bar stands, so that no bar covers its neighbour's value.
    struct Value {
        int x;
        int top;
        QString text;
    };
    std::vector<Value> values;
    for (int i = 1; i <= GetSeriesCount(); ++i) {
        const CGraphSeries& series = *m_series[size_t(i - 1)];
        for (int k = 0; k < m_maxDataSets; ++k) {
            const int raw = series.GetValue(k);
            if (raw < 0)
                continue;
            int v = raw;
            int divisor = 1;
            for (int n = 0; n < m_valueDecimals; ++n) {
                v /= 10;
                divisor *= 10;
            }
            int h = int((v - m_yMin) * scale);
            if (h == 0 && raw > 0)
                h = 1;
            const int left = SeriesCentre(i) - groupWidth / 2 + k * barWidth;
            const int bottom = m_plotBottom;
            int top = bottom;
            if (h > 0) {
                top = bottom - std::min(h, m_plotHeight);
                Draw3DBox(dc, left, top, left + barWidth, bottom, GetColor(k));
            }
            if (m_showValues)
                values.push_back({left + barWidth / 2 + m_depth, top - m_depth - fontHeight,
                                  m_valueDecimals == 0 ? QString::number(v) : DecimalLabel(raw, divisor, m_valueDecimals)});
        }
    }
    if (values.empty())
        return;
    const Font entry = dc->SelectObject(chartstyle::LabelFont(fontHeight, m_xTickEscapement));
    dc->SetTextColor(RGB(0, 0, 255));
    dc->SetTextAlign(TA_CENTER);
    int lastValueX = INT_MIN;  // a value is written only clear of the last one
    for (const Value& value : values)
        if (CategoryLabelFits(dc, value.x, lastValueX, value.text)) {
            lastValueX = value.x;
            dc->TextOut(value.x, value.top, value.text);
        }
    dc->SelectObject(entry);
}

void CGraph::Draw3DStackedBarGraph(DrawContext* dc)
{
    const int barWidth = FigureWidth(int(SeriesSpacing() * 0.8));
    const double scale = ValueScale(m_plotHeight);
    // The values of neighbouring stacks can stand at one height: they keep a gap of a few pixels.
    const int fontHeight = FractionalStep() ? Scaled(m_xTickFontSize) : ValueFontHeight(dc, SeriesSpacing() - Scaled(6));
    std::vector<int> stackTops;  // each stack's top; its values are written once every stack stands
    for (int i = 1; i <= GetSeriesCount(); ++i) {
        const CGraphSeries& series = *m_series[size_t(i - 1)];
        const int left = SeriesCentre(i) - barWidth / 2;
        int stackTop = m_plotBottom;
        for (int k = 0; k < m_maxDataSets; ++k) {
            const int v = series.GetValue(k);
            if (v < 0)
                continue;
            int h = int((v - m_yMin) * scale);
            if (h == 0 && v > 0)
                h = 1;
            if (h <= 0)
                continue;
            const int bottom = stackTop;
            stackTop = bottom - std::min(h, m_plotHeight);
            Draw3DBox(dc, left, stackTop, left + barWidth, bottom, GetColor(k));
        }
        stackTops.push_back(stackTop);
    }
    if (!m_showValues)
        return;
    const Font entry = dc->SelectObject(chartstyle::LabelFont(fontHeight, m_xTickEscapement));
    dc->SetTextAlign(TA_CENTER);
    int lastValuesX = INT_MIN;  // the values of a stack are written only clear of the last stack's written
    int lastValuesHalf = 0;
    for (int i = 1; i <= GetSeriesCount(); ++i) {
        const CGraphSeries& series = *m_series[size_t(i - 1)];
        const int stackTop = stackTops[size_t(i - 1)];
        const int left = SeriesCentre(i) - barWidth / 2;
        const int x = left + barWidth / 2 + m_depth;
        int half = 0;
        for (int k = 0; k < m_maxDataSets; ++k)
            if (series.GetValue(k) >= 0)
                half = std::max(half, int(dc->GetTextExtent(QString::number(series.GetValue(k))).cx + 1) / 2);
        if (lastValuesX != INT_MIN && x - lastValuesX < lastValuesHalf + half + Scaled(2))
            continue;
        lastValuesX = x;
        lastValuesHalf = half;
        for (int k = 0; k < m_maxDataSets; ++k) {
            const int v = series.GetValue(k);
            if (v < 0)
                continue;
            dc->SetTextColor(GetColor(k));
            dc->TextOut(x, stackTop - m_depth - fontHeight * (k + 1), QString::number(v));
        }
    }
    dc->SelectObject(entry);
}
