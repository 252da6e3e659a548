/*
 * Holds a second-family device's memory as sectors read on demand, plus a 512-entry index put
 * together from two 32-byte halves per entry. Scan clears everything, reads both index halves and
 * joins them. Then, for each used entry that the choice accepts, it reads the entry's 2048-byte
 * day block and appends its five lists in file form (tag, LE32 count, items) to one buffer,
 * recording where each day's lists lie. ScanNewDays and ScanLackingDays differ only in that
 * choice. ReadRunningDay keeps the running day so that ReadDetail can size its read, and the
 * newest settings and usage entries come from reading their whole rings.
 */
#include "download/CardImage.h"

#include <algorithm>
#include <exception>

#include "platform/bytes/ByteFields.h"

namespace tidewire {

namespace {

// Offsets within the joined 64-byte entry: the used mark at byte 4, the LE16 date at byte 2, the
// LE32 sequence at byte 20.
constexpr uint8_t kUsedCardEntry = 0x3D;
constexpr size_t kCardEntryMarkAt = 4;
constexpr size_t kCardEntryDateAt = 2;
constexpr size_t kCardEntrySequenceAt = 20;
constexpr PackedDate kErasedDate = 0xFFFF;
// A day block starts with the five LE32 counts, 20 bytes, followed by the items of each list in
// turn.
constexpr uint32_t kDayBlockCountsSize = 20;
constexpr uint16_t kErasedDetailStart = 0xFFFF;

// Little-endian, four bytes: 300 gives 2C 01 00 00.
void AppendCount(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// The block's counts, cut down in list order when their lists would not fit into the block: a count larger
// than the room left takes what is left, and the lists after it get none.
std::array<uint32_t, 5> BlockCounts(std::span<const uint8_t> block)
{
    const platform::ByteReader reader(block);
    std::array<uint32_t, 5> counts{};
    // The sum is kept in 64 bits so that huge counts from an erased or corrupt block cannot wrap
    // past the check.
    uint64_t length = kDayBlockCountsSize;
    for (size_t list = 0; list < counts.size(); ++list) {
        counts[list] = reader.le32(4 * list).value_or(0);
        length += uint64_t{counts[list]} * kCardListItemSizes[list];
    }
    if (length <= kDayBlockSize)
        return counts;
    // Counts are cut with 2028 bytes of room. For example, with a first count of 1000 (2000
    // bytes), 28 bytes are left; a second count of 20 (60 bytes) drops to 9, and every later
    // nonzero count becomes 0.
    uint32_t room = kDayBlockSize - kDayBlockCountsSize;
    for (size_t list = 0; list < counts.size(); ++list) {
        const uint64_t bytes = uint64_t{counts[list]} * kCardListItemSizes[list];
        if (bytes > room) {
            counts[list] = room / kCardListItemSizes[list];
            room = 0;
        } else {
            room -= static_cast<uint32_t>(bytes);
        }
    }
    return counts;
}

// The date of a used index entry (an erased date is never used).
std::optional<PackedDate> UsedDate(std::span<const uint8_t> entry)
{
    const platform::ByteReader index(entry);
    // A date that cannot be read counts as erased, so the entry is not used.
    const PackedDate date = index.le16(kCardEntryDateAt).value_or(kErasedDate);
    if (index.u8(kCardEntryMarkAt) != kUsedCardEntry || date == kErasedDate)
        return std::nullopt;
    return date;
}

}  // namespace

CCardImage::CCardImage(ISectorSource& source)
    : m_memory(source, kFamilyBImageSize),
      m_index(size_t{kCardIndexEntries} * kCardIndexEntrySize, 0xFF)
{
}

void CCardImage::Reset()
{
    // Clearing the image makes a scan read every sector afresh. It also drops the running day, so
    // ReadRunningDay must follow a scan before any ReadDetail.
    m_memory.Clear();
    std::fill(m_index.begin(), m_index.end(), 0xFF);
    m_newDays.clear();
    m_listData.clear();
    m_runningDay.reset();
}

uint32_t CCardImage::ReadRange(uint32_t start, uint32_t length, ReadPhase phase)
{
    return m_memory.ReadRange(start, length, phase);
}

int CCardImage::ScanNewDays(uint32_t lastSequence, PackedDate lastDate, std::optional<PackedDate> lastNight)
{
    return Scan([&](std::span<const uint8_t, kCardIndexEntrySize>, uint32_t sequence, PackedDate date) {
        // A day is taken when both its sequence and its date are past the file's last day, or,
        // given a last night, when its date alone is after it. With lastSequence 40, an entry of
        // sequence 41 on lastDate itself is not taken.
        return (sequence > lastSequence && date > lastDate) || (lastNight && date > *lastNight);
    });
}

int CCardImage::ScanLackingDays(std::span<const CardNight> held)
{
    return Scan([&](std::span<const uint8_t, kCardIndexEntrySize> record, uint32_t, PackedDate) {
        // Whole records are compared, so a night whose record differs from every held one is read
        // even if its date matches.
        return std::find(held.begin(), held.end(), CardNightOf(record)) == held.end();
    });
}

std::vector<CardNight> CCardImage::Nights() const
{
    std::vector<CardNight> nights;
    for (uint32_t entry = 0; entry < kCardIndexEntries; ++entry) {
        if (UsedDate(IndexEntry(entry)))
            nights.push_back(CardNightOf(IndexEntry(entry)));
    }
    return nights;
}

int CCardImage::Scan(const ScanChoice& wanted)
{
    Reset();
    // Both halves of every entry are stored: a half that cannot be read fails the scan.
    if (ReadRange(kCardRunningDayAddress, kCardRunningHeaderSize, ReadPhase::Slots) == 0 ||
        ReadRange(kCardIndexPart1Address, kCardIndexEntries * kCardIndexPartSize, ReadPhase::Slots) == 0 ||
        ReadRange(kCardIndexPart2Address, kCardIndexEntries * kCardIndexPartSize, ReadPhase::Index) == 0)
        return -1;
    for (uint32_t entry = 0; entry < kCardIndexEntries; ++entry) {
        // Entry n's half lies at the half's address + n × 32.
        const auto part = [&](uint32_t address) { return m_memory.Bytes().begin() + address + entry * kCardIndexPartSize; };
        const auto to = m_index.begin() + entry * kCardIndexEntrySize;
        // The part-1 half fills bytes 0–31 of the joined entry, and the part-2 half fills bytes
        // 32–63.
        std::copy_n(part(kCardIndexPart1Address), kCardIndexPartSize, to);
        std::copy_n(part(kCardIndexPart2Address), kCardIndexPartSize, to + kCardIndexPartSize);
    }

    for (uint32_t entry = 0; entry < kCardIndexEntries; ++entry) {
        const std::optional<PackedDate> date = UsedDate(IndexEntry(entry));
        if (!date)
            continue;
        const uint32_t sequence = platform::ByteReader(IndexEntry(entry)).le32(kCardEntrySequenceAt).value_or(0);
        if (!wanted(IndexEntry(entry), sequence, *date))
            continue;
        // A block that cannot be read fails the scan: its day would never be asked for again.
        const uint32_t address = kDayBlocksAddress + entry * kDayBlockSize;
        // For example, entry 3's block lies at 0x110000 + 3 × 2048 = 0x111800.
        if (ReadRange(address, kDayBlockSize, ReadPhase::Days) == 0)
            return -1;
        const std::span<const uint8_t> block(m_memory.Bytes().data() + address, kDayBlockSize);
        CardDayEntry day;
        day.indexEntry = entry;
        // The offset is taken before appending, so it points at this day's first list tag.
        day.listOffset = m_listData.size();
        day.counts = BlockCounts(block);
        // Items follow one another from byte 20; because BlockCounts cut the counts to fit,
        // itemsAt + bytes never passes the block's end.
        size_t itemsAt = kDayBlockCountsSize;
        for (size_t list = 0; list < day.counts.size(); ++list) {
            const size_t bytes = size_t{day.counts[list]} * kCardListItemSizes[list];
            m_listData.push_back(kCardListTags[list]);
            AppendCount(m_listData, day.counts[list]);
            m_listData.insert(m_listData.end(), block.begin() + static_cast<std::ptrdiff_t>(itemsAt),
                              block.begin() + static_cast<std::ptrdiff_t>(itemsAt + bytes));
            itemsAt += bytes;
        }
        day.listLength = m_listData.size() - day.listOffset;
        m_newDays.push_back(day);
    }
    return static_cast<int>(m_newDays.size());
}

std::span<const uint8_t> CCardImage::ListData(const CardDayEntry& day) const
{
    // The span points into the list buffer, so the next scan invalidates it.
    return std::span<const uint8_t>(m_listData).subspan(day.listOffset, day.listLength);
}

std::span<const uint8_t, kCardIndexEntrySize> CCardImage::IndexEntry(uint32_t entry) const
{
    // Not range-checked: entry must be below kCardIndexEntries.
    return std::span<const uint8_t, kCardIndexEntrySize>(m_index.data() + size_t{entry} * kCardIndexEntrySize,
                                                         kCardIndexEntrySize);
}

std::optional<CardRunningDay> CCardImage::ReadRunningDay()
{
    // Cleared first so that a failed read leaves no running day, and ReadDetail then gives
    // nothing.
    m_runningDay.reset();
    if (ReadRange(kCardRunningDayAddress, kCardRunningDayAreaSize, ReadPhase::Slots) == 0)
        return std::nullopt;
    CardRunningDay running;
    running.entry = RunningDayEntry(
        std::span<const uint8_t, kCardRunningHeaderSize>(m_memory.Bytes().data() + kCardRunningDayAddress, kCardRunningHeaderSize));
    // The date is LE16 from bytes 1 and 2 of the entry.
    running.date = static_cast<PackedDate>(running.entry[1] | running.entry[2] << 8);
    const auto stream = m_memory.Bytes().begin() + kCardSummaryStreamAddress;
    running.stream.assign(stream, stream + kCardSummaryStreamSize);
    running.detailRecords = CardDetailRecordCount(running.stream);
    m_runningDay = running;
    return running;
}

std::optional<size_t> CCardImage::NewestOf(uint32_t address, uint32_t entries, uint32_t entrySize)
{
    if (ReadRange(address, entries * entrySize, ReadPhase::Slots) == 0)
        return std::nullopt;
    // Gives the index of the newest entry within the ring, not its address.
    return NewestRingEntry(std::span<const uint8_t>(m_memory.Bytes().data() + address, size_t{entries} * entrySize), entrySize);
}

std::optional<std::array<uint8_t, kSettingsEntrySize>> CCardImage::NewestSettings()
{
    const auto newest = NewestOf(kSettingsRingAddress, kSettingsRingEntries, kSettingsEntrySize);
    if (!newest)
        return std::nullopt;
    std::array<uint8_t, kSettingsEntrySize> entry{};
    // For example, newest entry 5 lies at 0x16000 + 5 × 64 = 0x16140.
    std::copy_n(m_memory.Bytes().begin() + static_cast<std::ptrdiff_t>(kSettingsRingAddress + *newest * kSettingsEntrySize),
                entry.size(), entry.begin());
    return entry;
}

std::optional<std::array<uint8_t, kUsageEntrySize>> CCardImage::NewestUsage()
{
    const auto newest = NewestOf(kUsageRingAddress, kUsageRingEntries, kUsageEntrySize);
    if (!newest)
        return std::nullopt;
    std::array<uint8_t, kUsageEntrySize> entry{};
    // For example, newest entry 3 lies at 0x18000 + 3 × 16 = 0x18030.
    std::copy_n(m_memory.Bytes().begin() + static_cast<std::ptrdiff_t>(kUsageRingAddress + *newest * kUsageEntrySize),
                entry.size(), entry.begin());
    return entry;
}

std::optional<std::vector<uint8_t>> CCardImage::ReadDetail()
{
    if (!m_runningDay)
        return std::nullopt;
    // However many records the summary stream claims, no more than kMostCardDetailRecords are
    // read.
    const uint32_t records = std::min(m_runningDay->detailRecords, kMostCardDetailRecords);
    if (ReadRange(kCardDetailAddress, records * kCardDetailRecordBytes, ReadPhase::Slots) == 0)
        return std::nullopt;
    uint32_t kept = 0;
    // The records stop at the first one starting with 0xFFFF; anything after it is dropped.
    while (kept < records) {
        const uint8_t* record = m_memory.Bytes().data() + kCardDetailAddress + size_t{kept} * kCardDetailRecordBytes;
        if ((record[0] | record[1] << 8) == kErasedDetailStart)
            break;
        ++kept;
    }
    const auto first = m_memory.Bytes().begin() + kCardDetailAddress;
    return std::vector<uint8_t>(first, first + static_cast<std::ptrdiff_t>(size_t{kept} * kCardDetailRecordBytes));
}

}  // namespace tidewire
