#pragma once
// The label columns of the report pages that both data sources draw, right-aligned one row apart: the patient
// block's and the statistics summary's.
#include <QString>

#include <functional>

namespace platform {
class DrawContext;
}

namespace VelkData {

// `languageText` gives the text of a language key. Both leave the text alignment right and top.
// Name, sex, birthday, height, weight, phone, BMI, note and address, each with a colon.
void DrawPatientLabels(platform::DrawContext* dc, const std::function<QString(const char*)>& languageText,
                       int labelX, int top, int rowPitch);
// Serial number, days of use, the three mean pressures with the pressure unit, AHI and compliance.
void DrawSummaryLabels(platform::DrawContext* dc, const std::function<QString(const char*)>& languageText,
                       int labelX, int top, int rowPitch);

}  // namespace VelkData
