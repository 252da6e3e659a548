// A day record's values, therapy bounds and usage hours.
#include "app/data/archive/ArchiveDay.h"

#include <algorithm>

namespace Archive {

static_assert(sizeof(ArchiveDay) <= 192, "an archive's days are walked in turn: keep a day within three cache lines");

namespace {

constexpr uint16_t kNoWord = 0xFFFF;
constexpr uint8_t kNoByte = 0xFF;

// Packs a date so that keys order like dates: the day takes bits 0 to 4 (up to 31) and the month
// bits 5 to 8 (up to 15). For example, 2024-03-15 gives 2024*512 + 3*32 + 15 = 1036399.
DateKey MakeKey(int64_t year, int month, int day)
{
    return year << 9 | month << 5 | day;
}

}  // namespace

DateKey KeyOf(const QDate& date)
{
    return MakeKey(date.year(), date.month(), date.day());
}

QDate DateOf(DateKey key)
{
    // Reverses MakeKey. The year above bit 9 is the full year, not an offset.
    return QDate(static_cast<int>(key >> 9), static_cast<int>((key >> 5) & 0x0F), static_cast<int>(key & 0x1F));
}

void DayFilter::SetWindow(const QDate& from, const QDate& to)
{
    // An unset end opens the window on that side: 0 is below every key and INT64_MAX is above
    // every key, so InWindow passes any date there.
    m_from = from.isValid() ? KeyOf(from) : 0;
    m_to = to.isValid() ? KeyOf(to) : INT64_MAX;
}

void ArchiveDay::SetDetail(std::span<const uint8_t> records)
{
    // Any pending read of the series from the file runs before the detail view is set, not after
    // it.
    ReadChannels();
    m_detail.View(records);
}

void ArchiveDay::SetFromItems(const std::array<uint8_t, kSummarySize>& daySummary, const DayItems& items)
{
    // Clears the pending source so that no later lazy read replaces the items filled below.
    FreeChannels();
    summary = daySummary;
    deleted = false;
    selected = false;
    runningDay = false;
    entryOffset = 0;
    const auto fill = []<typename Item>(ItemSeries<Item>& series, const std::vector<uint8_t>& bytes) {
        // Only whole items are decoded. For example, 7 bytes of 3-byte events give two items, and
        // the last byte is dropped.
        for (size_t at = 0; at + Item::kSize <= bytes.size(); at += Item::kSize)
            series.Append(Item::Decode(bytes.data() + at));
    };
    fill(m_runs, items.runs);
    fill(m_apneas.items, items.apneas);
    fill(m_hypopneas.items, items.hypopneas);
    fill(m_snore.items, items.snore);
    fill(m_leak.items, items.leak);
    ComputeTherapyBounds();
}

void ArchiveDay::FreeChannels()
{
    m_pendingSource = nullptr;
    m_pendingEntry = 0;
    m_runs.Clear();
    m_snore.items.Clear();
    m_leak.items.Clear();
    m_leak.Forget();
    m_apneas.items.Clear();
    m_hypopneas.items.Clear();
    m_detail.Clear();
    // An empty day has known bounds of 0. Callers that fill runs recompute them.
    m_therapyBoundsKnown = true;
    m_firstTherapyMinute = 0;
    m_lastTherapyMinute = 0;
}

void ArchiveDay::ComputeTherapyBounds() const
{
    const auto bytes = m_runs.Bytes();
    const size_t end = bytes.size();
    int minute = 0;
    size_t at = 0;
    // Each run is a pressure step byte then a minutes byte. Leading runs with step 0 only add
    // their minutes. For runs (0,30),(5,60),(0,10),(6,20), the first therapy minute is 30.
    for (; at < end && bytes[at] == 0; at += PressureRun::kSize)
        minute += bytes[at + 1];
    m_firstTherapyMinute = at < end ? minute : 0;
    int lastMinute = 0;
    // Continuing that example, the minute reaches 90, 100 and 120. The last minute keeps the end
    // of the last run with a step, which gives 90 and then 120. With no stepped run, both bounds
    // are 0.
    for (; at < end; at += PressureRun::kSize) {
        minute += bytes[at + 1];
        lastMinute = bytes[at] > 0 ? minute : lastMinute;
    }
    m_lastTherapyMinute = lastMinute;
    m_therapyBoundsKnown = true;
}

void ArchiveDay::ComputeUsageHours()
{
    constexpr int kLastHour = 23;
    // The start is rounded down and the end up, so minutes 30 to 120 give hours 0 to 2.
    startHour = FirstTherapyMinute() / 60;
    endHour = (LastTherapyMinute() + 59) / 60;
    // Equal hours would give an empty window, so it is widened by one hour. It is widened downward
    // when the end is already at hour 23 or later.
    if (startHour == endHour) {
        if (endHour >= kLastHour)
            --startHour;
        else
            ++endHour;
    }
    windowStartHour = startHour;
    windowHours = endHour - startHour;
}

int ArchiveDay::PressureAtMinute(int minute) const
{
    int start = 0;
    for (const PressureRun run : Runs()) {
        // Runs follow one another from minute 0. A minute before 0 or past their total gives 0.
        if (minute >= start && minute < start + run.minutes)
            return run.step;
        start += run.minutes;
    }
    return 0;
}

int ArchiveDay::TotalRunMinutes() const
{
    int minutes = 0;
    for (const PressureRun run : Runs())
        minutes += run.minutes;
    return minutes;
}

PackedDate ArchiveDay::GetDate() const
{
    return static_cast<PackedDate>(summary[kSummaryDateOffset] | summary[kSummaryDateOffset + 1] << 8);
}

int ArchiveDay::GetStartPressure() const
{
    const uint8_t value = summary[kSummaryStartPressureOffset];
    return value == kNoByte ? 0 : value;
}

int ArchiveDay::GetMeanPressure() const
{
    const uint8_t value = summary[kSummaryMeanPressureOffset];
    return value == kNoByte ? 0 : value;
}

int ArchiveDay::GetP95Pressure() const
{
    const uint8_t value = summary[kSummaryP95PressureOffset];
    return value == kNoByte ? 0 : value;
}

int ArchiveDay::GetUsage() const
{
    const uint16_t value = static_cast<uint16_t>(summary[kSummaryUsageOffset] | summary[kSummaryUsageOffset + 1] << 8);
    // 0xFFFF marks no value, like 0xFF for the byte fields.
    return value == kNoWord ? 0 : value;
}

int ArchiveDay::GetSnoreIndex() const
{
    const uint16_t value =
        static_cast<uint16_t>(summary[kSummarySnoreIndexOffset] | summary[kSummarySnoreIndexOffset + 1] << 8);
    return value == kNoWord ? 0 : value;
}

int ArchiveDay::GetAHI() const
{
    const int usage = GetUsage();
    if (usage == 0)
        return -1;
    const int64_t events = static_cast<int64_t>(Apneas().items.size() + Hypopneas().items.size());
    // Events an hour in tenths, rounded half up, with usage in minutes. For example, 15 events
    // over 420 minutes give (9000 + 210) / 420 = 21, which is 2.1.
    return static_cast<int>((events * 600 + usage / 2) / usage);
}

int ArchiveDay::GetHighLeakMinutes() const
{
    return Leak().HighLeakMinutes();
}

int ArchiveDay::GetMeanLeak() const
{
    uint64_t weighted = 0;
    uint64_t minutes = 0;
    for (const LevelItem item : Leak().items) {
        weighted += uint64_t{item.value} * item.minutes;
        minutes += item.minutes;
    }
    if (minutes == 0)
        return -1;
    // For example, a leak of 10 for 30 minutes and 20 for 10 minutes gives (500 + 20) / 40 = 13.
    return static_cast<int>((weighted + minutes / 2) / minutes);
}

std::array<uint8_t, kSummarySize> ArchiveDay::SummaryToWrite() const
{
    auto bytes = summary;
    // Only the valid bit changes; the other flag bits keep their stored values.
    if (deleted)
        bytes[kSummaryFlagsOffset] &= static_cast<uint8_t>(~kValidFlag);
    else
        bytes[kSummaryFlagsOffset] |= kValidFlag;
    return bytes;
}

}  // namespace Archive
