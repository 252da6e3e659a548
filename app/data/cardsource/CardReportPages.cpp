// The text blocks of the printed report pages: the patient block, the one-day report that heads the printed
// detail page and the statistics summary that heads the daily view's printed pages; and the date and serial
// number texts they show.
#include <algorithm>

#include "app/data/cardsource/CardReportPages.h"

#include "app/data/cardsource/CardDayDate.h"
#include "app/data/drawing/ReportLabels.h"
#include "app/data/cardsource/CardDayList.h"
#include "app/data/cardsource/CardDayValues.h"
#include "app/data/cardsource/CardDaySettingsTexts.h"
#include "app/data/cardsource/CardDetailCharts.h"
#include "app/data/cardsource/CardIdentity.h"
#include "app/data/model/TherapySettings.h"
#include "app/data/sourcehost/ISourceHost.h"
#include "app/data/model/CardDayRecord.h"
#include "app/data/model/CardValueText.h"
#include "app/data/model/TherapyDays.h"
#include "app/data/model/WholeCharacters.h"
#include "app/data/cardfiles/UsrFileLayout.h"
#include "platform/draw/DrawContext.h"
#include "platform/text/TextConversion.h"

using namespace VelkData;
using DayRecord = OpenCardSet::DayRecord;
using platform::DrawContext;

namespace {

// Vertical step between text rows in the patient block, the one-day report and the summary. The
// summary's fixed offsets (y - 320, -296, -272, ..., -176) step by this same 24.
constexpr int kRowPitch = 24;
constexpr int kReportFontHeight = 26;
// The face name taken from the language text "SystemFont" is cut to this many whole characters by
// LeftWhole.
constexpr int kFaceNameLength = 31;
// Note and address are cut to this many whole characters so that each stays on its one row.
constexpr int kShownNoteLength = 40;

}  // namespace

CardReportPages::CardReportPages(const OpenCardSet& set, ISourceHost& host, Parts parts)
    : m_set(set), m_host(host), m_identity(parts.identity), m_dayList(parts.dayList), m_values(parts.values),
      m_daySettings(parts.daySettings), m_charts(parts.charts), m_settings(parts.settings)
{
}

// The BMI is computed from the file's raw height and weight. For example, height 175 and weight 70
// give 70000000 / 30625 = 2285 hundredths, and (2285 + 9) / 10 = 229 tenths. A value of "-" stands
// for a missing input or an implausible result.
QString CardReportPages::PatientBmiText()
{
    const int64_t height = m_set.Files().GetPatientHeight();
    const int64_t weight = m_set.Files().GetPatientWeight();
    if (height <= 0 || weight <= 0)
        return QStringLiteral("-");
    // Hundredths of kg/m²; in 64 bits, so no height or weight that the file can hold overflows it.
    const int64_t hundredths = weight * 1000000 / (height * height);
    // The accepted range is 5.00 to 150.00; anything outside it is treated as no result rather
    // than shown.
    if (hundredths < 500 || hundredths > 15000)
        return QStringLiteral("-");
    // Adding 9 before dividing rounds any remaining hundredths up to the next tenth.
    return TenthsText(static_cast<uint64_t>((hundredths + 9) / 10));
}

// Labels go at x + 70 and values at x + 88, one value per row from y down, paired by position with
// the label rows. With an empty patient name only the labels are drawn.
void CardReportPages::DrawPatientInfo(DrawContext* dc, int x, int y)
{
    dc->SetTextColor(platform::RGB(0, 0, 0));
    VelkData::DrawPatientLabels(dc, [this](const char* key) { return m_host.LanguageText(key); }, x + 70, y,
                                kRowPitch);
    dc->SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    const QString name = m_identity.GetPatientName();
    if (name.isEmpty())
        return;
    const QString values[] = {name,
                              m_identity.GetPatientSex(),
                              m_identity.GetPatientBirthday(),
                              m_identity.GetPatientHeight(),
                              m_identity.GetPatientWeight(),
                              m_identity.GetPatientPhone(),
                              PatientBmiText(),
                              LeftWhole(m_identity.GetPatientNote(), kShownNoteLength),
                              LeftWhole(m_identity.GetPatientAddress(), kShownNoteLength)};
    int row = y;
    for (const QString& value : values) {
        dc->TextOut(x + 88, row, value);
        row += kRowPitch;
    }
}

// The report font is 26 units high, any weight, with the face named by the language text
// "SystemFont".
void CardReportPages::SelectReportFont(DrawContext* dc)
{
    platform::Font font;
    font.height = kReportFontHeight;
    font.weight = platform::FW_DONTCARE;
    font.faceName = LeftWhole(m_host.LanguageText("SystemFont"), kFaceNameLength);
    dc->SelectObject(font);
}

QString CardReportPages::FormatDate(int year, int month, int day)
{
    return DateText(quillon::DateTime(year, month, day));
}

// With the weekday the text starts 79 left of x, without it 85 left, so the longer text starts
// further left. Nothing is drawn when the list has no current day.
void CardReportPages::DrawDayDate(DrawContext* dc, int x, int y, bool withWeekday)
{
    const auto day = m_dayList.CurrentDay();
    if (!day)
        return;
    dc->TextOut(withWeekday ? x - 79 : x - 85, y, FormatDayDate(*day, withWeekday, m_host));
}

// A serial of at least four characters that starts with "08" has its first four characters
// reversed. For example, "08AB1234" is shown as "BA801234". Shorter serials and serials with other
// starts are shown unchanged.
QString CardReportPages::FormatSerialNo(const std::string& serial)
{
    std::string shown = serial;
    if (shown.size() >= 4 && shown.compare(0, 2, "08") == 0)
        std::reverse(shown.begin(), shown.begin() + 4);
    return platform::fromLegacy(shown);
}

// Returns false when the set is closed or there is no current day. A nonzero flag first draws the
// patient block in the report font. Only flag 1 goes on to the right-hand report rows. Rows 0 to 4
// are always drawn; rows 5 and 6 and the settings lines are drawn only for wide device types.
bool CardReportPages::DrawDailyReport(DrawContext* dc, int x, int, int width, int, int, int, int, int, int,
                                   int, int textTop, int reportFlag)
{
    if (!m_set.IsOpen())
        return false;
    // Only the low byte of the flag counts, so a reportFlag of 257 acts as 1 and 256 as 0.
    const uint8_t flag = static_cast<uint8_t>(reportFlag);
    if (flag != 0) {
        SelectReportFont(dc);
        DrawPatientInfo(dc, x, textTop);
    }
    // The plot band is stored before the current-day check, so the charts get it even when no day
    // is current.
    m_charts.StorePlotBand(x, width);
    const auto day = m_dayList.CurrentDay();
    if (!day)
        return false;
    if (flag != 1)
        return true;

    // Labels end 153 left of the right edge and values start 130 left of it, which leaves a
    // 23-unit gap.
    const int labelX = x + width - 153;
    const int valueX = x + width - 130;
    // Alignment is set back to left after each label, so the value TextOut calls that follow start
    // at valueX.
    const auto label = [&](int row, const QString& text) {
        dc->SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
        dc->TextOut(labelX, textTop + row * kRowPitch, text);
        dc->SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    };
    // The unit label " <unit>:" follows every pressure caption.
    const QString unitLabel = QLatin1Char(' ') + m_host.LanguageText("UnKnowUnit") + QLatin1Char(':');

    label(0, m_host.LanguageText("SerialNo") + QLatin1Char(':'));
    if (!m_identity.GetSerialNo().isEmpty())
        dc->TextOut(valueX, textTop, FormatSerialNo(platform::toLegacy(m_identity.GetSerialNo())));
    label(1, m_host.LanguageText("Date") + QLatin1Char(':'));
    // DrawDayDate moves this x 85 further left, so the date starts at x + width - 130, which is
    // valueX.
    DrawDayDate(dc, x + width - 45, textTop + kRowPitch, false);
    label(2, m_host.LanguageText("ShowCommp") + QLatin1Char(' ') + m_host.LanguageText("ShowCTime") + QLatin1Char(':'));
    dc->TextOut(valueX, textTop + 2 * kRowPitch, m_values.FormatDayUsage(*day));
    label(3, m_host.LanguageText("ShowInit") + unitLabel);
    dc->TextOut(valueX, textTop + 3 * kRowPitch, m_values.FormatDayInitPressure(*day));
    label(4, m_host.LanguageText("ShowMean") + unitLabel);
    dc->TextOut(valueX, textTop + 4 * kRowPitch, m_values.FormatDayMeanPressure(*day));
    if (!m_identity.IsWideDeviceType())
        return true;
    label(5, m_host.LanguageText("ShowP95") + unitLabel);
    dc->TextOut(valueX, textTop + 5 * kRowPitch, m_values.FormatDayP95Pressure(*day));
    label(6, m_host.LanguageText("AHI") + QLatin1Char(':'));
    dc->TextOut(valueX, textTop + 6 * kRowPitch, m_values.FormatDayAHI(*day));
    // The settings lines continue the rows directly below AHI, starting at row 7.
    DrawDailySettingsLines(dc, labelX, valueX, textTop + 7 * kRowPitch);
    return true;
}

// Only the families Kv1CPAP, Kv1Auto, Kv1BPAP and Kv2 get settings lines. Fixed CPAP shows the
// treat pressure from the therapy settings. Every other case shows the day's mode and pressures,
// and draws nothing when the day's mode text is empty.
void CardReportPages::DrawDailySettingsLines(DrawContext* dc, int labelX, int valueX, int top)
{
    const QString family = m_identity.GetModelFamilyText();
    const bool firstGeneration = family == QLatin1String("Kv1CPAP") || family == QLatin1String("Kv1Auto") ||
                                 family == QLatin1String("Kv1BPAP");
    const bool secondGeneration = family == QLatin1String("Kv2");
    if (!firstGeneration && !secondGeneration)
        return;
    int subtype = 0;
    if (secondGeneration) {
        const int bits = m_identity.GetTherapyTypeBits();
        // Bit 0 takes precedence over bit 2. For example, bits 5 give subtype 2, bits 4 give 1,
        // and bits 2 give 0.
        subtype = (bits & 1) ? 2 : (bits & 4) ? 1 : 0;
    }
    const QString unit = QLatin1Char(' ') + m_host.LanguageText("UnKnowUnit") + QLatin1Char(':');
    const auto line = [&](int row, const QString& label, const QString& value) {
        dc->SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
        dc->TextOut(labelX, top + row * kRowPitch, label);
        dc->SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
        dc->TextOut(valueX, top + row * kRowPitch, value);
    };
    const QString modeLabel = m_host.LanguageText("SetMode") + QLatin1Char(':');

    // Kv1CPAP and Kv2 subtype 0 always show CPAP mode, whatever mode the day recorded.
    if (family == QLatin1String("Kv1CPAP") || (secondGeneration && subtype == 0)) {
        line(0, modeLabel, m_host.LanguageText("SetCPAPMode"));
        line(1, m_host.LanguageText("SetTREATP") + unit, m_settings.PressureText(VelkData::SettingFields::kTreatPressure));
        return;
    }
    const QString mode = m_daySettings.GetDayModeText();
    if (mode.isEmpty())
        return;
    QString shownMode = mode;
    // "AUTO" is captioned as auto-S on bilevel models (Kv1BPAP or Kv2 subtype 2) and as plain auto
    // elsewhere.
    if (mode == QLatin1String("AUTO")) {
        const bool bilevel = family == QLatin1String("Kv1BPAP") || (secondGeneration && subtype == 2);
        shownMode = m_host.LanguageText(bilevel ? "SetAutoSMode" : "SetAutoMode");
    }
    line(0, modeLabel, shownMode);
    if (mode == QLatin1String("CPAP")) {
        line(1, m_host.LanguageText("SetTREATP") + unit, m_daySettings.GetDayTreatPressureText());
    } else if (mode == QLatin1String("AUTO") || mode == QLatin1String("Titrate")) {
        line(1, m_host.LanguageText("SetTREATP") + unit, m_daySettings.GetDayTreatPressureText());
        // The caption for the maximum pressure depends on the generation; the value is the same
        // day text in both cases.
        line(2, m_host.LanguageText(firstGeneration ? "SetMAXAPAP" : "SetPMAX") + unit, m_daySettings.GetDayMaxPressureText());
    } else if (mode == QLatin1String("AutoS") || mode == QLatin1String("S") || mode == QLatin1String("S/T") ||
               mode == QLatin1String("T")) {
        line(1, m_host.LanguageText("SetEPAP") + unit, m_daySettings.GetDayTreatPressureText());
        line(2, m_host.LanguageText("SetIPAP") + unit, m_daySettings.GetDayIPAPText());
    } else {
        // An unrecognised mode gets a treat pressure row captioned only by the unit label.
        line(1, unit, m_daySettings.GetDayTreatPressureText());
    }
}

// The patient block, labels, serial number and day count start at y - 320, and the figures follow
// at the fixed offsets below. The mean pressures and the event index appear only when some day has
// use. The mean daily use appears whenever the list has days.
void CardReportPages::DrawStatisticsSummary(DrawContext* dc, int x, int y, int width)
{
    SelectReportFont(dc);
    DrawPatientInfo(dc, x, y - 320);

    const int labelX = x + width + 165;
    const int valueX = x + width + 186;
    VelkData::DrawSummaryLabels(dc, [this](const char* key) { return m_host.LanguageText(key); }, labelX,
                                VelkData::SummaryLabelsLeft(x + 88, valueX), y - 320, kRowPitch);

    // Sums over every day of the list, selected or not.
    const uint64_t days = m_set.Days().size();
    uint64_t use = 0;
    uint64_t events = 0;
    uint64_t pressureSums[3] = {};
    const size_t pressureOffsets[3] = {kDayInitPressureOffset, kDayMeanPressureOffset, kDayP95PressureOffset};
    for (const DayRecord day : m_set.Days()) {
        const uint16_t minutes = DayUse(day);
        if (minutes == kNoWordValue)
            continue;
        use += minutes;
        // Events are counted only on days with at least one minute of use.
        if (minutes != 0)
            events += m_set.EventCount(day, {kBlockObstructive, kBlockHypopnea, kBlockCentral});
        for (int i = 0; i < 3; ++i) {
            const uint8_t pressure = DayByte(day, pressureOffsets[i]);
            if (pressure != kNoByteValue)
                pressureSums[i] += uint64_t{pressure} * minutes;
        }
    }

    dc->SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    if (!m_identity.GetSerialNo().isEmpty())
        dc->TextOut(valueX, y - 320, FormatSerialNo(platform::toLegacy(m_identity.GetSerialNo())));
    dc->TextOut(valueX, y - 296, QString::number(days));
    // Both counts are checked so that the divisions below never divide by zero.
    if (days > 0 && use > 0) {
        for (int i = 0; i < 3; ++i)
            dc->TextOut(valueX, y - 272 + i * kRowPitch, HalfUnitsText((use / 2 + pressureSums[i]) / use));
        dc->TextOut(valueX, y - 200, TenthsText(EventIndexTenths(events, use)));
    }
    if (days > 0) {
        // The result is rounded minutes per day. For example, 1000 minutes over 3 days give (1 +
        // 1000) / 3 = 333, shown as 5 hours 33 minutes.
        const uint64_t mean = (days / 2 + use) / days;
        dc->TextOut(valueX, y - 176, ClockText(static_cast<int>(mean / 60), static_cast<int>(mean % 60)));
    }
}
