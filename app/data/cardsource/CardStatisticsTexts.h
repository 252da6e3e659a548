#pragma once
// The card source's statistics texts over the selected days.
#include <cstddef>
#include <cstdint>

#include <QString>

class CardDayList;
class OpenCardSet;

class CardStatisticsTexts
{
public:
    CardStatisticsTexts(const OpenCardSet& set, const CardDayList& dayList);

    QString GetUsedDaysText();
    QString GetDaysOver4hText();
    QString GetDaysUnder4hText();
    QString GetComplianceText();
    QString GetAvgDailyUsageText();
    QString GetAvgAHIText();
    QString GetMaxAHIText();
    QString GetAvgAIText();
    QString GetAvgHIText();
    QString GetAvgOAIText();
    QString GetAvgCAIText();
    QString GetAvgLeakText();
    QString GetMaxLeakText();
    QString GetLeakPercentileText(uint32_t percent);
    QString GetAvgTreatPressureText();
    QString GetP95PressureText();
    QString GetAvgRespRateText();
    QString GetMaxRespRateText();
    QString GetIRateText();
    QString GetERateText();
    QString GetAvgTidalVolumeText();
    QString GetMaxTidalVolumeText();
    QString GetAvgMinuteVentText();
    QString GetMaxMinuteVentText();
    QString GetAvgSpO2Text();
    QString GetMinSpO2Text();
    QString GetAvgPulseRateText();
    QString GetODIText();

private:
    // The use-weighted mean of a pressure byte of the day records, as a pressure text.
    QString PressureMeanText(size_t offset) const;

    const OpenCardSet& m_set;
    const CardDayList& m_dayList;
};
