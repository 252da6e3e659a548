#include "app/charts/graph/CGraph.h"

#include "app/charts/graph/ChartStyle.h"
#include "platform/draw/PaperFace.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace platform;

CGraph::CGraph(int graphType) : m_graphType(graphType)
{
    SetGridLines(0);
}

CGraph::~CGraph() = default;

CGraphSeries* CGraph::AddSeries(std::unique_ptr<CGraphSeries> series)
{
    m_maxDataSets = std::max(m_maxDataSets, series->GetDataCount());
    m_series.push_back(std::move(series));
    return m_series.back().get();
}

CGraphSeries* CGraph::GetSeries(int index) const
{
    return index >= 0 && index < GetSeriesCount() ? m_series[size_t(index)].get() : nullptr;
}

void CGraph::AddColor(int group, COLORREF color)
{
    m_colors.emplace_back(group, color);
}

COLORREF CGraph::GetColor(int index) const
{
    return index >= 0 && index < int(m_colors.size()) ? m_colors[size_t(index)].GetColor() : 0;
}

void CGraph::SetLegend(int group, const QString& text)
{
    if (m_graphType == 3)
        return;
    m_legend.AddLegend(group, text);
    m_showLegend = 1;
    m_legendMaxLen = std::max(m_legendMaxLen, int(text.size()));
}

void CGraph::SetXAxisLabel(const QString& label)
{
    m_xAxisLabel = label;
    m_xAxisLabelLen = int(label.size());
}

void CGraph::SetYAxisScale(int min, int max, int step)
{
    m_yMin = min;
    m_yMax = max;
    m_yStep = step;
    m_tickCount = 0;
    if (!HasScale())
        return;
    m_tickCount = (max - min) / step;
    if (step * m_tickCount < max - min)
        ++m_tickCount;
}

double CGraph::Factor(const DrawContext* dc) const
{
    return dc->IsPrinting() ? m_scale * 0.7 : 1.0;
}

bool CGraph::HasData() const
{
    return !m_series.empty() && m_maxDataSets > 0 && m_plotWidth > 0 && m_plotHeight > 0;
}

CGraph::Axes CGraph::AxesOfType() const
{
    switch (m_graphType) {
    case 0: case 1: case 3: case 4: case 20: case 21: return Axes::Flat;
    case 30: case 31: case 320: return Axes::ThreeD;
    default: return Axes::None;
    }
}

QRect CGraph::PlotFrame() const
{
    const int depth = AxesOfType() == Axes::ThreeD ? m_depth : 0;
    return QRect(QPoint(m_plotLeft, m_plotBottom - m_plotHeight - depth),
                 QPoint(m_plotLeft + m_plotWidth + depth, m_plotBottom));
}

int CGraph::SeriesCentre(int i) const
{
    if (FractionalStep())
        return m_plotLeft + int((i - 0.5) * m_plotWidth / GetSeriesCount());
    const int s = SeriesSpacing();
    return m_plotLeft + i * s - s / 2;
}

int CGraph::SeriesRightEdge(int i) const
{
    if (FractionalStep())
        return m_plotLeft + int(double(i) * m_plotWidth / GetSeriesCount());
    return m_plotLeft + i * SeriesSpacing();
}

bool CGraph::CategoryLabelFits(DrawContext* dc, int x, int lastX, const QString& text) const
{
    if (text.isEmpty())
        return !FractionalStep();
    // Slanted labels stand side by side as parallel lines: they need their height over the sine of the slant.
    const double slant = (m_xTickAngle != 0 ? m_xTickAngle * 10 : m_xTickEscapement) * 3.14159265358979 / 1800.0;
    const double sine = std::abs(std::sin(slant));
    // That tells a slanted label too close to the last one before its text is measured.
    if (lastX != INT_MIN && sine > 0.2 && x - lastX < dc->GetTextMetrics().tmHeight / sine)
        return false;
    const SIZE extent = dc->GetTextExtent(text);
    // A label slanted up to its right end at x reaches left under the value axis: not into the caption where
    // that reaches down there.
    if (m_captionBelowPlot && m_xTickAngle == 0 && sine > 0.2 && x - extent.cx * std::cos(slant) < m_plotLeft - Scaled(20))
        return false;
    if (lastX == INT_MIN)
        return true;
    // On paper labels on one line keep half a millimetre between them, so that neighbouring numbers do not read
    // as one.
    const double apart = sine > 0.2 ? extent.cy / sine : extent.cx + m_leastTextGap;
    // On a whole-pixel step only a label that would come nearer the last one written than a pixel is left out.
    if (!FractionalStep())
        return x - lastX > apart;
    return x - lastX >= (sine > 0.2 ? apart : extent.cx + extent.cy / 2.0);
}

bool CGraph::TakeCategoryLabel(DrawContext* dc, int x, const QString& text, const Font& categoryFont,
                               const Font& entryFont, int& lastLabelX) const
{
    dc->SelectObject(m_xTickAngle != 0 ? chartstyle::LabelFont(TextHeight(m_xTickFontSize), m_xTickAngle * 10)
                                       : categoryFont);
    const bool fits = CategoryLabelFits(dc, x, lastLabelX, text);
    dc->SelectObject(entryFont);
    if (fits && !text.isEmpty())
        lastLabelX = x;
    return fits;
}

std::vector<Font> CGraph::ScreenFonts() const
{
    std::vector<Font> fonts{chartstyle::TitleFont(kScreenTitleSize, m_titleFace),
                            chartstyle::LabelFont(m_xTickFontSize, m_xTickEscapement),
                            chartstyle::LabelFont(m_yTickFontSize),
                            chartstyle::LabelFont(kScreenCaptionSize),
                            chartstyle::LabelFont(m_legendFontSize, 0, FW_NORMAL),
                            chartstyle::LabelFont(std::min(m_legendFontSize, kSmallestScreenTextSize), 0, FW_NORMAL),
                            chartstyle::LabelFont(kLegendMeasureSize)};
    // The upward value caption shrinks a unit at a time until it fits.
    for (int size = kSmallestScreenTextSize; size <= kScreenCaptionSize; ++size)
        fonts.push_back(chartstyle::LabelFont(size, 900));
    // The values over 3-D bars shrink to the room between neighbours, and stand upright where they meet.
    if (m_graphType == 30 || m_graphType == 320)
        for (int size = kSmallestScreenTextSize; size <= m_xTickFontSize; ++size)
            for (const Font& font : {chartstyle::LabelFont(size, m_xTickEscapement), chartstyle::LabelFont(size, 900)})
                if (std::find(fonts.begin(), fonts.end(), font) == fonts.end())
                    fonts.push_back(font);
    return fonts;
}

void CGraph::DrawGraph(DrawContext* dc, const RECT* rect, bool mapToRect)
{
    const int saved = dc->SaveDC();
    const bool printing = dc->IsPrinting();
    RECT r;
    if (rect) {
        r = *rect;
        if (printing && mapToRect) {
            const int width = r.right - r.left;
            const int height = r.bottom - r.top;
            dc->SetMapMode(MM_ANISOTROPIC);
            dc->SetWindowExt(width, height);
            dc->SetViewportExt(width, height);
            dc->SetViewportOrg(r.left, r.top);
            r = {0, 0, width, height};
        } else if (printing) {
            r.top += 20;
        }
    } else {
        r = {0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)};
    }
    m_drawRect = &r;
    m_factor = Factor(dc);
    m_leastTextHeight = LeastPaperCellHeight(*dc, chartstyle::LabelFont(0));
    m_leastTextGap = LeastPaperGap(*dc);

    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    if (printing && mapToRect) {
        m_availHeight = height - int(m_scale * 20);
        m_availWidth = width - int(m_scale * 5);
    } else {
        m_availHeight = height - 20;
        m_availWidth = width - (printing ? 10 : 5);
    }

    // The title shrinks until it fits the width; it stops at size 0, the font mapper's default height.
    int size = printing ? 30 : kScreenTitleSize;
    while (size > 0 && int(m_graphTitle.size() * (size / 2) * m_factor) > m_availWidth)
        size -= 2;
    const Font title = chartstyle::TitleFont(TextHeight(size), m_titleFace);
    m_titleFontHeight = title.height;
    const Font entry = dc->SelectObject(title);
    DrawFrame(dc, &r, m_graphTitle);
    dc->SelectObject(entry);

    // The scale reaches higher for this drawing only.
    const int scaleMax = m_yMax;
    const int scaleStep = m_yStep;
    m_legendCompact = false;
    LayOutChart(dc);
    // A plot that a wide legend leaves less than three fifths of the chart's width, and values over 3-D bars too
    // crowded to stand lying clear of each other, get the room of a compact legend. The room the first slanted
    // labels take inside the frame is no room the legend took.
    if (m_showLegend && ((m_plotWidth + m_slantedLabelRoom) * 5 < m_availWidth * 3 || BarValuesCrowded(dc))) {
        m_legendCompact = true;
        LayOutChart(dc);
    }
    if (AxesOfType() == Axes::ThreeD)
        RaiseScaleForValues(dc);
    if (m_showLegend)
        DrawLegend(dc);

    switch (AxesOfType()) {
    case Axes::Flat: DrawFlatAxes(dc); break;
    case Axes::ThreeD: Draw3DAxes(dc); break;
    case Axes::None: break;
    }
    DrawByType(dc);

    SetYAxisScale(m_yMin, scaleMax, scaleStep);
    m_drawRect = nullptr;
    dc->RestoreDC(saved);
}

void CGraph::LayOutChart(DrawContext* dc)
{
    LayOutPlot(dc);
    if (m_showLegend)
        m_plotWidth = LegendLeft(dc) - 10 - m_plotLeft;
    m_quadrant = 1;
    if (m_graphType == 0)
        FindQuadrant();
    // On a whole-pixel step the plot and its category axis end at the last category's edge, not the step's
    // remainder past it.
    if (AxesOfType() == Axes::Flat && m_graphType != 3 && m_quadrant == 1 && GetSeriesCount() > 0 && !FractionalStep())
        m_plotWidth = GetSeriesCount() * SeriesSpacing();
    PlanUprightCaption(dc);
    KeepSlantedLabelsInFrame(dc);
    if (AxesOfType() == Axes::ThreeD)
        LayOut3DPlot();
}

void CGraph::LayOutPlot(DrawContext* dc)
{
    const RECT& r = *m_drawRect;
    if (m_graphType == 2 || m_graphType == 32) {
        const double k = std::min(m_factor, 1.0);
        m_plotWidth = m_availWidth - int(10 * k);
        m_plotHeight = m_availHeight - int(50 * k);
        m_plotLeft = r.left + int(5 * k);
        m_plotBottom = r.top + m_availHeight - int(5 * k);
        return;
    }
    if (m_graphType == 3) {
        // The scatter chart leaves room for the upward value caption, measured in its own font.
        int size = 10;
        const QString& caption = m_availWidth > m_availHeight ? m_yAxisLabel : m_xAxisLabel;
        const int room = m_availWidth > m_availHeight ? m_availHeight : m_availWidth;
        while (size > 0 && caption.size() * (size / 2) > room)
            size -= 2;
        const Font entry = dc->SelectObject(chartstyle::LabelFont(TextHeight(size), 900));
        const TEXTMETRIC metrics = dc->GetTextMetrics();
        dc->SelectObject(entry);
        const int captionHeight = m_yAxisLabel.isEmpty() ? 0 : metrics.tmHeight + 10;
        m_plotLeft = m_xAxisLabelLen * metrics.tmAveCharWidth + captionHeight + 5;
        m_plotBottom = m_availHeight - metrics.tmHeight - 15;
        m_plotHeight = m_plotBottom - 40;
        m_plotWidth = m_availWidth - m_plotLeft - 5;
        m_plotLeft += r.left;
        m_plotBottom += r.top;
        return;
    }
    const QString maxText = QString::number(m_yMax);
    m_plotLeft = int((maxText.size() * (m_yTickFontSize / 2) + 50) * m_factor);
    if (m_xTickAngle == 0)
        m_plotBottom = int(m_availHeight - 5 * m_factor - 45 * m_factor);
    else
        m_plotBottom = int(m_availHeight - 5 * m_factor - (TextHeight(m_xTickFontSize) / 2) * m_xAxisLabelLen - 10 * m_factor);
    m_plotHeight = m_plotBottom - Scaled(40);
    m_plotWidth = m_availWidth - Scaled(5) - m_plotLeft;
    m_plotLeft += r.left;
    m_plotBottom += r.top;
    // On paper slanted category labels fill the room under the plot: it ends as far higher as they drop clear of
    // its tick row.
    if (dc->IsPrinting())
        m_plotBottom += m_xTickEscapement != 0 ? 10 - SlantedLabelDrop(dc) : 10;
}

void CGraph::FindQuadrant()
{
    int lowestGroup = 0;
    int lowestValue = 0;
    for (const auto& series : m_series) {
        lowestGroup = std::min(lowestGroup, series->GetFirstGroup());
        lowestValue = std::min(lowestValue, series->GetFirstValue());
    }
    if (lowestGroup < 0 && lowestValue < 0)
        m_quadrant = 4;
    else if (lowestGroup < 0)
        m_quadrant = 2;
    else if (lowestValue < 0)
        m_quadrant = 3;
    if (m_quadrant == 2 || m_quadrant == 4)
        m_plotLeft += m_plotWidth / 2;
    if (m_quadrant == 3 || m_quadrant == 4)
        m_plotBottom -= m_plotHeight / 2;
}

void CGraph::DrawByType(DrawContext* dc)
{
    const bool pie = m_graphType == 2 || m_graphType == 32;
    const bool drawable = HasData() && (pie || HasScale());
    switch (m_graphType) {
    case 0: if (drawable) DrawBarGraph(dc); break;
    case 1: if (drawable) DrawLineGraph(dc); break;
    case 2: if (drawable) DrawPieGraph(dc); break;
    case 3: if (drawable) DrawScatterGraph(dc); break;
    case 4: if (drawable) DrawBoxWhiskerGraph(dc); break;
    case 20: if (drawable) DrawStackedBarGraph(dc); break;
    case 21: if (drawable) DrawPlainLineGraph(dc); break;
    case 30: if (drawable) Draw3DBarGraph(dc); break;
    case 31: if (drawable) Draw3DLineGraph(dc); break;
    case 32: if (drawable) Draw3DPieGraph(dc); break;
    case 320: if (drawable) Draw3DBarGraph(dc); break;
    default: DrawNotice(dc); break;
    }
}

// An unknown graph type says so inside the plot rather than in a message box, which would open during painting.
void CGraph::DrawNotice(DrawContext* dc)
{
    const Font entry = dc->SelectObject(chartstyle::LabelFont(TextHeight(m_xTickFontSize)));
    const COLORREF color = dc->SetTextColor(RGB(0, 0, 0));
    dc->TextOut(m_plotLeft + Scaled(10), m_plotBottom - m_plotHeight / 2, QStringLiteral("No graph type to display"));
    dc->SetTextColor(color);
    dc->SelectObject(entry);
}
