#pragma once
// The days of an open archive in memory: one record per stored day in the order of the entry chain (ascending
// dates as the writers store them), the running day last. Selection, paging, the current day, deletion marks,
// the distributions over the selected days, and the day list read from and written to the file.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QDate>

#include "PackedDate.h"
#include "app/data/archive/ArchiveDay.h"
#include "app/data/archive/FileImage.h"
#include "app/data/model/MissingData.h"

class IProgress;

namespace Archive {

class ArchiveStore;
class ArchiveMarkWriter;
class BlockWalk;

// The running-day block's record and event stream as read from the file.
struct RunningDayData
{
    std::array<uint8_t, kRunningDayRecordSize> record{};
    std::span<const uint8_t> stream;  // at most 7680 bytes
    PackedDate Date() const { return static_cast<PackedDate>(record[1] | record[2] << 8); }
};

struct DayListLoad
{
    QDate firstDay;      // of the chain's first entry (when its date is real)
    QDate lastDay;       // of the last entry with a real date, or of the running day
    // The date of the chain's last day entry as stored, whatever the filter takes; nothing without an entry. The
    // writers store it in the header as the last day the device has summarised.
    std::optional<PackedDate> lastEntryDate;
    // Days the file names but lacks: entries of the chain lie past the file's end or cannot be found, or an entry
    // is cut inside its channel pointers; other blocks when the day list or a link is damaged.
    MissingData missing;
    // Two stored nights of one date (whatever the filter takes): the download writes one night of a date, so one
    // of them is damaged. Both are loaded.
    bool sameDateNights = false;
};

using Distribution = std::array<int, 21>;  // by whole pressure unit 0 to 20

class ArchiveDayModel
{
public:
    static constexpr int kNoDay = -1;

    const std::vector<ArchiveDay>& Days() const { return m_days; }
    ArchiveDay& Day(size_t index) { return m_days[index]; }
    int DayCount() const { return static_cast<int>(m_days.size()); }
    bool HasRunningDay() const { return !m_days.empty() && m_days.back().runningDay; }
    int CurrentDay() const { return m_currentDay; }
    ArchiveDay* Current() { return m_currentDay >= 0 ? &m_days[static_cast<size_t>(m_currentDay)] : nullptr; }
    int FirstVisibleRow() const { return m_firstVisibleRow; }
    void SetFirstVisibleRow(int row) { m_firstVisibleRow = row; }
    int VisibleRows() const { return m_visibleRows; }

    void Clear();
    // A new empty day after the last one, for a writer that builds the days itself.
    ArchiveDay& AppendDay() { return m_days.emplace_back(); }
    // Leaves out every day `drop` answers true for; no day is current afterwards.
    void DropDays(const std::function<bool(const ArchiveDay&)>& drop);
    // Reads the day list at `dayListOffset` of the file's bytes (0 = none). Every count and offset is bounded by the file. A chain that breaks (a link
    // or the list names no day entry inside the file, or past its end, a link comes back, the count disagrees with
    // the chain) or a day list that is not there is found again through `walk`, and the load says what the file
    // lacks. Progress gets the number of slots first (one more when `runningDayFollows`, for the running day the
    // caller may add), then each entry's index. The model keeps the bytes, which the
    // days' series view.
    DayListLoad LoadDayList(const FileImage& file, uint32_t dayListOffset, const DayFilter& filter,
                            IProgress* progress, BlockWalk& walk, bool runningDayFollows);
    // Builds the running day after the loaded days when its date lies inside the selected window; its date is the
    // load's last day.
    void AddRunningDay(const RunningDayData& runningDay, const DayFilter& filter, DayListLoad& load);
    // What the loaded days lack because a channel pointer names a block that is not where it points or reaches
    // past the end of the file: detail for the detail blocks, days for the others.
    MissingData ChannelBlocksLacking() const;

    bool SelectRow(int row);
    void SelectAll(bool on);
    void SetDaySelected(int index, bool on);
    int SelectedCount() const;
    void SetVisibleRows(int rows);
    // Marks every selected day deleted except the running day and, when a file is given, writes each mark into
    // it. A day whose mark could not be written stays as it was. The number of days marked.
    int DeleteSelected(ArchiveMarkWriter* file);
    // Clears the deleted mark of the day (and writes it when a file is given). False when the index is out of
    // range, the day is not deleted or its mark could not be written.
    bool Restore(int index, ArchiveMarkWriter* file);
    // Of the current day, in minutes from 12:00: the start and the length of the whole hours that cover its
    // therapy; 0 and 0 without a current day.
    void GetUsageTimeRange(int& start, int& length);
    void SetTimeWindow(int startHour, int hours);
    int CurrentDayMinutes() const;
    struct EventIndices
    {
        int ahi = 0;
        int snoreIndex = 0;
        PackedDate date = 0xFFFF;
    };
    // Of a selected day; zeros and date 0xFFFF for any other index.
    EventIndices GetDayEventIndices(int index) const;

    // Over the selected days; pressure steps of 42 and above lie outside the 21 units and are left out.
    Distribution GetPressureDistribution() const;  // per mille of use
    void GetEventPressureDistribution(Distribution& apneas, Distribution& hypopneas) const;
    Distribution GetLeakPressureDistribution() const;
    Distribution GetSnorePressureDistribution() const;
    Distribution GetP95DayDistribution() const;

    // The date of the last day that the device has summarised, asked with the running-day date; 0 when none.
    PackedDate LastSummarisedDay(PackedDate runningDayDate) const;
    // Appends a day list of every day but the running day; its offset, 0 when the model holds no such day, or
    // nothing when the store failed.
    std::optional<uint32_t> WriteDayList(ArchiveStore& store) const;
    // Chains every day but the running day after the last entry of the existing day list and raises its count
    // (or writes a new day list into the block when it counts no entry). False when the store failed; true
    // and nothing written when there is no day or no day-list block at the offset.
    bool AppendToChain(ArchiveStore& store, uint32_t dayListOffset) const;

private:
    // The days of these entries.
    DayListLoad LoadEntries(const FileImage& file, const std::vector<uint32_t>& entries, const DayFilter& filter,
                            IProgress* progress, size_t progressSteps, DayListLoad load);
    // The first row shown: the last page of the days.
    void ShowLastPage();

    FileImage m_file;
    // What the days read their series from at first use; shared by copies of the model, whose days point at it.
    std::shared_ptr<ChannelSource> m_channelSource;
    std::vector<ArchiveDay> m_days;
    int m_currentDay = kNoDay;
    int m_firstVisibleRow = 0;
    int m_visibleRows = 0;
};

}  // namespace Archive
