/*
 * Draws the report's label columns right-aligned at labelX, one row per rowPitch from top, each
 * key looked up through languageText and ended by a colon. The patient column keeps the selected
 * face; the summary column first picks one face for all of its labels, then selects the entry face
 * again.
 */
#include "app/data/drawing/ReportLabels.h"

#include "platform/draw/DrawContext.h"
#include "platform/draw/TextFit.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace VelkData {

namespace {

void DrawLabelColumn(platform::DrawContext* dc, const QString* labels, size_t count, int labelX, int top,
                     int rowPitch)
{
    // The alignment stays right and top after return.
    dc->SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
    for (size_t i = 0; i < count; ++i)
        dc->TextOut(labelX, top + static_cast<int>(i) * rowPitch, labels[i]);
}

}  // namespace

void DrawPatientLabels(platform::DrawContext* dc, const std::function<QString(const char*)>& languageText,
                       int labelX, int top, int rowPitch)
{
    static const char* const kKeys[] = {"Name", "Sex", "Birthday", "Height", "Weight",
                                        "Phone", "BMI", "Note", "Address"};
    QString labels[std::size(kKeys)];
    for (size_t i = 0; i < std::size(kKeys); ++i)
        labels[i] = languageText(kKeys[i]) + QLatin1Char(':');
    DrawLabelColumn(dc, labels, std::size(labels), labelX, top, rowPitch);
}

void DrawSummaryLabels(platform::DrawContext* dc, const std::function<QString(const char*)>& languageText,
                       int labelX, int leftLimit, int top, int rowPitch)
{
    // The three average labels that follow share this unit suffix before their colon.
    const QString unit = QLatin1Char(' ') + languageText("UnKnowUnit") + QLatin1Char(':');
    const QString labels[] = {languageText("SerialNo") + QLatin1Char(':'),
                              languageText("MedDays") + QLatin1Char(':'),
                              languageText("AvgInit") + unit,
                              languageText("AvgMean") + unit,
                              languageText("AvgP95") + unit,
                              languageText("AvgAHI") + QLatin1Char(':'),
                              languageText("AvgCompl") + QLatin1Char(' ') + languageText("ShowCTime") +
                                  QLatin1Char(':')};
    // One face for the whole column: the largest, down to two thirds of the selected one, in which its
    // longest label fits.
    const platform::Font entry = dc->GetCurrentFont();
    // E.g. a face of height -18 gives smallest 12; if the widest label fits only at 14, every
    // label is drawn at -14, and a label that fits at no height down to 12 makes the column 12.
    const int smallest = std::max(1, std::abs(entry.height) * 2 / 3);
    int height = std::abs(entry.height);
    for (const QString& label : labels) {
        const platform::TextFit fit = platform::FitText(*dc, label, labelX - leftLimit, 1, smallest);
        height = std::min(height, fit.lines.isEmpty() ? smallest : fit.height);
    }
    platform::Font face = entry;
    // Keeps the sign of the entry face's height.
    face.height = entry.height < 0 ? -height : height;
    dc->SelectObject(face);
    DrawLabelColumn(dc, labels, std::size(labels), labelX, top, rowPitch);
    dc->SelectObject(entry);
}

}  // namespace VelkData
