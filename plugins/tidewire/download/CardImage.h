#pragma once
// The memory image of a second-family device: 0x310000 bytes read on demand in 512-byte sectors, each sector at
// most once per scan. The scan finds the index entries newer than a card file's last day and copies their day
// blocks' lists; the running day, the newest settings and usage entries and, on request, the running day's
// detail records are read for the card file from the same image.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "PackedDate.h"
#include "download/CardNight.h"
#include "download/CardRunningDay.h"
#include "download/DeviceImage.h"
#include "download/SectorImage.h"
#include "download/SectorSource.h"

namespace tidewire {

inline constexpr uint32_t kFamilyBImageSize = 0x310000;
inline constexpr uint32_t kCardRunningDayAddress = 0x10000;
inline constexpr uint32_t kCardRunningDayAreaSize = 0x2000;
inline constexpr uint32_t kCardSummaryStreamAddress = 0x10020;
inline constexpr uint32_t kCardIndexPart1Address = 0x12000;
inline constexpr uint32_t kCardIndexPart2Address = 0x22000;
inline constexpr uint32_t kCardIndexEntries = 512;
inline constexpr uint32_t kCardIndexPartSize = 32;
inline constexpr uint32_t kCardIndexEntrySize = 64;  // the part-1 entry, then the part-2 entry
inline constexpr uint32_t kSettingsRingAddress = 0x16000;
inline constexpr uint32_t kSettingsRingEntries = 128;
inline constexpr uint32_t kSettingsEntrySize = 64;
inline constexpr uint32_t kUsageRingAddress = 0x18000;
inline constexpr uint32_t kUsageRingEntries = 512;
inline constexpr uint32_t kUsageEntrySize = 16;
inline constexpr uint32_t kDayBlocksAddress = 0x110000;
inline constexpr uint32_t kDayBlockSize = 2048;
inline constexpr uint32_t kCardDetailAddress = 0x210000;
inline constexpr uint32_t kCardDetailRecordBytes = 24;

// The lists of a day block, in the order the block and the card file keep them.
inline constexpr std::array<uint8_t, 5> kCardListTags{0x81, 0x83, 0x84, 0x82, 0x86};
inline constexpr std::array<uint32_t, 5> kCardListItemSizes{2, 3, 3, 4, 4};

// A new day: the index entry its block belongs to, and its five lists in the list data, each as its tag, its
// count (u32) and its items.
struct CardDayEntry
{
    uint32_t indexEntry = 0;
    size_t listOffset = 0;
    size_t listLength = 0;
    std::array<uint32_t, 5> counts{};  // N81, N83, N84, N82, N86
};

struct CardRunningDay
{
    std::array<uint8_t, kRunningDayEntrySize> entry{};
    PackedDate date = 0;
    uint32_t detailRecords = 0;  // what the summary stream accounts for
    std::vector<uint8_t> stream;  // the summary stream, 7680 bytes
};

class CCardImage
{
public:
    explicit CCardImage(ISectorSource& source);

    // Makes sure the bytes [start, start + length) are in the image; the bytes covered by the sectors read
    // (a multiple of 512) or 0 when the range lies outside the image or a sector could not be read.
    uint32_t ReadRange(uint32_t start, uint32_t length, ReadPhase phase);
    // Finds the used index entries whose sequence value is above lastSequence and whose date is after
    // lastDate, and those dated after lastNight (the file's last night), in index order, and copies their day
    // blocks' lists (counts that describe more than the block holds are cut down, in list order). The number of
    // new days, -1 when the index or a block could not be read.
    int ScanNewDays(uint32_t lastSequence, PackedDate lastDate, std::optional<PackedDate> lastNight = std::nullopt);
    // The same for the used index entries whose record is none of `held`, whatever their sequence value: the
    // nights a repaired file lacks, also one of a date that a night of the file with another record has.
    int ScanLackingDays(std::span<const CardNight> held);
    const std::vector<CardDayEntry>& NewDays() const { return m_newDays; }
    // The nights of the used index entries the last scan read, in index order.
    std::vector<CardNight> Nights() const;
    std::span<const uint8_t> ListData(const CardDayEntry& day) const;
    // The 64-byte index entry as the last scan put it together.
    std::span<const uint8_t, kCardIndexEntrySize> IndexEntry(uint32_t entry) const;

    // The running day from the device's running-day area; nothing when the area could not be read. Kept for
    // the detail read.
    std::optional<CardRunningDay> ReadRunningDay();
    // The newest entry of the settings ring and of the usage ring; nothing when the ring has none or could
    // not be read (ReadFailed tells which).
    std::optional<std::array<uint8_t, kSettingsEntrySize>> NewestSettings();
    std::optional<std::array<uint8_t, kUsageEntrySize>> NewestUsage();
    // The running day's detail records (24 bytes each) before the first erased one; nothing without a running
    // day read first or when the detail area could not be read.
    std::optional<std::vector<uint8_t>> ReadDetail();
    const std::optional<CardRunningDay>& RunningDay() const { return m_runningDay; }

    // A sector source failure since the last scan: the system's message when it threw, else empty.
    bool ReadFailed() const { return m_memory.ReadFailed(); }
    const std::string& SystemError() const { return m_memory.SystemError(); }
    // Where reads of several sectors show their progress; none by default.
    void SetProgress(IReadProgress* progress) { m_memory.SetProgress(progress); }

private:
    void Reset();
    // The scan of the used index entries (an erased date is never used) that `wanted` takes.
    using ScanChoice =
        std::function<bool(std::span<const uint8_t, kCardIndexEntrySize> record, uint32_t sequence, PackedDate date)>;
    int Scan(const ScanChoice& wanted);
    std::optional<size_t> NewestOf(uint32_t address, uint32_t entries, uint32_t entrySize);

    SectorImage m_memory;
    std::vector<uint8_t> m_index;
    std::vector<CardDayEntry> m_newDays;
    std::vector<uint8_t> m_listData;
    std::optional<CardRunningDay> m_runningDay;
};

}  // namespace tidewire
