#pragma once
// The memory card's user file: the patient record, the device records, the therapy settings, the list of therapy
// days with their per-day blocks, and the running day (the day in progress). The whole file is one view that is
// never moved while the file is open, so the record pointers and the day list stay valid until Close or the
// next Open. The patient record and the settings are changed in place and written back by SaveUserInfo and
// SaveSettings (and, when never saved, on Close); the device records too are watched for changes. A change
// through a day record or a day block must be flushed at once.
//
// The file comes from outside: every block, record and list is checked to lie wholly inside the file before it
// is used. A mandatory block that does not (or does not carry its tag) fails the open with "FileError"; an
// optional one counts as absent.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <QString>

#include "PackedDate.h"
#include "app/data/model/DateTime.h"
#include "app/data/model/MissingData.h"
#include "app/data/cardfiles/DayBlockLists.h"
#include "app/data/cardfiles/MemFileMapping.h"
#include "app/data/model/RunningDaySummary.h"
#include "app/data/cardfiles/UsrFileContext.h"

namespace VelkFile {

class CVelkUsrFile : public CMemFileMapping
{
public:
    static constexpr uint32_t kRecordUnit = 2048;

    // A day record as the day list holds it: 20 bytes (short form) or 64 (long form), in the file's view or,
    // for the running day, in memory.
    using DayRecord = std::span<uint8_t>;

    CVelkUsrFile();
    ~CVelkUsrFile() override;

    void SetContext(UsrFileContext context);

    // Opens and reads the file (the mode is ignored). False when the file cannot be opened or its header,
    // patient, device, extended device or fixed settings record cannot be read; "FileError" is reported for
    // the latter.
    bool Open(const QString& path, int mode = 0) override;
    void Close() override;
    // With the running day's date as key, `offset` is a reference from the running day's block list and the
    // in-memory block is returned; otherwise the file's bytes.
    uint8_t* PointerAt(int64_t offset, uint64_t length, PackedDate key = 0) override;
    // Where bytes handed out by this reader (a day record, a block) lie in the file; -1 when they are not
    // wholly inside its view.
    int64_t FileOffsetOf(std::span<const uint8_t> bytes);

    // The day list: one record per date, sorted by date.
    const std::vector<DayRecord>& Days() const { return m_days; }
    // The day records whose date lies from `from` through `to` (dates only). False when not open.
    bool DaysOfRange(std::vector<DayRecord>& result, const quillon::DateTime& from,
                     const quillon::DateTime& to) const;
    // A block of a day (tag 0x81 to 0x87) from the day's block list: tag, item count and all its items. Empty
    // when the day has no such block or the first entry with this tag names no block carrying the tag wholly
    // inside the file. A day's block list is read once, at its first lookup; later lookups are cheap.
    std::span<uint8_t> DayBlock(DayRecord day, uint8_t tag);
    // Every block of the day's block list with this tag that carries its tag and lies wholly inside the file,
    // in list order.
    std::vector<std::span<uint8_t>> DayBlocks(DayRecord day, uint8_t tag);

    // The bytes after the tag of each record; null when absent.
    uint8_t* GetUserInfo() const { return m_patient; }
    uint8_t* GetDeviceRecord() const { return m_device; }
    uint8_t* FindDeviceRecordEx();
    uint8_t* GetDeviceUsage();
    // The 64 setting bytes of the settings record; null when the settings were not found.
    uint8_t* GetSettings() const { return m_settings; }

    uint32_t GetFormatVersion() const;
    // The flags of the format version and ModelFamilyText.
    uint32_t GetFormatFlags();
    // The model family text of the current card source when there is one, else OwnModelFamilyText. While the
    // file is open this is the answer taken once at open, as soon as the file's own records were read.
    QString ModelFamilyText();
    // The model family text from this file's own version word and device records. A card source answers its
    // own model-family question with this one (never with ModelFamilyText, which may ask that source again).
    QString OwnModelFamilyText();
    QString GetDeviceText0() const;
    QString GetSerialNo() const;

    // Flushes the patient record (tag and 476 bytes), then refreshes the backup copy. 0 without a patient record.
    int SaveUserInfo();
    // Marks the settings as changed (flag byte 1), recomputes their checksum and flushes the settings record,
    // then refreshes the backup copy. 0 when no settings were found.
    int SaveSettings();

    // The date of the running day when it was summarised into the day list, else 0.
    PackedDate RunningDayDate() const { return m_runningDayDate; }
    // The first and last date of the day list before deleted days were dropped (2000-01-01 when it is empty),
    // for the program's data and shown windows.
    quillon::DateTime DataFirstDay() const { return m_firstDay; }
    quillon::DateTime DataLastDay() const { return m_lastDay; }
    // What the file names but lacks: the day list (wherever it lies), day entries or the running-day block reach
    // past the file's end (days), the running day's detail records do (detail), or optional records do (other).
    // In a file of the second family's download layout a pointer that names the wrong place is damage too
    // (other): the day list, a first entry or link that names no whole day entry (DayEntrySearch), the running
    // day's pointer or block, a last day that does not fit the nights, the directory's detail entry; a patient,
    // device, directory or settings block at its fixed place whose tag is one bit off (read as the file's damaged
    // block); two records of one date (nights or a night and the running day; the day list keeps one). The days
    // that could be read are in the day list all the same: in a damaged file every whole day entry found.
    const MissingData& Missing() const { return m_missing; }
    // Whether the device records say the data come from a bilevel device; nothing when they do not say.
    std::optional<bool> IsBilevel() const { return m_bilevel; }

private:
    bool ReadRecords();
    bool ReadSettings();
    // Where the running day, the last day it is compared with and its detail records are read: as the header and
    // the directory name them, or, in a file of the download's layout that names the wrong place, as the layout
    // keeps them (the damage noted in Missing).
    struct RunningDayPlaces
    {
        uint32_t block = 0;
        uint32_t lastDay = 0;
        std::optional<uint32_t> detail;
    };
    RunningDayPlaces FindRunningDayPlaces();
    // The running-day block at the offset, with its three tags, wholly inside the file; null otherwise.
    const uint8_t* RunningDayBlockAt(uint32_t offset);
    void ReadRunningDay();
    void ReadDayList();
    void SettleDayList();
    // Whether a block named by a day's block list reaches past the end of the file.
    bool DayBlocksPastEnd();
    void Fail();
    void RefreshBackup();

    // The file's bytes [offset, offset + length) when they lie wholly inside it.
    uint8_t* FileBytes(uint64_t offset, uint64_t length);
    uint32_t HeaderWord(size_t offset);
    // The block a header field names: in a file of the download's layout the one the layout keeps there, whatever
    // the field says (a field that says otherwise is damage, told at open).
    uint32_t BlockPlace(size_t field);
    // The record behind a header offset: its tag must be `tag` and `length` bytes must follow it.
    uint8_t* TaggedRecord(uint32_t offset, uint8_t tag, uint64_t length);
    // A tagged record that is handed out for changing: watched, so that a change never flushed is written back.
    uint8_t* WatchedRecord(uint32_t offset, uint8_t tag, uint64_t length);
    // The offset in the first directory entry with this tag; nothing without a directory or such an entry.
    std::optional<uint32_t> DirectoryEntry(uint8_t tag);
    // The model family (the current card source's, else the file's own) and the flags it gives.
    struct Format
    {
        QString modelFamily;
        uint32_t flags = 0;
    };
    Format AskFormat();
    uint8_t* BlockListOf(DayRecord day, uint64_t& available);
    // The entries of the day's block list, read at the first call for the day and kept until Close.
    DayBlockLists::Entries DayBlockEntries(DayRecord day);
    void ReadDayBlockEntries(DayRecord day, std::vector<DayBlockLists::Entry>& entries);
    // A block's bytes: the running day's in-memory block when the key is the running day's date, else the file's.
    uint8_t* BlockBytes(uint32_t reference, uint64_t length, PackedDate key);
    uint8_t* RunningDayBlock(uint32_t reference, uint64_t length);

    UsrFileContext m_context;
    std::optional<Format> m_format;  // taken at open
    DayBlockLists m_dayBlocks;
    std::vector<DayBlockLists::Entry> m_readEntries;  // a day's entries as they are read, before they are kept
    uint8_t* m_patient = nullptr;
    uint8_t* m_device = nullptr;
    uint8_t* m_settings = nullptr;
    int64_t m_settingsOffset = -1;
    std::optional<bool> m_bilevel;
    std::vector<DayRecord> m_days;
    quillon::DateTime m_firstDay;
    quillon::DateTime m_lastDay;
    RunningDay m_runningDay;
    PackedDate m_runningDayDate = 0;
    PackedDate m_lastNight = 0;     // the latest date of the day list's entries
    bool m_downloadLayout = false;  // the file has the card layout of the second family's download
    MissingData m_missing;
};

}  // namespace VelkFile
