/*
 * Draws the statistics summary's seven labels down one column. Each label is built from language
 * texts and written one row pitch below the one before, starting at `top`. The right/top alignment
 * set here stays selected on the context after the call.
 */
#include "app/data/drawing/SummaryLabels.h"

#include "platform/draw/DrawContext.h"

namespace VelkData {

void DrawSummaryLabels(platform::DrawContext* dc, const std::function<QString(const char*)>& languageText,
                       int labelX, int top, int rowPitch)
{
    // The pressure unit comes before the colon as " unit:", and the three mean-pressure labels
    // share it.
    const QString unit = QLatin1Char(' ') + languageText("UnKnowUnit") + QLatin1Char(':');
    const QString labels[] = {languageText("SerialNo") + QLatin1Char(':'),
                              languageText("MedDays") + QLatin1Char(':'),
                              languageText("AvgInit") + unit,
                              languageText("AvgMean") + unit,
                              languageText("AvgP95") + unit,
                              languageText("AvgAHI") + QLatin1Char(':'),
                              languageText("AvgCompl") + QLatin1Char(' ') + languageText("ShowCTime") +
                                  QLatin1Char(':')};
    // With right alignment `labelX` is where every label ends, so labels of different lengths line
    // up at their colons.
    dc->SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
    int row = top;
    for (const QString& label : labels) {
        dc->TextOut(labelX, row, label);
        row += rowPitch;
    }
}

}  // namespace VelkData
