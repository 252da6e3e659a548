// The slots the archive source answers by forwarding to its parts.
#include "app/data/archivesource/CDataIO.h"

// Each patient and device getter returns whatever the identity part returns; no conversion happens
// here.
QString CDataIO::GetPatientName() { return m_identity.GetPatientName(); }
QString CDataIO::GetPatientSex() { return m_identity.GetPatientSex(); }
QString CDataIO::GetPatientBirthday() { return m_identity.GetPatientBirthday(); }
QString CDataIO::GetPatientHeight() { return m_identity.GetPatientHeight(); }
QString CDataIO::GetPatientWeight() { return m_identity.GetPatientWeight(); }
QString CDataIO::GetPatientPhone() { return m_identity.GetPatientPhone(); }
QString CDataIO::GetPatientNote() { return m_identity.GetPatientNote(); }
QString CDataIO::GetPatientAddress() { return m_identity.GetPatientAddress(); }
// Read directly from the archive data, with no check of m_data.open, unlike UpdateCursorReadout
// and SetTimeWindow.
int CDataIO::GetTopDayIndex() { return m_data.topDayIndex; }
QString CDataIO::GetSerialNo() { return m_identity.GetSerialNo(); }
QString CDataIO::GetDeviceText0() { return m_identity.GetDeviceText0(); }
QString CDataIO::GetDeviceText32() { return m_identity.GetDeviceText32(); }
// The format version comes from the stored header, also without checking whether an archive is
// open.
uint32_t CDataIO::GetFormatVersion() { return m_data.header.version; }
// Fixed at 0 and no part is asked, so callers always see no feature flags.
int CDataIO::GetFeatureFlags() { return 0; }
// Fixed at 0 and no part is asked, so callers are always told the source is not a memory card.
int CDataIO::IsSDCard() { return 0; }

// Returns false only when no archive is open. Otherwise it returns true, whether or not there is a
// current day and whether or not the readout moved. The host hears of a change only when the day
// drawing reports one, and it receives m_data.readout as that drawing call filled it in. The
// second argument is not passed on.
bool CDataIO::UpdateCursorReadout(int x, int, int channel)
{
    if (!m_data.open)
        return false;
    if (const Archive::ArchiveDay* day = m_data.days.Current())
        if (ArchiveDayDrawing::UpdateCursorReadout(*day, x, channel, m_pages.Style(), m_data.readout))
            m_host.CursorReadoutChanged(m_data.readout);
    return true;
}

QString CDataIO::GetSelectedRangeText() { return m_selection.GetSelectedRangeText(); }
// The device type code is derived by m_data itself, not by the identity part that supplies the
// model word below.
int CDataIO::GetDeviceTypeCode() { return m_data.DeviceType(); }
int CDataIO::GetModelWord() { return m_identity.GetModelWord(); }
// Reported as 1 or 0 rather than bool. SetCompliantDaysOnly only stores the flag, so nothing
// already derived from it is recomputed by that call.
int CDataIO::IsCompliantDaysOnly() { return m_data.compliantOnly ? 1 : 0; }
void CDataIO::SetCompliantDaysOnly(bool compliantOnly) { m_data.compliantOnly = compliantOnly; }

// All the layout arguments reach the page part in the same order.
bool CDataIO::DrawDayList(platform::DrawContext* dc, int x, int y, int width, int barHeight, int rowPitch,
                          int firstDay, int rowCount, bool showValues, int valuesX, bool printing)
{
    return m_pages.DrawDayList(dc, x, y, width, barHeight, rowPitch, firstDay, rowCount, showValues, valuesX,
                               printing);
}

// Day-list navigation, selection and deleted state all act on the selection part, so they stay
// consistent with one another.
void CDataIO::SetVisibleDayCount(int rows) { m_selection.SetVisibleDayCount(rows); }
int CDataIO::GetFirstVisibleDay() { return m_selection.GetFirstVisibleDay(); }
int CDataIO::SetFirstVisibleDay(int index) { return m_selection.SetFirstVisibleDay(index); }
int CDataIO::GetDayCount() { return m_selection.GetDayCount(); }
bool CDataIO::SelectDayAtRow(int row) { return m_selection.SelectDayAtRow(row); }
bool CDataIO::IsDaySelected(int day) { return m_selection.IsDaySelected(day); }
void CDataIO::SetDaySelected(int day, bool selected) { m_selection.SetDaySelected(day, selected); }
bool CDataIO::IsDayDeleted(int day) { return m_selection.IsDayDeleted(day); }
int CDataIO::GetSelectedDayCount() { return m_selection.GetSelectedDayCount(); }
void CDataIO::GetPressureDistribution(PressureSteps& values) { m_selection.GetPressureDistribution(values); }
bool CDataIO::HasDeletableSelection() { return m_selection.HasDeletableSelection(); }
bool CDataIO::HasDeletedDays() { return m_selection.HasDeletedDays(); }

// Only the obstructive and hypopnea distributions are filled. The third distribution is not passed
// on, so the caller's values there stay as they were.
void CDataIO::GetEventPressureDistribution(PressureSteps& obstructive, PressureSteps& hypopnea, PressureSteps&)
{
    m_selection.GetEventPressureDistribution(obstructive, hypopnea);
}

void CDataIO::GetLeakPressureDistribution(PressureSteps& values) { m_selection.GetLeakPressureDistribution(values); }
// The aux distribution is the selection part's snore distribution.
void CDataIO::GetAuxPressureDistribution(PressureSteps& values) { m_selection.GetSnorePressureDistribution(values); }
void CDataIO::GetP95DayDistribution(PressureSteps& values) { m_selection.GetP95DayDistribution(values); }

// The per-day getters hand their output pointers straight on to the selection part, so what a null
// pointer does depends on that part.
void CDataIO::GetDayPressures(int day, int* p95, int* mean, PackedDate* date)
{
    m_selection.GetDayPressures(day, p95, mean, date);
}

void CDataIO::GetSelectedDateRange(PackedDate* first, PackedDate* last)
{
    m_selection.GetSelectedDateRange(first, last);
}

void CDataIO::GetDayUsage(int day, int* minutes, PackedDate* date) { m_selection.GetDayUsage(day, minutes, date); }

void CDataIO::GetDayHighLeakMinutes(int day, int* minutes, PackedDate* date)
{
    m_selection.GetDayHighLeakMinutes(day, minutes, date);
}

void CDataIO::GetDayLeak(int day, int* leak, PackedDate* date) { m_selection.GetDayLeak(day, leak, date); }

void CDataIO::GetDayEventIndices(int day, int* ahi, int* sni, int* ai, int* cai, PackedDate* date)
{
    m_selection.GetDayEventIndices(day, ahi, sni, ai, cai, date);
}

bool CDataIO::HasDetailData() { return m_selection.HasDetailData(); }
void CDataIO::DrawPatientInfo(platform::DrawContext* dc, int x, int y) { m_pages.DrawPatientInfo(dc, x, y); }

// Of the layout arguments, only x, y, width, height, textTop and reportFlag reach the page part;
// the seven unnamed ints are dropped.
bool CDataIO::DrawDailyReport(platform::DrawContext* dc, int x, int y, int width, int height, int, int, int, int,
                              int, int, int textTop, int reportFlag)
{
    return m_pages.DrawDailyReport(dc, x, y, width, height, textTop, reportFlag);
}

// Formatting goes through ZeroFilledDate and does not touch the archive, so it works with no
// archive open.
QString CDataIO::FormatDate(int year, int month, int day) { return ZeroFilledDate(year, month, day); }

bool CDataIO::DrawWaveform(int startMinute, platform::DrawContext* dc, int x, int y, int cx, int cy)
{
    return m_pages.DrawWaveform(startMinute, dc, x, y, cx, cy);
}

// Both pointers are dereferenced before the call, so neither may be null; the day list writes
// through them by reference.
void CDataIO::GetUsageTimeRange(int* startMinute, int* lengthMinutes)
{
    m_data.days.GetUsageTimeRange(*startMinute, *lengthMinutes);
}

// Ignored while no archive is open, so a window set before loading is not kept.
void CDataIO::SetTimeWindow(int startHour, int hours)
{
    if (m_data.open)
        m_data.days.SetTimeWindow(startHour, hours);
}

void CDataIO::DrawStatisticsSummary(platform::DrawContext* dc, int x, int y, int width)
{
    m_pages.DrawStatisticsSummary(dc, x, y, width);
}

QString CDataIO::FormatSerialNo(const std::string& serial) { return SerialNoText(serial); }
void CDataIO::SelectAllDays(bool select) { m_selection.SelectAllDays(select); }

// The rectangle, band and print flag are packed into one argument in that order, and the unnamed
// int is not passed. The result is true whatever the page part does. The three chart slots below
// follow the same pattern.
bool CDataIO::DrawLeakChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight,
                            int, bool forPrint)
{
    m_pages.DrawLeakChart(dc, {x, y, cx, cy, bandTop, bandHeight, forPrint});
    return true;
}

bool CDataIO::DrawPressureChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop,
                                int bandHeight, int, bool forPrint)
{
    m_pages.DrawPressureChart(dc, {x, y, cx, cy, bandTop, bandHeight, forPrint});
    return true;
}

bool CDataIO::DrawSnoreChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight,
                             int, bool forPrint)
{
    m_pages.DrawSnoreChart(dc, {x, y, cx, cy, bandTop, bandHeight, forPrint});
    return true;
}

bool CDataIO::DrawApneaChart(platform::DrawContext* dc, int x, int y, int cx, int cy, int bandTop, int bandHeight,
                             int, bool forPrint)
{
    m_pages.DrawApneaChart(dc, {x, y, cx, cy, bandTop, bandHeight, forPrint});
    return true;
}

void CDataIO::DrawDateHeader(platform::DrawContext* dc) { m_pages.DrawDateHeader(dc); }
void CDataIO::DrawCursorTimeText(platform::DrawContext* dc, int x, int y) { m_pages.DrawCursorTimeText(dc, x, y); }
// Day minutes come from the selection part, while the summary texts below come from the statistics
// part.
int CDataIO::CalcDayMinutes() { return m_selection.CalcDayMinutes(); }
// The statistics part supplies finished strings; nothing is formatted here.
QString CDataIO::GetUsedDaysText() { return m_statistics.GetUsedDaysText(); }
QString CDataIO::GetDaysOver4hText() { return m_statistics.GetDaysOver4hText(); }
QString CDataIO::GetDaysUnder4hText() { return m_statistics.GetDaysUnder4hText(); }
QString CDataIO::GetComplianceText() { return m_statistics.GetComplianceText(); }
QString CDataIO::GetAvgDailyUsageText() { return m_statistics.GetAvgDailyUsageText(); }
QString CDataIO::GetAvgAHIText() { return m_statistics.GetAvgAHIText(); }
QString CDataIO::GetMaxAHIText() { return m_statistics.GetMaxAHIText(); }
QString CDataIO::GetAvgLeakText() { return m_statistics.GetAvgLeakText(); }
QString CDataIO::GetMaxLeakText() { return m_statistics.GetMaxLeakText(); }
QString CDataIO::GetAvgTreatPressureText() { return m_statistics.GetAvgTreatPressureText(); }
QString CDataIO::GetP95PressureText() { return m_statistics.GetP95PressureText(); }
