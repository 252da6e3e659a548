/*
 * Opens a card file set, reads the days of a date window and checks each day record, then maps
 * each therapy day to the last index session of that day. After a successful Open the set answers
 * queries on day blocks, pressure runs and session statistics, and can write a day's in-use mark
 * back to the user file. m_days and m_ownValues are parallel lists: ReadDays fills both, RemoveDay
 * erases both at the same index, and Clear empties every list together, so a failed or closed set
 * holds nothing.
 */
#include "app/data/cardsource/OpenCardSet.h"

#include <algorithm>

#include "app/data/cardfiles/SessionStatistics.h"
#include "app/data/cardfiles/UsrFileFormat.h"
#include "app/data/cardfiles/UsrFileLayout.h"
#include "app/data/model/TherapyDays.h"
#include "app/data/sourcehost/IProgress.h"
#include "platform/bytes/ByteFields.h"

using namespace VelkData;

namespace {

// A checked record is at least 64 bytes long, and its checksum covers bytes 0 through 62.
constexpr size_t kDayChecksumOffset = 63;

// A short day record carries no checksum; a long one ends with the 8-bit sum of its other bytes.
bool DayRecordChecks(OpenCardSet::DayRecord day)
{
    const platform::ByteReader record(day.data(), day.size());
    // le16 gives an empty optional when the record is too short for the form word; that is not the
    // short form, so such a record goes on to the length check.
    if (record.le16(kDayBlockListAtOffset) == kShortDayForm)
        return true;
    // A long record too short to hold its checksum byte fails the check rather than being read
    // past its end.
    if (!record.contains(kDayChecksumOffset, 1))
        return false;
    uint8_t sum = 0;
    // The sum wraps at 256: bytes adding up to 300 give 44, and the record passes only when byte
    // 63 is 44.
    for (size_t i = 0; i < kDayChecksumOffset; ++i)
        sum = static_cast<uint8_t>(sum + day[i]);
    return sum == day[kDayChecksumOffset];
}

}  // namespace

OpenCardSet::~OpenCardSet()
{
    m_files.Close();
}

void OpenCardSet::SetContext(VelkFile::UsrFileContext context)
{
    m_files.SetContext(std::move(context));
}

bool OpenCardSet::Open(const QString& path, const quillon::DateTime& from, const quillon::DateTime& to,
                       bool compliantDaysOnly, IProgress& progress)
{
    // Any earlier set is dropped first, so lists from a previous window never mix with this one.
    Close();
    try {
        progress.SetPos(1);
        if (!m_files.Open(path)) {
            Close();
            return false;
        }
        progress.SetPos(3);
        VelkFile::CVelkUsrFile& user = m_files.UserFile();
        const uint8_t* device = user.GetDeviceRecord();
        // Without a device record the model word is empty, but the model family text is still
        // worked out from the format version and the extended record.
        const auto modelWord = device ? platform::ByteReader(device, kDeviceRecordSize).le16(kModelWordOffset)
                                      : std::nullopt;
        m_modelFamily = ModelFamilyText(user.GetFormatVersion(), user.FindDeviceRecordEx() != nullptr, modelWord);
        ReadDays(from, to, compliantDaysOnly);
        m_missing = user.Missing();
        // Sessions are read only when some day survived and the index file opened; otherwise
        // m_sessionOfDay stays empty and SessionOfDay finds nothing.
        if (!m_days.empty() && m_files.IndexFile().IsOpen()) {
            ReadSessions(from, to);
            // Detail records count as missing when the user file says so, when the index ends
            // inside a record, or when any session's range runs past the end of the detail file.
            m_missing.detail = m_missing.detail || m_files.IndexFile().EndsInsideARecord() ||
                               m_files.DetailFile().AnyRangePastEnd(m_sessions);
            progress.SetPos(4);
        }
        // m_open is set only after every read succeeded, so DayCount gives 0 and DayInRange false
        // until then.
        m_open = true;
        progress.SetPos(5);
        return true;
    } catch (...) {
        Close();
        throw;
    }
}

void OpenCardSet::ReadDays(const quillon::DateTime& from, const quillon::DateTime& to, bool compliantDaysOnly)
{
    m_files.UserFile().DaysOfRange(m_days, from, to);
    if (compliantDaysOnly) {
        // The last day is kept whatever its use: it may be the day still being recorded.
        for (int i = static_cast<int>(m_days.size()) - 2; i >= 0; --i) {
            const platform::ByteReader record(m_days[static_cast<size_t>(i)]);
            // A record too short for the use word counts as 0 minutes and is dropped.
            if (record.le16(kDayUseOffset).value_or(0) < kCompliantMinutes)
                m_days.erase(m_days.begin() + i);
        }
    }
    // Check flags are worked out after the filtering, so flag i belongs to day i.
    m_ownValues.resize(m_days.size());
    for (size_t i = 0; i < m_days.size(); ++i)
        m_ownValues[i] = DayRecordChecks(m_days[i]);
}

void OpenCardSet::ReadSessions(const quillon::DateTime& from, const quillon::DateTime& to)
{
    m_files.SessionsOfDays(m_sessions, from, to);
    m_sessionOfDay.reserve(m_sessions.size());
    for (const _IndexItem& session : m_sessions)
        m_sessionOfDay.emplace_back(SessionTherapyPackedDate(session), session);
    // Sessions come in time order, which the stable sort keeps within a day: of one day's sessions the last
    // one stands.
    std::stable_sort(m_sessionOfDay.begin(), m_sessionOfDay.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto sameDay = [](const auto& a, const auto& b) { return a.first == b.first; };
    // Run on reverse iterators, unique keeps the first of each date seen from the end, which is
    // the day's last session, and packs the kept entries toward the back. Dates (5,A),(5,B),(6,C)
    // become (5,B),(6,C) once the front is erased, still in ascending date order.
    const auto last = std::unique(m_sessionOfDay.rbegin(), m_sessionOfDay.rend(), sameDay);
    m_sessionOfDay.erase(m_sessionOfDay.begin(), last.base());
}

void OpenCardSet::Close()
{
    m_files.Close();
    Clear();
}

void OpenCardSet::Clear()
{
    m_open = false;
    m_modelFamily.clear();
    m_days.clear();
    m_ownValues.clear();
    m_sessions.clear();
    m_sessionOfDay.clear();
    m_missing = {};
}

std::optional<_IndexItem> OpenCardSet::SessionOfDay(PackedDate day) const
{
    // The binary search relies on m_sessionOfDay being sorted by date with one entry per date, as
    // ReadSessions leaves it.
    const auto found = std::lower_bound(m_sessionOfDay.begin(), m_sessionOfDay.end(), day,
                                        [](const auto& entry, PackedDate date) { return entry.first < date; });
    if (found == m_sessionOfDay.end() || found->first != day)
        return std::nullopt;
    return found->second;
}

bool OpenCardSet::IsRunningDay(int day) const
{
    const PackedDate running = m_files.UserFile().RunningDayDate();
    // A running date of 0 means no day is being recorded; a day outside the list never counts as
    // running.
    return running != 0 && DayInRange(day) && DayDate(Day(day)) == running;
}

DayBlockItems OpenCardSet::Items(DayRecord day, uint8_t tag, size_t itemSize) const
{
    return DayBlockItems{m_files.UserFile().DayBlock(day, tag), itemSize};
}

std::span<const uint8_t> OpenCardSet::ItemBytes(DayRecord day, uint8_t tag) const
{
    const std::span<const uint8_t> block = m_files.UserFile().DayBlock(day, tag);
    // An empty block stays empty; otherwise the block's head of kBlockHeadSize bytes is skipped.
    return block.empty() ? block : block.subspan(kBlockHeadSize);
}

uint64_t OpenCardSet::EventCount(DayRecord day, std::initializer_list<uint8_t> tags) const
{
    uint64_t events = 0;
    for (const uint8_t tag : tags) {
        // Unlike Items, every block with the tag is counted, and the counts are those the blocks
        // state, not the items they hold.
        for (const auto block : m_files.UserFile().DayBlocks(day, tag))
            events += DayBlockItems{block, kEventItemSize}.statedCount();
    }
    return events;
}

int OpenCardSet::PressureAtMinute(DayRecord day, int minute) const
{
    const DayBlockItems runs = Items(day, kBlockPressureMinutes, kPressureRunSize);
    int64_t start = 0;
    for (size_t i = 0; i < runs.count(); ++i) {
        const auto run = runs.item(i);
        // Runs are (pressure, minutes) pairs laid end to end from minute 0. Runs (20,60),(24,30)
        // give 24 at minute 70 and 0 at minute 90; a negative minute also gives 0.
        if (start <= minute && minute < start + run[1])
            return run[0];
        start += run[1];
    }
    return 0;
}

std::array<uint8_t, kMinutesPerDay> OpenCardSet::PressureByMinute(DayRecord day) const
{
    std::array<uint8_t, kMinutesPerDay> pressures{};
    const DayBlockItems runs = Items(day, kBlockPressureMinutes, kPressureRunSize);
    size_t start = 0;
    for (size_t i = 0; i < runs.count() && start < pressures.size(); ++i) {
        const auto run = runs.item(i);
        // Runs are clipped to the day's minutes; minutes past the last run stay 0.
        const size_t end = std::min(start + run[1], pressures.size());
        std::fill(pressures.begin() + static_cast<std::ptrdiff_t>(start),
                  pressures.begin() + static_cast<std::ptrdiff_t>(end), run[0]);
        start = end;
    }
    return pressures;
}

bool OpenCardSet::ComputeSessionStats(const _IndexItem& session) const
{
    // On success the statistics area of the session's index record is flushed, but only when the
    // record's file offset is known; the result is true either way.
    if (!ComputeSessionStatistics(m_files.DetailFile(), session))
        return false;
    VelkFile::CVelkIdxFile& index = m_files.IndexFile();
    const int64_t record = index.FileOffsetOf(session);
    if (record >= 0)
        index.Flush(record + static_cast<int64_t>(kStatsFlagsOffset), kIndexStatisticsSize);
    return true;
}

bool OpenCardSet::SessionStatisticsAvailable(const _IndexItem& session) const
{
    // Statistics are computed only when the cache does not already hold them complete.
    return SessionStatisticsComplete(session) || ComputeSessionStats(session);
}

bool OpenCardSet::WriteDayInUse(int day, bool inUse)
{
    // The running day's mark is never changed.
    if (!DayInRange(day) || IsRunningDay(day))
        return false;
    DayRecord record = Day(day);
    // The record must reach the flags byte.
    if (record.size() <= kDayFlagsOffset)
        return false;
    VelkFile::CVelkUsrFile& user = m_files.UserFile();
    const int64_t at = user.FileOffsetOf(record);
    if (at < 0)
        return false;
    const uint8_t before = record[kDayFlagsOffset];
    // The bit is changed in memory first, then the one byte is flushed at its file position; a
    // failed flush restores the old byte so memory matches the file.
    record[kDayFlagsOffset] = inUse ? before | kDayInUse : before & ~kDayInUse;
    if (user.Flush(at + static_cast<int64_t>(kDayFlagsOffset), 1))
        return true;
    record[kDayFlagsOffset] = before;
    return false;
}

void OpenCardSet::RemoveDay(int day)
{
    // The index is not checked here; callers pass a day in range. Sessions are untouched.
    m_days.erase(m_days.begin() + day);
    m_ownValues.erase(m_ownValues.begin() + day);
}
