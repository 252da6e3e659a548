/*
 * Wraps the card data source so that each chart, waveform and daily report call is written down as
 * text with its numeric arguments, then forwarded unchanged, so the view draws exactly as it would
 * without the spy. Calls gather in order in one list that the class never clears, and Of picks out
 * the calls of one operation.
 */
#pragma once
// The card data source over a real card set, noting the arguments of every chart call the detail view makes
// before drawing as the source does.
#include "app/data/cardsource/CDataIOShell.h"
#include "tests/support/RecordingSourceHost.h"

#include <QRegularExpression>
#include <QStringList>

class SpyCardSource : public CDataIOShell
{
public:
    explicit SpyCardSource(ISourceHost& host) : CDataIOShell(host) {}

    // One entry per call, in call order, such as
    // "DrawLeakChart(x,y,cx,cy,bandTop,bandHeight,reserved,1)"; the draw context is not recorded.
    QStringList calls;

// Defines an override for each chart method sharing this signature; forPrint is written as 1 or 0
// before the call is passed to the base class.
#define QUILLON_SPY_CHART(Name)                                                                                  \
    bool Name(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight, int reserved, \
              bool forPrint) override                                                                            \
    {                                                                                                            \
        calls.append(QStringLiteral(#Name "(%1,%2,%3,%4,%5,%6,%7,%8)")                                           \
                         .arg(x).arg(y).arg(cx).arg(cy).arg(bandTop).arg(bandHeight).arg(reserved)               \
                         .arg(forPrint ? 1 : 0));                                                                \
        return CDataIOShell::Name(dc, x, y, cx, cy, bandTop, bandHeight, reserved, forPrint);                    \
    }
    QUILLON_SPY_CHART(DrawPressureChart)
    QUILLON_SPY_CHART(DrawLeakChart)
    QUILLON_SPY_CHART(DrawApneaChart)
    QUILLON_SPY_CHART(DrawSpO2Chart)
    QUILLON_SPY_CHART(DrawTidalVolumeChart)
    QUILLON_SPY_CHART(DrawRespRateChart)
    QUILLON_SPY_CHART(DrawPulseRateChart)
    QUILLON_SPY_CHART(DrawSnoreChart)
    QUILLON_SPY_CHART(DrawFlowChart)
#undef QUILLON_SPY_CHART

    bool DrawWaveform(int startMinute, platform::DrawContext* dc, int x, int y, int cx, int cy) override
    {
        calls.append(QStringLiteral("DrawWaveform(%1,%2,%3,%4,%5)").arg(startMinute).arg(x).arg(y).arg(cx).arg(cy));
        return CDataIOShell::DrawWaveform(startMinute, dc, x, y, cx, cy);
    }

    bool DrawDailyReport(platform::DrawContext* dc, int x, int y, int width, int height, int a1, int a2, int a3,
                         int a4, int a5, int a6, int textTop, int flag) override
    {
        // QString::arg fills the lowest-numbered marker first, so the chain fills %1 to %12 in
        // order.
        calls.append(QStringLiteral("DrawDailyReport(%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11,%12)")
                         .arg(x).arg(y).arg(width).arg(height).arg(a1).arg(a2).arg(a3).arg(a4).arg(a5).arg(a6)
                         .arg(textTop).arg(flag));
        return CDataIOShell::DrawDailyReport(dc, x, y, width, height, a1, a2, a3, a4, a5, a6, textTop, flag);
    }

    // The calls of one chart operation.
    QStringList Of(const QString& name) const { return calls.filter(QRegularExpression(QStringLiteral("^") + name + QStringLiteral("\\("))); }
};
