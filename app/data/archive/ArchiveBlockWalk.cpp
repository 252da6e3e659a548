#include "app/data/archive/ArchiveBlockWalk.h"

#include <algorithm>
#include <optional>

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

// The size of the block at `at`, read from its own head; nothing when no block of the layout starts there or its
// size cannot be told.
std::optional<uint64_t> BlockSize(const platform::ByteReader& file, size_t at)
{
    const auto tag = file.u8(at);
    if (!tag)
        return std::nullopt;
    switch (*tag) {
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
    const size_t itemBytes = ChannelItemBytes(*tag);
    const auto count = file.le32(at + 1);
    if (itemBytes == 0 || !count)
        return std::nullopt;
    return kBlockHead + uint64_t{*count} * itemBytes;
}

}  // namespace

WalkedBlocks WalkBlocks(const platform::ByteReader& file)
{
    WalkedBlocks walked;
    uint64_t at = kHeaderSize;
    while (at < file.size()) {
        const uint8_t tag = file.data()[at];
        if (tag == kDetailBlockTag && file.contains(at, kDetailBlockHeadSize))
            walked.detailBlocks.push_back(static_cast<uint32_t>(at));
        const auto size = BlockSize(file, at);
        if (!size || !file.contains(at, *size))
            break;
        if (tag == kDayEntryTag)
            walked.dayEntries.push_back(static_cast<uint32_t>(at));
        at += *size;
    }
    return walked;
}

std::optional<uint32_t> ChainHead(const platform::ByteReader& file, const std::vector<uint32_t>& entries)
{
    std::vector<uint32_t> linked;
    linked.reserve(entries.size());
    for (const uint32_t entry : entries)
        linked.push_back(file.le32(size_t{entry} + 1).value_or(0));
    std::sort(linked.begin(), linked.end());
    std::optional<uint32_t> head;
    for (const uint32_t entry : entries) {
        if (std::binary_search(linked.begin(), linked.end(), entry))
            continue;
        if (head)
            return std::nullopt;
        head = entry;
    }
    return head;
}

}  // namespace Archive
