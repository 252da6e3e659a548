#pragma once
// The archive source's day list: paging, the current day, the selection, the deletion marks as shown, and the
// per-day values and distributions over the selected days.
#include <QString>

#include "CIDataIO.h"
#include "PackedDate.h"

class ISourceHost;
struct ArchiveSourceData;
namespace Archive {
class ArchiveDay;
}

class ArchiveDaySelection
{
public:
    ArchiveDaySelection(ArchiveSourceData& data, const ISourceHost& host) : m_data(data), m_host(host) {}

    QString GetSelectedRangeText() const;
    void SetVisibleDayCount(int rows);
    int GetFirstVisibleDay() const;
    // An index at or past the day count shows the last page's first row: the last day stays in view.
    int SetFirstVisibleDay(int index);
    int GetDayCount() const;
    bool SelectDayAtRow(int row);
    bool IsDaySelected(int day) const;
    void SetDaySelected(int day, bool selected);
    bool IsDayDeleted(int day) const;
    int GetSelectedDayCount() const;
    bool HasDeletableSelection() const;
    bool HasDeletedDays() const;
    void SelectAllDays(bool select);

    void GetPressureDistribution(CIDataIO::PressureSteps& values) const;
    void GetEventPressureDistribution(CIDataIO::PressureSteps& apneas, CIDataIO::PressureSteps& hypopneas) const;
    void GetLeakPressureDistribution(CIDataIO::PressureSteps& values) const;
    void GetSnorePressureDistribution(CIDataIO::PressureSteps& values) const;
    void GetP95DayDistribution(CIDataIO::PressureSteps& values) const;
    void GetDayPressures(int day, int* p95, int* mean, PackedDate* date) const;
    void GetSelectedDateRange(PackedDate* first, PackedDate* last) const;
    void GetDayUsage(int day, int* minutes, PackedDate* date) const;
    void GetDayHighLeakMinutes(int day, int* minutes, PackedDate* date) const;
    void GetDayLeak(int day, int* leak, PackedDate* date) const;
    void GetDayEventIndices(int day, int* ahi, int* sni, int* ai, int* cai, PackedDate* date) const;
    bool HasDetailData() const;
    int CalcDayMinutes();

private:
    // The day at the index when it exists and is selected.
    const Archive::ArchiveDay* SelectedDay(int day) const;

    ArchiveSourceData& m_data;
    const ISourceHost& m_host;
};
