// The card source's day list, distributions, statistics and current-day settings slots.
#include "app/data/cardsource/CDataIOShell.h"

// Every slot in this file hands its arguments unchanged to one of four members and returns that
// member's result as is. The day list handles paging, selection, deletion and restore. The
// distributions member handles pressure histograms and per-day values. The day settings member
// handles the current day's setting texts, and the statistics member handles summary texts. No
// range check on a day, row or index is made here.
QString CDataIOShell::GetSelectedRangeText()
{
    return m_dayList.GetSelectedRangeText();
}

// rows passes straight to the day list, which decides what a page of that many rows holds.
void CDataIOShell::SetVisibleDayCount(int rows)
{
    m_dayList.SetVisibleDayCount(rows);
}

int CDataIOShell::GetFirstVisibleDay()
{
    return m_dayList.GetFirstVisibleDay();
}

// The int result is the day list's own answer for the requested index. Nothing here clamps index
// or echoes it back.
int CDataIOShell::SetFirstVisibleDay(int index)
{
    return m_dayList.SetFirstVisibleDay(index);
}

int CDataIOShell::GetDayCount()
{
    return m_dayList.GetDayCount();
}

// Selection by row takes a screen row, while IsDaySelected and SetDaySelected take a day. How a
// row maps to a day is left to the day list.
bool CDataIOShell::SelectDayAtRow(int row)
{
    return m_dayList.SelectDayAtRow(row);
}

bool CDataIOShell::IsDaySelected(int day)
{
    return m_dayList.IsDaySelected(day);
}

void CDataIOShell::SetDaySelected(int day, bool selected)
{
    m_dayList.SetDaySelected(day, selected);
}

// Deleted and selected days are kept by the same day list, so HasDeletableSelection,
// HasDeletedDays and the restore slots all read one shared state.
bool CDataIOShell::IsDayDeleted(int day)
{
    return m_dayList.IsDayDeleted(day);
}

int CDataIOShell::GetSelectedDayCount()
{
    return m_dayList.GetSelectedDayCount();
}

// The caller owns values. The distributions member fills it in place, and the caller reads it
// after the call returns.
void CDataIOShell::GetPressureDistribution(PressureSteps& values)
{
    m_distributions.GetPressureDistribution(values);
}

// The restore slots below also take a path on each call, so no location is held in this class
// between deleting and restoring.
int CDataIOShell::DeleteSelectedDays(bool remove, const QString& path)
{
    return m_dayList.DeleteSelectedDays(remove, path);
}

bool CDataIOShell::RestoreDay(int day, const QString& path)
{
    return m_dayList.RestoreDay(day, path);
}

bool CDataIOShell::RestoreAllDays(const QString& path)
{
    return m_dayList.RestoreAllDays(path);
}

bool CDataIOShell::HasDeletableSelection()
{
    return m_dayList.HasDeletableSelection();
}

bool CDataIOShell::HasDeletedDays()
{
    return m_dayList.HasDeletedDays();
}

// All three outputs are filled in one call, one per event kind, in the parameter order
// obstructive, hypopnea, central.
void CDataIOShell::GetEventPressureDistribution(PressureSteps& obstructive, PressureSteps& hypopnea,
                                                PressureSteps& central)
{
    m_distributions.GetEventPressureDistribution(obstructive, hypopnea, central);
}

void CDataIOShell::GetLeakPressureDistribution(PressureSteps& values)
{
    m_distributions.GetLeakPressureDistribution(values);
}

void CDataIOShell::GetAuxPressureDistribution(PressureSteps& values)
{
    m_distributions.GetAuxPressureDistribution(values);
}

void CDataIOShell::GetP95DayDistribution(PressureSteps& values)
{
    m_distributions.GetP95DayDistribution(values);
}

// Per-day values come back through the given pointers, together with the day's date. The pointers
// are passed on without a null check here.
void CDataIOShell::GetDayPressures(int day, int* p95, int* mean, PackedDate* date)
{
    m_distributions.GetDayPressures(day, p95, mean, date);
}

void CDataIOShell::GetSelectedDateRange(PackedDate* first, PackedDate* last)
{
    m_distributions.GetSelectedDateRange(first, last);
}

void CDataIOShell::GetDayUsage(int day, int* minutes, PackedDate* date)
{
    m_distributions.GetDayUsage(day, minutes, date);
}

void CDataIOShell::GetDayHighLeakMinutes(int day, int* minutes, PackedDate* date)
{
    m_distributions.GetDayHighLeakMinutes(day, minutes, date);
}

void CDataIOShell::GetDayLeak(int day, int* leak, PackedDate* date)
{
    m_distributions.GetDayLeak(day, leak, date);
}

// One call yields four event indices and the date of day. Each pointer receives one value.
void CDataIOShell::GetDayEventIndices(int day, int* ahi, int* sni, int* ai, int* cai, PackedDate* date)
{
    m_distributions.GetDayEventIndices(day, ahi, sni, ai, cai, date);
}

bool CDataIOShell::HasDetailData()
{
    return m_dayList.HasDetailData();
}

// The same select flag is applied to all days at once.
void CDataIOShell::SelectAllDays(bool select)
{
    m_dayList.SelectAllDays(select);
}

// These texts come from the day-settings member. That is a different member from m_settings, which
// backs the editable therapy settings such as SetTreatPressure.
QString CDataIOShell::GetDayModeText()
{
    return m_daySettings.GetDayModeText();
}

QString CDataIOShell::GetDayTreatPressureText()
{
    return m_daySettings.GetDayTreatPressureText();
}

QString CDataIOShell::GetDayIPAPText()
{
    return m_daySettings.GetDayIPAPText();
}

QString CDataIOShell::GetDaySettingB15Bits0To5Text()
{
    return m_daySettings.GetDaySettingB15Bits0To5Text();
}

QString CDataIOShell::GetDaySettingB14Bits0To5Text()
{
    return m_daySettings.GetDaySettingB14Bits0To5Text();
}

QString CDataIOShell::GetDayDUVRELLevelText()
{
    return m_daySettings.GetDayDUVRELLevelText();
}

QString CDataIOShell::GetDayMaxPressureText()
{
    return m_daySettings.GetDayMaxPressureText();
}

QString CDataIOShell::GetDaySettingB5Bit7Text()
{
    return m_daySettings.GetDaySettingB5Bit7Text();
}

// The statistics member returns ready-made text, so number formatting and the empty-data case are
// its concern, not this slot's.
QString CDataIOShell::GetUsedDaysText()
{
    return m_statistics.GetUsedDaysText();
}

QString CDataIOShell::GetDaysOver4hText()
{
    return m_statistics.GetDaysOver4hText();
}

QString CDataIOShell::GetDaysUnder4hText()
{
    return m_statistics.GetDaysUnder4hText();
}

QString CDataIOShell::GetComplianceText()
{
    return m_statistics.GetComplianceText();
}

QString CDataIOShell::GetAvgDailyUsageText()
{
    return m_statistics.GetAvgDailyUsageText();
}

QString CDataIOShell::GetAvgAHIText()
{
    return m_statistics.GetAvgAHIText();
}

QString CDataIOShell::GetMaxAHIText()
{
    return m_statistics.GetMaxAHIText();
}

QString CDataIOShell::GetAvgAIText()
{
    return m_statistics.GetAvgAIText();
}

QString CDataIOShell::GetAvgHIText()
{
    return m_statistics.GetAvgHIText();
}

QString CDataIOShell::GetAvgOAIText()
{
    return m_statistics.GetAvgOAIText();
}

QString CDataIOShell::GetAvgCAIText()
{
    return m_statistics.GetAvgCAIText();
}

QString CDataIOShell::GetAvgLeakText()
{
    return m_statistics.GetAvgLeakText();
}

QString CDataIOShell::GetMaxLeakText()
{
    return m_statistics.GetMaxLeakText();
}

// percent is passed on as an unsigned value. Which percentiles give text is up to the statistics
// member.
QString CDataIOShell::GetLeakPercentileText(uint32_t percent)
{
    return m_statistics.GetLeakPercentileText(percent);
}

QString CDataIOShell::GetAvgTreatPressureText()
{
    return m_statistics.GetAvgTreatPressureText();
}

QString CDataIOShell::GetP95PressureText()
{
    return m_statistics.GetP95PressureText();
}

QString CDataIOShell::GetAvgRespRateText()
{
    return m_statistics.GetAvgRespRateText();
}

QString CDataIOShell::GetMaxRespRateText()
{
    return m_statistics.GetMaxRespRateText();
}

QString CDataIOShell::GetIRateText()
{
    return m_statistics.GetIRateText();
}

QString CDataIOShell::GetERateText()
{
    return m_statistics.GetERateText();
}

QString CDataIOShell::GetAvgTidalVolumeText()
{
    return m_statistics.GetAvgTidalVolumeText();
}

QString CDataIOShell::GetMaxTidalVolumeText()
{
    return m_statistics.GetMaxTidalVolumeText();
}

QString CDataIOShell::GetAvgMinuteVentText()
{
    return m_statistics.GetAvgMinuteVentText();
}

QString CDataIOShell::GetMaxMinuteVentText()
{
    return m_statistics.GetMaxMinuteVentText();
}

QString CDataIOShell::GetAvgSpO2Text()
{
    return m_statistics.GetAvgSpO2Text();
}

QString CDataIOShell::GetMinSpO2Text()
{
    return m_statistics.GetMinSpO2Text();
}

QString CDataIOShell::GetAvgPulseRateText()
{
    return m_statistics.GetAvgPulseRateText();
}

QString CDataIOShell::GetODIText()
{
    return m_statistics.GetODIText();
}
