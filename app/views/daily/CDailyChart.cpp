/*
 * Builds the daily view's charts. Each kind is made anew with shared settings and drawn into the
 * context and rectangle set last. Throwaway charts, one per kind, list the screen fonts to
 * preload.
 */
#include "app/views/daily/CDailyChart.h"

#include "app/globals/Globals.h"
#include "app/globals/LanguageHyphenation.h"
#include "app/views/daily/DailyText.h"
#include "platform/draw/FontPreload.h"

#include <algorithm>

void CDailyChart::SetRect(int left, int top, int right, int bottom)
{
    m_rect = {left - 10, top, right, bottom};
}

CGraph& CDailyChart::NewChart(Kind kind)
{
    m_charts[kind] = std::make_unique<CGraph>(kGraphTypes[kind]);
    CGraph& chart = *m_charts[kind];
    // Print tick sizes apply only when a context is set and it is printing; with no context yet,
    // the chart gets screen settings.
    Configure(chart, kind, m_dc && m_dc->IsPrinting());
    return chart;
}

void CDailyChart::Configure(CGraph& chart, Kind kind, bool printing)
{
    chart.SetXTickAngle(0);
    chart.SetTitleFace(DailyText("SystemFont"));
    chart.SetHyphenation(LanguageHyphenation(gLanguageId));
    if (printing) {
        chart.SetXTickFontSize(20);
        chart.SetYTickFontSize(20);
    }
    // Kinds up to DayDistribution, the three distributions, get a bar depth; the four trends take
    // the other branch.
    if (kind <= DayDistribution)
        chart.SetDepthRatio(0.1);
    else
        chart.SetXTickEscapement(250);  // dates drawn slanted
}

std::vector<platform::Font> CDailyChart::ScreenFonts()
{
    std::vector<platform::Font> fonts;
    for (int kind = 0; kind < KindCount; ++kind) {
        CGraph chart(kGraphTypes[kind]);
        Configure(chart, Kind(kind), false);
        for (const platform::Font& font : chart.ScreenFonts())
            if (std::find(fonts.begin(), fonts.end(), font) == fonts.end())
                fonts.push_back(font);
    }
    return fonts;
}

void CDailyChart::PreloadScreenFonts()
{
    platform::PreloadFonts(ScreenFonts(), QStringLiteral("0123456789-.,:/%() ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                         "abcdefghijklmnopqrstuvwxyz"));
}

void CDailyChart::Finish(CGraph& chart)
{
    // Without a context set, the built chart stays undrawn.
    if (m_dc)
        chart.DrawGraph(m_dc, &m_rect, !m_dc->IsPrinting());
}
