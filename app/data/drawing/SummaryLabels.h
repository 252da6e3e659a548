#pragma once
// The label column of the statistics summary page that both data sources draw: serial number, days of use,
// the three mean pressures with the pressure unit, AHI and compliance, right-aligned one row apart.
#include <QString>

#include <functional>

namespace platform {
class DrawContext;
}

namespace VelkData {

// `languageText` gives the text of a language key. Leaves the text alignment right and top.
void DrawSummaryLabels(platform::DrawContext* dc, const std::function<QString(const char*)>& languageText,
                       int labelX, int top, int rowPitch);

}  // namespace VelkData
