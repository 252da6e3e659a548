// Writing a day record as a day entry, and its deletion mark in place.
#include "app/data/archive/ArchiveDay.h"
#include "app/data/archive/ArchiveMarkWriter.h"
#include "app/data/archive/ArchiveStore.h"
#include "app/data/archive/BlockBytes.h"

namespace Archive {

namespace {

// A channel block already appended: its tag and the offset the store returned, written later as
// one pointer of the entry.
struct WrittenChannel
{
    uint8_t tag = 0;
    uint32_t offset = 0;
};

}  // namespace

std::optional<uint32_t> ArchiveDay::WriteEntry(ArchiveStore& store, uint32_t previous) const
{
    std::vector<WrittenChannel> channels;
    bool written = true;
    const auto append = [&](uint8_t tag, size_t count, std::span<const uint8_t> items) {
        // Empty series get no block and no pointer; after the first failed append the remaining
        // ones are skipped, so one failure fails the whole entry.
        if (count == 0 || !written)
            return;
        BlockBytes block;
        block.u8(tag).le32(static_cast<uint32_t>(count)).bytes(items);
        const auto offset = store.Append(block.span());
        written = offset.has_value();
        if (offset)
            channels.push_back({tag, *offset});
    };
    append(kPressureRunsTag, Runs().size(), Runs().Bytes());
    append(kSnoreTag, Snore().items.size(), Snore().items.Bytes());
    append(kLeakTag, Leak().items.size(), Leak().items.Bytes());
    append(kApneasTag, Apneas().items.size(), Apneas().items.Bytes());
    append(kHypopneasTag, Hypopneas().items.size(), Hypopneas().items.Bytes());
    append(kDetailTag, Detail().Count(), Detail().Records());
    if (!written)
        return std::nullopt;

    BlockBytes entry;
    // The entry's link field starts as 0; the pointers follow the summary and end with kEndTag and
    // 0xFFFFFFFF.
    entry.u8(kDayEntryTag).le32(0).bytes(SummaryToWrite());
    for (const WrittenChannel& channel : channels)
        entry.u8(channel.tag).le32(channel.offset);
    entry.u8(kEndTag).le32(0xFFFFFFFF);
    const auto offset = store.Append(entry.span());
    if (!offset)
        return std::nullopt;
    // The previous entry's link lies one byte past its tag, so the new offset is written at
    // previous + 1; with previous 0 no link is written.
    if (previous != 0) {
        BlockBytes link;
        link.le32(*offset);
        if (!store.WriteAt(uint64_t{previous} + 1, link.span()))
            return std::nullopt;
    }
    return offset;
}

bool ArchiveDay::WriteDeletedMark(ArchiveMarkWriter& file) const
{
    // A day with no entry in the file (offset 0) has no mark to write and counts as written.
    if (entryOffset == 0)
        return true;
    return file.WriteSummary(entryOffset, SummaryToWrite());
}

}  // namespace Archive
