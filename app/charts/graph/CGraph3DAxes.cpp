// The box of the 3-D graph types (30, 31, 320): a back wall and a floor one depth behind the front axes,
// captions, major and minor value ticks with their floor lines, and the category separators and labels.
// The plot's width and height are left reduced by the depth for the renderers.
#include "app/charts/graph/CGraph.h"

#include "app/charts/graph/ChartStyle.h"

#include <climits>

using namespace platform;

namespace {

void Line3D(DrawContext* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

} // namespace

void CGraph::LayOut3DPlot()
{
    m_depth = int(m_plotHeight * m_depthRatio);
    m_plotWidth -= m_depth;
    m_plotHeight -= m_depth;
}

void CGraph::Draw3DAxes(DrawContext* dc)
{
    const int D = m_depth;
    const int L = m_plotLeft;
    const int B = m_plotBottom;
    const int W = m_plotWidth;
    const int H = m_plotHeight;
    const int foot = int(0.2 * D);

    // The back wall's edges, then the front box.
    Line3D(dc, L + D, B - D, L + D, B - D - H);
    Line3D(dc, L + D, B - D, L + D + W, B - D);
    Line3D(dc, L, B + foot, L, B - H);
    Line3D(dc, L - foot, B, L + W, B);
    Line3D(dc, L, B, L + D, B - D);
    Line3D(dc, L, B - H, L + D, B - H - D);
    Line3D(dc, L + W, B, L + W + D, B - D);
    dc->MoveTo(L + D, B - H - D);
    dc->LineTo(L + W + D, B - H - D);
    dc->LineTo(L + W + D, B - D);

    const Font entryFont = dc->GetCurrentFont();
    DrawCaptions(dc, true, entryFont);

    if (m_tickCount > 0) {
        const int s = H / m_tickCount;
        const Font tickFont = chartstyle::LabelFont(TextHeight(m_yTickFontSize));
        const int fontHalf = TextHeight(m_yTickFontSize) / 2;
        const auto floorLine = [&](int y, COLORREF color) {
            const Pen previous = dc->SelectObject(Pen::Create(PS_SOLID, 1, color));
            dc->MoveTo(L, y);
            dc->LineTo(L + D, y - D);
            if (m_gridLines)
                dc->LineTo(L + W + D, y - D);
            dc->SelectObject(previous);
        };
        if (!dc->IsPrinting())
            dc->SetTextAlign(TA_LEFT | TA_TOP);
        for (int i = 1; i <= m_tickCount; ++i) {
            const int y = B - i * s;
            Line3D(dc, L - foot, y, L, y);
            floorLine(y, RGB(128, 128, 128));
            const QString text = QString::number(i * m_yStep + m_yMin);
            dc->SelectObject(tickFont);
            dc->TextOut(L - Scaled(10) - int(text.size()) * fontHalf, y - Scaled(6), text);
            dc->SelectObject(entryFont);
            m_lastTickY = y;

            const int minor = B - (int(i * s * 0.5) + int(s * (i - 1) * 0.5));
            Line3D(dc, L - foot, minor, L, minor);
            floorLine(minor, RGB(225, 225, 225));
        }
    }

    const int count = GetSeriesCount();
    if (count == 0)
        return;
    const Font categoryFont = chartstyle::LabelFont(TextHeight(m_xTickFontSize), m_xTickEscapement);
    const int labelY = B + Scaled(8) + int(m_xTickEscapement / 25.0 * m_factor);
    // Only the categories whose labels keep clear of the last one written get a separator and a label.
    int lastLabelX = INT_MIN;
    for (int z = 1; z <= count; ++z) {
        const int x = SeriesCentre(z);
        const QString text = m_series[size_t(z - 1)]->GetLabel();
        if (TakeCategoryLabel(dc, x, text, categoryFont, entryFont, lastLabelX)) {
            const int separator = SeriesRightEdge(z);
            dc->MoveTo(separator, B + foot);
            dc->LineTo(separator, B);
            dc->LineTo(separator + D, B - D);
            if (m_xTickAngle != 0) {
                DrawSlantedLabel(dc, x, B, text, entryFont);
            } else {
                dc->SelectObject(categoryFont);
                dc->TextOut(x - int(text.size() * 8 * m_factor / 2), labelY, text);
                dc->SelectObject(entryFont);
            }
        }
        m_lastTickX = x;
    }
}
