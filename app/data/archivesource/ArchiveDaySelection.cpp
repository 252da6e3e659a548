/*
 * Serves the archive source's day list from the shared ArchiveSourceData. Paging, the current day
 * and the per-day flags live in `m_data.days` and its ArchiveDay records, and every call here
 * reads or forwards to them. Paging writes the first visible row back into `m_data.topDayIndex` so
 * the two always agree. A per-day value getter reports zeros for a day that does not exist or is
 * not selected. Moving the current day through a row click empties the cursor readout.
 */
#include "app/data/archivesource/ArchiveDaySelection.h"

#include <algorithm>

#include "app/data/archivesource/ArchiveDayTexts.h"
#include "app/data/archivesource/ArchiveSourceData.h"
#include "app/data/sourcehost/ISourceHost.h"

using Archive::ArchiveDay;

namespace {

// Every bit set; written as the date when no selected day supplies one.
constexpr PackedDate kNoDate = 0xFFFF;

}  // namespace

const ArchiveDay* ArchiveDaySelection::SelectedDay(int day) const
{
    // IsDay is checked first so the vector index stays in range; a day that exists but is not
    // selected also yields null.
    if (!m_data.IsDay(day) || !m_data.days.Days()[static_cast<size_t>(day)].selected)
        return nullptr;
    return &m_data.days.Days()[static_cast<size_t>(day)];
}

// One pass in list order keeps the first and the last selected day. One selected day gives its
// date alone, two or more give "first to last" with the language text for "to", and none gives an
// empty text.
QString ArchiveDaySelection::GetSelectedRangeText() const
{
    const ArchiveDay* first = nullptr;
    const ArchiveDay* last = nullptr;
    int selected = 0;
    for (const ArchiveDay& day : m_data.days.Days()) {
        if (!day.selected)
            continue;
        if (!first)
            first = &day;
        last = &day;
        ++selected;
    }
    if (!first)
        return QString();
    QString text = ArchiveDayTexts::DateText(first->GetDate(), false, m_host);
    if (selected >= 2)
        text += QLatin1Char(' ') + m_host.LanguageText("to") + QLatin1Char(' ') +
                ArchiveDayTexts::DateText(last->GetDate(), false, m_host);
    return text;
}

void ArchiveDaySelection::SetVisibleDayCount(int rows)
{
    // Setting the row count can move the collection's first visible row, so the copy in
    // `topDayIndex` is refreshed from it afterwards.
    m_data.days.SetVisibleRows(rows);
    m_data.topDayIndex = m_data.days.FirstVisibleRow();
}

int ArchiveDaySelection::GetFirstVisibleDay() const
{
    // A closed archive reports row 0 and no days.
    return m_data.open ? m_data.days.FirstVisibleRow() : 0;
}

int ArchiveDaySelection::SetFirstVisibleDay(int index)
{
    if (!m_data.open)
        return 0;
    // The index is held to the existing days: with 10 days, 25 becomes 9 and -3 becomes 0; with no
    // days the upper bound max(-1, 0) is 0. The row actually set is returned.
    const int row = std::clamp(index, 0, std::max(m_data.days.DayCount() - 1, 0));
    m_data.days.SetFirstVisibleRow(row);
    m_data.topDayIndex = row;
    return row;
}

int ArchiveDaySelection::GetDayCount() const
{
    return m_data.open ? m_data.days.DayCount() : 0;
}

bool ArchiveDaySelection::SelectDayAtRow(int row)
{
    if (!m_data.open)
        return false;
    // The readout is cleared only when the click changed the current day, so the previous day's
    // time and values do not stay on screen; the return value is only whether a row was found.
    const int previous = m_data.days.CurrentDay();
    const bool found = m_data.days.SelectRow(row);
    if (m_data.days.CurrentDay() != previous)
        m_data.readout = {};
    return found;
}

bool ArchiveDaySelection::IsDaySelected(int day) const
{
    return m_data.IsDay(day) && m_data.days.Days()[static_cast<size_t>(day)].selected;
}

void ArchiveDaySelection::SetDaySelected(int day, bool selected)
{
    // A day marked deleted keeps its selection state; requests for it are ignored.
    if (m_data.IsDay(day) && !m_data.days.Days()[static_cast<size_t>(day)].deleted)
        m_data.days.SetDaySelected(day, selected);
}

bool ArchiveDaySelection::IsDayDeleted(int day) const
{
    if (!m_data.IsDay(day))
        return false;
    const ArchiveDay& record = m_data.days.Days()[static_cast<size_t>(day)];
    // The running day never counts as deleted, even when its deleted flag is set.
    return record.deleted && !record.runningDay;
}

int ArchiveDaySelection::GetSelectedDayCount() const
{
    return m_data.days.SelectedCount();
}

bool ArchiveDaySelection::HasDeletableSelection() const
{
    const auto& days = m_data.days.Days();
    // A day can be deleted only when it is selected, not deleted already and not the running day.
    return std::any_of(days.begin(), days.end(),
                       [](const ArchiveDay& day) { return day.selected && !day.deleted && !day.runningDay; });
}

bool ArchiveDaySelection::HasDeletedDays() const
{
    // Goes through IsDayDeleted so a running day with the deleted flag does not count.
    for (int day = 0; day < m_data.days.DayCount(); ++day)
        if (IsDayDeleted(day))
            return true;
    return false;
}

void ArchiveDaySelection::SelectAllDays(bool select)
{
    m_data.days.SelectAll(select);
}

void ArchiveDaySelection::GetPressureDistribution(CIDataIO::PressureSteps& values) const
{
    // Each distribution getter replaces the caller's steps whole with the collection's result.
    values = m_data.days.GetPressureDistribution();
}

void ArchiveDaySelection::GetEventPressureDistribution(CIDataIO::PressureSteps& apneas,
                                                       CIDataIO::PressureSteps& hypopneas) const
{
    m_data.days.GetEventPressureDistribution(apneas, hypopneas);
}

void ArchiveDaySelection::GetLeakPressureDistribution(CIDataIO::PressureSteps& values) const
{
    values = m_data.days.GetLeakPressureDistribution();
}

void ArchiveDaySelection::GetSnorePressureDistribution(CIDataIO::PressureSteps& values) const
{
    values = m_data.days.GetSnorePressureDistribution();
}

void ArchiveDaySelection::GetP95DayDistribution(CIDataIO::PressureSteps& values) const
{
    values = m_data.days.GetP95DayDistribution();
}

void ArchiveDaySelection::GetDayPressures(int day, int* p95, int* mean, PackedDate* date) const
{
    // For a day that is missing or not selected, both pressures are 0 and `date` keeps the
    // caller's value; the getters below write kNoDate instead.
    const ArchiveDay* record = SelectedDay(day);
    *p95 = record ? record->GetP95Pressure() : 0;
    *mean = record ? record->GetMeanPressure() : 0;
    if (record)
        *date = record->GetDate();
}

void ArchiveDaySelection::GetSelectedDateRange(PackedDate* first, PackedDate* last) const
{
    *first = *last = kNoDate;
    bool found = false;
    for (const ArchiveDay& day : m_data.days.Days()) {
        if (!day.selected)
            continue;
        if (!found)
            *first = day.GetDate();
        *last = day.GetDate();
        found = true;
    }
}

void ArchiveDaySelection::GetDayUsage(int day, int* minutes, PackedDate* date) const
{
    const ArchiveDay* record = SelectedDay(day);
    *minutes = record ? record->GetUsage() : 0;
    *date = record ? record->GetDate() : kNoDate;
}

void ArchiveDaySelection::GetDayHighLeakMinutes(int day, int* minutes, PackedDate* date) const
{
    const ArchiveDay* record = SelectedDay(day);
    *minutes = record ? record->GetHighLeakMinutes() : 0;
    *date = record ? record->GetDate() : kNoDate;
}

void ArchiveDaySelection::GetDayLeak(int day, int* leak, PackedDate* date) const
{
    const ArchiveDay* record = SelectedDay(day);
    *leak = record ? record->GetMeanLeak() : 0;
    *date = record ? record->GetDate() : kNoDate;
}

void ArchiveDaySelection::GetDayEventIndices(int day, int* ahi, int* sni, int* ai, int* cai, PackedDate* date) const
{
    // Reads the collection for any index, without the SelectedDay check the other per-day getters
    // make; `ai` and `cai` are always 0.
    const auto indices = m_data.days.GetDayEventIndices(day);
    *ahi = indices.ahi;
    *sni = indices.snoreIndex;
    *ai = 0;
    *cai = 0;
    *date = indices.date;
}

bool ArchiveDaySelection::HasDetailData() const
{
    const int current = m_data.days.CurrentDay();
    // A negative current day means none is current; detail data exists only when the current day
    // has at least one detail record.
    return current >= 0 && m_data.days.Days()[static_cast<size_t>(current)].Detail().Count() > 0;
}

int ArchiveDaySelection::CalcDayMinutes()
{
    // The result is kept in `m_data.dayMinutes`, which the waveform drawing reads, so it holds
    // whatever the last call here computed.
    m_data.dayMinutes = m_data.days.CurrentDayMinutes();
    return m_data.dayMinutes;
}
