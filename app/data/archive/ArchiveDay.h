#pragma once
// One therapy day of an archive: the 20-byte day summary of its day entry and its channel series, with the
// values and time ranges that the archive data source shows. A stored day is parsed from its day entry; the
// running day (the day the device is still recording) is built from the running-day block.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <QDate>

#include "PackedDate.h"
#include "app/data/archive/ArchiveLayout.h"
#include "app/data/archive/ChannelSource.h"
#include "app/data/archive/DaySeries.h"
#include "platform/bytes/ByteFields.h"

namespace Archive {

class ArchiveStore;
class ArchiveMarkWriter;

// A calendar date as one number that orders like the dates: year << 9 | month << 5 | day.
using DateKey = int64_t;
DateKey KeyOf(const QDate& date);
// The key of a packed date; nothing when its fields do not form a real date. Defined here: an open decodes the
// date of every day entry.
inline std::optional<DateKey> KeyOf(PackedDate date)
{
    static constexpr int kLongestDays[16] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 0, 0, 0};
    const int year = (date >> 9) + 2000;
    const int month = (date >> 5) & 0x0F;
    const int day = date & 0x1F;
    const bool leapYear = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day < 1 || day > kLongestDays[month] || (month == 2 && day == 29 && !leapYear))
        return std::nullopt;
    return DateKey{year} << 9 | month << 5 | day;
}
QDate DateOf(DateKey key);

// Which day entries a load takes.
struct DayFilter
{
    // The selected window, calendar dates, both ends included; every date when not set.
    void SetWindow(const QDate& from, const QDate& to);
    bool InWindow(DateKey date) const { return date >= m_from && date <= m_to; }

    bool hideDeleted = false;  // leave out the days the user deleted
    PackedDate lowestDate = 0;  // only days whose packed date is above it
    bool compliantOnly = false;  // only days of 240 minutes of use or more
    uint32_t deviceBlockSize = 512;  // the device keeps a day in a block of this size (2048 or 512)
    // Every entry with a day-entry tag, whatever its date, flags or use, with its series exactly as stored
    // (no pressure limit, no device-block budget): what an upgrade copies into the new file.
    bool unfiltered = false;
    // The last date a stored night can have: the file's running day and the last day its header says the device
    // has summarised. A night dated later has a damaged date; it is left out, or taken as stored by a reader of
    // every entry, and told either way. Nothing where the file gives no such day.
    std::optional<DateKey> latestNight;

private:
    DateKey m_from = 0;
    DateKey m_to = INT64_MAX;
};

enum class EntryResult
{
    Taken,     // the record was filled from the entry
    Skipped,   // the entry is not taken; the chain goes on
    NoEntry,   // no day entry at the offset
};

struct ParsedEntry
{
    EntryResult result = EntryResult::NoEntry;
    std::optional<DateKey> date;    // the entry's date when it is a real date
    PackedDate storedDate = 0;      // the entry's date as stored, real or not
};

// A day's channel items as the file stores them: pressure runs 2 bytes each, events 3, levels 4.
struct DayItems
{
    std::vector<uint8_t> runs;
    std::vector<uint8_t> apneas;
    std::vector<uint8_t> hypopneas;
    std::vector<uint8_t> snore;
    std::vector<uint8_t> leak;
};

struct PlotRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The series of a day parsed from the file view the file's bytes, which the day model keeps. They are read from
// the file at the first use of any of them: opening an archive reads only the day entries.
class ArchiveDay
{
public:
    static constexpr int kCompliantMinutes = 240;

    std::array<uint8_t, kSummarySize> summary{};
    PlotRect plot;              // the last detail band drawn for this day
    uint32_t entryOffset = 0;   // the day entry's offset; 0 for the running day
    int windowStartHour = 0;    // the detail window, in hours from 12:00
    int windowHours = 0;
    int startHour = 0;  // whole hours that cover the therapy; end hour 0 = not yet computed
    int endHour = 0;
    bool selected = false;
    bool deleted = false;
    bool runningDay = false;

    const ItemSeries<PressureRun>& Runs() const { ReadChannels(); return m_runs; }
    const DayLevelSeries& Snore() const { ReadChannels(); return m_snore; }
    const DayLeakSeries& Leak() const { ReadChannels(); return m_leak; }
    const DayEventSeries& Apneas() const { ReadChannels(); return m_apneas; }
    const DayEventSeries& Hypopneas() const { ReadChannels(); return m_hypopneas; }
    const DayDetailSeries& Detail() const { ReadChannels(); return m_detail; }
    // The minute of the first run with a pressure, and the end of the last one (0 when none).
    int FirstTherapyMinute() const { KnowTherapyBounds(); return m_firstTherapyMinute; }
    int LastTherapyMinute() const { KnowTherapyBounds(); return m_lastTherapyMinute; }
    // Gives the day the detail records of a detail block, which must outlive the day (the file's bytes).
    void SetDetail(std::span<const uint8_t> records);

    // Fills a new record from the day entry at `offset` of the source's bytes; its channel blocks are read from the
    // source at the first use of a series, so the source must outlive the record (the model owns it). Every count
    // and offset is checked against the bytes before it is followed; a channel block that does not fit, or whose
    // items would take more than the source's `bytesLeft` (which shrinks by what is read), leaves its series empty.
    ParsedEntry ParseEntry(ChannelSource& source, uint32_t offset, const DayFilter& filter);
    // Builds the running day from its 16-byte record and its event stream.
    void BuildRunningDay(std::span<const uint8_t> stream, std::span<const uint8_t, kRunningDayRecordSize> record);
    // Fills the record from a summary and its channel items, as a device's own day record gives them.
    void SetFromItems(const std::array<uint8_t, kSummarySize>& daySummary, const DayItems& items);
    // Appends the channel blocks and the day entry; when `previous` is not 0, links that entry to the new one.
    // The new entry's offset, or nothing when the store failed.
    std::optional<uint32_t> WriteEntry(ArchiveStore& store, uint32_t previous) const;
    // Rewrites the summary of the record's entry in the file with the flags of the deleted mark. True when there
    // is nothing to write (the running day) or the write reached the file.
    bool WriteDeletedMark(ArchiveMarkWriter& file) const;
    // The summary as it is written: the valid flag cleared when the day is marked deleted.
    std::array<uint8_t, kSummarySize> SummaryToWrite() const;

    void FreeChannels();
    // Computes the start and end hours and the detail window from the therapy bounds.
    void ComputeUsageHours();

    int PressureAtMinute(int minute) const;
    int TotalRunMinutes() const;
    PackedDate GetDate() const;
    int GetStartPressure() const;  // summary byte 5, 0 for none
    int GetMeanPressure() const;   // summary byte 6, 0 for none
    int GetP95Pressure() const;    // summary byte 7, 0 for none
    int GetUsage() const;          // summary word 10, 0 for none
    int GetSnoreIndex() const;     // summary word 18, 0 for none
    // Apneas and hypopneas an hour of use, in tenths; -1 without use.
    int GetAHI() const;
    int GetHighLeakMinutes() const;
    // Mean leak weighted by minutes, rounded; -1 without leak minutes.
    int GetMeanLeak() const;

private:
    void ReadChannels() const
    {
        if (m_pendingSource)
            LoadChannels();
    }
    void LoadChannels() const;
    void LimitToDeviceBlock(uint32_t blockSize) const;
    void KnowTherapyBounds() const
    {
        ReadChannels();
        if (!m_therapyBoundsKnown)
            ComputeTherapyBounds();
    }
    // Sets the first and last therapy minutes from the runs.
    void ComputeTherapyBounds() const;

    // An archive's days are held all at once and walked in turn: the members are ordered to leave no gaps, so
    // that a day takes three cache lines.
    // The therapy bounds are worked out at their first use after the runs were read from the file (from the runs
    // as stored, before the device block's cut).
    mutable bool m_therapyBoundsKnown = true;
    // Until the series are read: the offset of the entry that points at them, and where they are read from.
    uint32_t m_pendingEntry = 0;
    mutable ChannelSource* m_pendingSource = nullptr;
    mutable ItemSeries<PressureRun> m_runs;
    mutable DayLevelSeries m_snore;
    mutable DayLeakSeries m_leak;
    mutable DayEventSeries m_apneas;
    mutable DayEventSeries m_hypopneas;
    mutable DayDetailSeries m_detail;
    mutable int m_firstTherapyMinute = 0;
    mutable int m_lastTherapyMinute = 0;
};

}  // namespace Archive
