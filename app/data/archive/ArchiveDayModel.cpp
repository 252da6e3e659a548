// Selection, paging, the current day and deletion marks of the archive's days.
#include "app/data/archive/ArchiveDayModel.h"

#include <algorithm>

namespace Archive {

// Paging and the visible-row count are left as they are; only the days, the shared channel source,
// the file bytes and the current day are reset.
void ArchiveDayModel::Clear()
{
    m_days.clear();
    m_channelSource.reset();
    m_file = {};
    m_currentDay = kNoDay;
}

bool ArchiveDayModel::SelectRow(int row)
{
    // The row counts from the first visible row, so with first visible row 10 and row 3, day 13
    // becomes current; a negative row or an index past the last day leaves no day current and
    // returns false.
    const int index = m_firstVisibleRow + row;
    if (row >= 0 && index >= 0 && index < DayCount()) {
        m_currentDay = index;
        return true;
    }
    m_currentDay = kNoDay;
    return false;
}

void ArchiveDayModel::SelectAll(bool on)
{
    // Deleted days are skipped, so their selected flag stays as it was.
    for (ArchiveDay& day : m_days)
        if (!day.deleted)
            day.selected = on;
}

void ArchiveDayModel::SetDaySelected(int index, bool on)
{
    // Out-of-range indices are ignored; unlike SelectAll this also changes a deleted day.
    if (index >= 0 && index < DayCount())
        m_days[static_cast<size_t>(index)].selected = on;
}

int ArchiveDayModel::SelectedCount() const
{
    return static_cast<int>(std::count_if(m_days.begin(), m_days.end(), [](const ArchiveDay& day) { return day.selected; }));
}

void ArchiveDayModel::DropDays(const std::function<bool(const ArchiveDay&)>& drop)
{
    std::erase_if(m_days, drop);
    // After erasing, the old index may name another day or lie past the end, so it is cleared, and
    // paging moves to the last page of what remains.
    m_currentDay = kNoDay;
    ShowLastPage();
}

void ArchiveDayModel::SetVisibleRows(int rows)
{
    // An unchanged row count keeps the current paging.
    if (rows == m_visibleRows)
        return;
    m_visibleRows = rows;
    // Shows the last page: 30 days and 12 rows give first visible row 18; fewer days than rows
    // give 0.
    m_firstVisibleRow = DayCount() < rows ? 0 : DayCount() - rows;
}

int ArchiveDayModel::DeleteSelected(ArchiveMarkWriter* file)
{
    int marked = 0;
    for (ArchiveDay& day : m_days) {
        // The running day is never marked, even when selected.
        if (!day.selected || day.runningDay)
            continue;
        // The flag is set first and the write follows, so a failed write only has to undo it; that
        // day stays selected and is not counted.
        day.deleted = true;
        if (file && !day.WriteDeletedMark(*file)) {
            day.deleted = false;
            continue;
        }
        day.selected = false;
        ++marked;
    }
    return marked;
}

bool ArchiveDayModel::Restore(int index, ArchiveMarkWriter* file)
{
    if (index < 0 || index >= DayCount() || !m_days[static_cast<size_t>(index)].deleted)
        return false;
    ArchiveDay& day = m_days[static_cast<size_t>(index)];
    // As in DeleteSelected, the flag changes before the write and is set back when the write
    // fails.
    day.deleted = false;
    if (file && !day.WriteDeletedMark(*file)) {
        day.deleted = true;
        return false;
    }
    return true;
}

void ArchiveDayModel::GetUsageTimeRange(int& start, int& length)
{
    start = 0;
    length = 0;
    ArchiveDay* day = Current();
    if (!day)
        return;
    // An endHour of 0 is taken as not yet computed, so the hours are worked out on first request;
    // this is why the method is not const.
    if (day->endHour == 0)
        day->ComputeUsageHours();
    // Hours become minutes: startHour 10 and endHour 18 give start 600 and length 480.
    start = day->startHour * 60;
    length = (day->endHour - day->startHour) * 60;
}

void ArchiveDayModel::SetTimeWindow(int startHour, int hours)
{
    // Without a current day nothing is stored.
    if (ArchiveDay* day = Current()) {
        day->windowStartHour = startHour;
        day->windowHours = hours;
    }
}

int ArchiveDayModel::CurrentDayMinutes() const
{
    return m_currentDay >= 0 ? m_days[static_cast<size_t>(m_currentDay)].TotalRunMinutes() : 0;
}

ArchiveDayModel::EventIndices ArchiveDayModel::GetDayEventIndices(int index) const
{
    if (index < 0 || index >= DayCount() || !m_days[static_cast<size_t>(index)].selected)
        return {};
    const ArchiveDay& day = m_days[static_cast<size_t>(index)];
    return {day.GetAHI(), day.GetSnoreIndex(), day.GetDate()};
}

}  // namespace Archive
