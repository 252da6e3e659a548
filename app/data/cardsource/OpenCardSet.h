#pragma once
// The open card file set and what Open read of it: the days of the selected window, whether each day's record
// passed its check, and the index sessions of those days. The parts of the card source read the set; only the
// source opens and closes it, and only the day list takes days out of it.
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <QString>

#include "PackedDate.h"
#include "app/data/cardfiles/VelkFiles.h"
#include "app/data/model/CardDayRecord.h"
#include "app/data/model/CardRecords.h"
#include "app/data/model/DateTime.h"
#include "app/data/model/MissingData.h"

class IProgress;

class OpenCardSet
{
public:
    using DayRecord = VelkFile::CVelkUsrFile::DayRecord;

    // Days with less use than this are left out when only compliant days are asked for.
    static constexpr int kCompliantMinutes = 240;

    OpenCardSet() = default;
    ~OpenCardSet();
    OpenCardSet(const OpenCardSet&) = delete;
    OpenCardSet& operator=(const OpenCardSet&) = delete;

    // What the user-file reader needs of the program; applies from the next Open.
    void SetContext(VelkFile::UsrFileContext context);

    // Opens the files of the user file at `path` and reads the days from `from` through `to` (the last day is
    // kept whatever its use when only compliant days are asked for). Throws quillon::FileNotFound when the
    // file does not exist; false when it cannot be read. Nothing of a set that failed stays open.
    bool Open(const QString& path, const quillon::DateTime& from, const quillon::DateTime& to,
              bool compliantDaysOnly, IProgress& progress);
    void Close();
    bool IsOpen() const { return m_open; }

    const std::vector<DayRecord>& Days() const { return m_days; }
    int DayCount() const { return m_open ? static_cast<int>(m_days.size()) : 0; }
    bool DayInRange(int day) const { return m_open && day >= 0 && static_cast<size_t>(day) < m_days.size(); }
    DayRecord Day(int day) const { return m_days[static_cast<size_t>(day)]; }
    const std::vector<VelkData::_IndexItem>& Sessions() const { return m_sessions; }
    // Whether each day's record passed its check (a short record, or a long one with the right checksum).
    const std::vector<bool>& OwnValuesFlags() const { return m_ownValues; }
    // The session of a therapy day: the last session of that day in the index.
    std::optional<VelkData::_IndexItem> SessionOfDay(PackedDate day) const;
    // The day the device is still recording: it can be neither deleted nor restored.
    bool IsRunningDay(int day) const;

    // The first of the day's blocks with this tag, its items of this size; empty when the day has none.
    VelkData::DayBlockItems Items(DayRecord day, uint8_t tag, size_t itemSize) const;
    // The items of the first block, without the block's head.
    std::span<const uint8_t> ItemBytes(DayRecord day, uint8_t tag) const;
    // The stated event counts of every block with one of these tags.
    uint64_t EventCount(DayRecord day, std::initializer_list<uint8_t> tags) const;
    // The day's pressure (half units) at a minute of the therapy day (0 is 12:00); 0 when no run covers it.
    int PressureAtMinute(DayRecord day, int minute) const;
    // The day's pressure at every minute of the therapy day.
    std::array<uint8_t, VelkData::kMinutesPerDay> PressureByMinute(DayRecord day) const;

    // What the set's files name but lack (they were cut short, or blocks cannot be read whole): days of the user
    // file, or detail records of the sessions in the window. The set opens with what can be read.
    const MissingData& Missing() const { return m_missing; }

    // The model family text, worked out once when the set opens.
    const QString& ModelFamily() const { return m_modelFamily; }

    // The session's statistics are in its cache, or can be computed now from its detail records (and are then
    // written to the index file).
    bool SessionStatisticsAvailable(const VelkData::_IndexItem& session) const;
    bool ComputeSessionStats(const VelkData::_IndexItem& session) const;

    // Sets or clears the day's in-use mark in the user file and flushes it; false (mark as it was) when it could
    // not be written.
    bool WriteDayInUse(int day, bool inUse);
    void RemoveDay(int day);

    // The open readers. Reading through them changes nothing of the set's lists.
    VelkFile::CVelkFiles& Files() const { return m_files; }

private:
    void ReadDays(const quillon::DateTime& from, const quillon::DateTime& to, bool compliantDaysOnly);
    void ReadSessions(const quillon::DateTime& from, const quillon::DateTime& to);
    void Clear();

    mutable VelkFile::CVelkFiles m_files;
    bool m_open = false;
    QString m_modelFamily;
    std::vector<DayRecord> m_days;
    std::vector<bool> m_ownValues;
    std::vector<VelkData::_IndexItem> m_sessions;
    // The session of each therapy day, by date.
    std::vector<std::pair<PackedDate, VelkData::_IndexItem>> m_sessionOfDay;
    MissingData m_missing;
};
