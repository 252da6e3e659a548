#include "app/views/daily/CDailyChart.h"

#include "app/views/daily/DailyText.h"

void CDailyChart::SetRect(int left, int top, int right, int bottom)
{
    m_rect = {left - 10, top, right, bottom};
}

CGraph& CDailyChart::NewChart(Kind kind, int graphType)
{
    m_charts[kind] = std::make_unique<CGraph>(graphType);
    CGraph& chart = *m_charts[kind];
    chart.SetXTickAngle(0);
    chart.SetTitleFace(DailyText("SystemFont"));
    if (m_dc && m_dc->IsPrinting()) {
        chart.SetXTickFontSize(20);
        chart.SetYTickFontSize(20);
    }
    if (kind <= DayDistribution)
        chart.SetDepthRatio(0.1);
    else
        chart.SetXTickEscapement(250);  // dates drawn slanted
    return chart;
}

void CDailyChart::Finish(CGraph& chart)
{
    if (m_dc)
        chart.DrawGraph(m_dc, &m_rect, !m_dc->IsPrinting());
}
