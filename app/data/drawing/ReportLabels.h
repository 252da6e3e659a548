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
// Serial number, days of use, the three mean pressures with the pressure unit, AHI and compliance, all in one
// face: where the longest would start left of `leftLimit` (where the patient block's values have their room),
// the face in which it starts there, down to two thirds of the selected one.
void DrawSummaryLabels(platform::DrawContext* dc, const std::function<QString(const char*)>& languageText,
                       int labelX, int leftLimit, int top, int rowPitch);

// The left limit of the summary's labels beside a patient block whose values start at `patientValueX` and a
// summary whose values start at `summaryValueX`: the middle between the two value columns.
constexpr int SummaryLabelsLeft(int patientValueX, int summaryValueX)
{
    return (patientValueX + summaryValueX) / 2;
}

}  // namespace VelkData
