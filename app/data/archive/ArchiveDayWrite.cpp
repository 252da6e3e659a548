// Writing a day record as a day entry, and its deletion mark in place.
#include "app/data/archive/ArchiveDay.h"
#include "app/data/archive/ArchiveMarkWriter.h"
#include "app/data/archive/ArchiveStore.h"
#include "app/data/archive/BlockBytes.h"

namespace Archive {

namespace {

struct WrittenChannel
{
    uint8_t tag = 0;
    uint32_t offset = 0;
};

template <typename Item, typename Put>
std::optional<WrittenChannel> AppendChannel(ArchiveStore& store, uint8_t tag, const std::vector<Item>& items, Put put)
{
    BlockBytes block;
    block.u8(tag).le32(static_cast<uint32_t>(items.size()));
    for (const Item& item : items)
        put(block, item);
    const auto offset = store.Append(block.span());
    if (!offset)
        return std::nullopt;
    return WrittenChannel{tag, *offset};
}

void PutLevel(BlockBytes& block, const LevelItem& item)
{
    block.le16(item.start).u8(item.value).u8(item.minutes);
}

void PutEvent(BlockBytes& block, const EventItem& item)
{
    block.u8(item.hour).u8(item.minute).u8(item.length);
}

}  // namespace

std::optional<uint32_t> ArchiveDay::WriteEntry(ArchiveStore& store, uint32_t previous) const
{
    std::vector<WrittenChannel> channels;
    const auto add = [&](const std::optional<WrittenChannel>& written) {
        if (written)
            channels.push_back(*written);
        return written.has_value();
    };
    bool written = true;
    if (!runs.empty())
        written &= add(AppendChannel(store, kPressureRunsTag, runs,
                                     [](BlockBytes& block, const PressureRun& run) { block.u8(run.step).u8(run.minutes); }));
    if (!snore.items.empty())
        written &= add(AppendChannel(store, kSnoreTag, snore.items, PutLevel));
    if (!leak.items.empty())
        written &= add(AppendChannel(store, kLeakTag, leak.items, PutLevel));
    if (!apneas.items.empty())
        written &= add(AppendChannel(store, kApneasTag, apneas.items, PutEvent));
    if (!hypopneas.items.empty())
        written &= add(AppendChannel(store, kHypopneasTag, hypopneas.items, PutEvent));
    if (detail.Count() != 0) {
        BlockBytes block;
        block.u8(kDetailTag).le32(static_cast<uint32_t>(detail.Count())).bytes(detail.records);
        const auto offset = store.Append(block.span());
        written &= add(offset ? std::optional<WrittenChannel>(WrittenChannel{kDetailTag, *offset}) : std::nullopt);
    }
    if (!written)
        return std::nullopt;

    BlockBytes entry;
    entry.u8(kDayEntryTag).le32(0).bytes(SummaryToWrite());
    for (const WrittenChannel& channel : channels)
        entry.u8(channel.tag).le32(channel.offset);
    entry.u8(kEndTag).le32(0xFFFFFFFF);
    const auto offset = store.Append(entry.span());
    if (!offset)
        return std::nullopt;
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
    if (entryOffset == 0)
        return true;
    return file.WriteSummary(entryOffset, SummaryToWrite());
}

}  // namespace Archive
