#include "app/data/archive/ArchiveBlockWalk.h"

#include <algorithm>
#include <optional>

#include "app/data/archive/ArchiveDay.h"
#include "app/data/archive/ArchiveLayout.h"

namespace Archive {

size_t ChannelItemBytes(uint8_t tag)
{
    switch (tag) {
    case kPressureRunsTag:
        return 2;
    case kSnoreTag:
    case kLeakTag:
        return 4;
    case kApneasTag:
    case kHypopneasTag:
        return 3;
    case kDetailTag:
        return kDetailRecordSize;
    default:
        return 0;
    }
}

namespace {

constexpr size_t kBlockHead = 5;  // tag, u32 count or length

// The size of the entry or directory at `at`: its 5-byte items up to the end tag, then the end mark's own bytes
// (`endBytes` with the tag). Nothing when the end tag does not come inside the file.
std::optional<uint64_t> ListedBlockSize(const platform::ByteReader& file, size_t at, size_t headBytes,
                                        size_t endBytes)
{
    for (size_t item = at + headBytes; file.contains(item, 1); item += kChannelPointerSize) {
        if (file.data()[item] == kEndTag)
            return file.contains(item, endBytes) ? std::optional<uint64_t>(item + endBytes - at) : std::nullopt;
        if (!file.contains(item, kChannelPointerSize))
            return std::nullopt;
    }
    return std::nullopt;
}

// The size of the block of this tag at `at`, read from its head; nothing when the tag names no block of the
// layout or the head does not give the size.
std::optional<uint64_t> BlockSize(const platform::ByteReader& file, size_t at, uint8_t tag)
{
    switch (tag) {
    case kPatientTag:
    case kDeviceTag:
        return 1 + kRecordBlockDataSize;
    case kDayListTag:
        return kDayListSize;
    case kRunningDayTag:
        return file.u8(at + 1) == kRunningDayRecordTag ? std::optional<uint64_t>(kRunningDayBlockSize)
                                                       : std::nullopt;
    case kMemoryCopyTag: {
        const auto length = file.le32(at + 1);
        return length ? std::optional<uint64_t>(kBlockHead + uint64_t{*length}) : std::nullopt;
    }
    case kDetailBlockTag: {
        // Head, the record count, then room for `capacity` bytes of records. A block without records may end
        // with its head or carry a zero count: no block starts with a zero byte, so four of them are the count.
        const auto capacity = file.le32(at + 3);
        if (!capacity)
            return std::nullopt;
        if (*capacity == 0 && file.le32(at + kDetailBlockHeadSize) != 0u)
            return kDetailBlockHeadSize;
        return kDetailBlockHeadSize + 4 + uint64_t{*capacity};
    }
    case kDirectoryTag:
        return ListedBlockSize(file, at, 1, 1);
    case kDayEntryTag:
        return ListedBlockSize(file, at, kEntryHeadSize, kChannelPointerSize);
    default:
        break;
    }
    const size_t itemBytes = ChannelItemBytes(tag);
    const auto count = file.le32(at + 1);
    if (itemBytes == 0 || !count)
        return std::nullopt;
    return kBlockHead + uint64_t{*count} * itemBytes;
}

// The size of the entry at `at` through its end mark inside the file, its link pointing later or nowhere and its
// summary holding a real date, where `pointerFits(tag, offset)` holds for each of its channel pointers; nothing
// where it does not lie so.
template <typename PointerFits>
std::optional<uint64_t> EntryThroughEndMark(const platform::ByteReader& file, size_t at, PointerFits&& pointerFits)
{
    if (!file.contains(at, kEntryHeadSize))
        return std::nullopt;
    const uint32_t link = *file.le32(at + 1);
    if ((link != 0 && link <= at) || !KeyOf(*file.le16(at + 5 + kSummaryDateOffset)))
        return std::nullopt;
    for (size_t item = at + kEntryHeadSize, read = 0; read <= kMostChannelPointers;
         item += kChannelPointerSize, ++read) {
        const auto tag = file.u8(item);
        const auto offset = file.le32(item + 1);
        if (!tag || !offset)
            return std::nullopt;
        if (*tag == kEndTag)
            return *offset == 0xFFFFFFFF ? std::optional<uint64_t>(item + kChannelPointerSize - at) : std::nullopt;
        if (!pointerFits(*tag, *offset))
            return std::nullopt;
    }
    return std::nullopt;
}

// Whether the night entry a pointer names at `at`, whose own tag may be what is damaged, lies there whole as the
// writers leave it: a whole entry (above) whose channel pointers name channel blocks of their tags lying one after
// another right before the entry, as a night is written. Its size when it does.
std::optional<uint64_t> NamedNightEntrySize(const platform::ByteReader& file, size_t at)
{
    std::optional<uint64_t> blockEnd;  // where the channel block named last ends
    const auto size = EntryThroughEndMark(file, at, [&](uint8_t tag, uint32_t offset) {
        const size_t itemBytes = ChannelItemBytes(tag);
        const auto count = file.le32(size_t{offset} + 1);
        if (itemBytes == 0 || (blockEnd && *blockEnd != offset) || offset >= at || file.data()[offset] != tag ||
            !count)
            return false;
        blockEnd = uint64_t{offset} + kBlockHead + uint64_t{*count} * itemBytes;
        return true;
    });
    if (!size || (blockEnd && *blockEnd != at))
        return std::nullopt;
    return size;
}

bool IsWholeRunningDay(const platform::ByteReader& file, size_t at)
{
    return file.contains(at, kRunningDayBlockSize) && file.data()[at + kRunningDayStreamTagOffset] == kRunningDayStreamTag;
}

}  // namespace

void BlockWalk::NameDamagedBlock(uint32_t offset, uint8_t tag)
{
    if (std::find(m_named.begin(), m_named.end(), std::pair(offset, tag)) != m_named.end())
        return;
    m_named.emplace_back(offset, tag);
    // A walk made before may have gone over the block as what its damaged tag names: it is walked again.
    if (m_walked && offset <= m_blocks.stoppedAt) {
        m_blocks = WalkedBlocks{};
        m_walked = false;
    }
}

const WalkedBlocks& BlockWalk::Blocks()
{
    if (!m_walked) {
        m_walked = true;
        m_blocks.stoppedAt = kHeaderSize;
        WalkOn();
    }
    return m_blocks;
}

const std::vector<uint32_t>& BlockWalk::WholeEntries()
{
    if (!m_wholeEntries)
        m_wholeEntries = FindWholeDayEntries(m_file);
    return *m_wholeEntries;
}

uint32_t BlockWalk::EntryAfter(uint32_t offset)
{
    const std::vector<uint32_t>& entries = Blocks().dayEntries;
    const auto after = std::upper_bound(entries.begin(), entries.end(), offset);
    return after == entries.end() ? 0 : *after;
}

void BlockWalk::WalkOn()
{
    const platform::ByteReader& file = m_file;
    uint64_t at = m_blocks.stoppedAt;
    while (at < file.size()) {
        const uint8_t tag = file.data()[at];
        const auto named = std::find_if(m_named.begin(), m_named.end(),
                                        [&](const auto& block) { return block.first == at && block.second != tag; });
        // A night entry a pointer names here whose tag is damaged, maybe into the tag of a block with a size of its
        // own: gone over as the whole entry it is, not taken.
        if (named != m_named.end() && named->second == kDayEntryTag) {
            if (const auto entry = NamedNightEntrySize(file, at)) {
                at += *entry;
                continue;
            }
        }
        auto size = BlockSize(file, at, tag);
        if (!size || !file.contains(at, *size)) {
            // A block a pointer names here, whose own tag is not what it should be: gone over, not taken.
            if (named != m_named.end())
                size = BlockSize(file, at, named->second);
            if (!size || !file.contains(at, *size)) {
                // A byte the walk cannot get past: it goes on at the next whole day entry, if any.
                const std::vector<uint32_t>& whole = WholeEntries();
                const auto next = std::upper_bound(whole.begin(), whole.end(), at);
                if (next == whole.end())
                    break;
                at = *next;
                continue;
            }
            at += *size;
            continue;
        }
        const auto offset = static_cast<uint32_t>(at);
        switch (tag) {
        case kDayEntryTag:
            m_blocks.dayEntries.push_back(offset);
            break;
        case kPatientTag:
            m_blocks.patientBlocks.push_back(offset);
            break;
        case kDeviceTag:
            m_blocks.deviceBlocks.push_back(offset);
            break;
        case kDetailBlockTag:
            m_blocks.detailBlocks.push_back(offset);
            break;
        case kRunningDayTag:
            if (IsWholeRunningDay(file, at))
                m_blocks.runningDayBlocks.push_back(offset);
            break;
        default:
            break;
        }
        at += *size;
    }
    // A detail block that does not fit is still worth its head: the records before the file's end are whole.
    if (at < file.size() && file.data()[at] == kDetailBlockTag && file.contains(at, kDetailBlockHeadSize))
        m_blocks.detailBlocks.push_back(static_cast<uint32_t>(at));
    m_blocks.stoppedAt = at;
}

}  // namespace Archive
