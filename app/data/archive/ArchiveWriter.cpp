/*
 * Writes archive blocks into an ArchiveStore, either to build a new archive whole or to update one
 * in place. Each block writer checks whether the block's tag, and for some blocks a size field,
 * already sits at the recorded offset. If it does, the block is overwritten there; otherwise it is
 * appended. Either way the writer returns the offset that the header or directory must record. The
 * running day's date, found in the device's day table or in a kept block, feeds the last-day field
 * and the detail block. Failures are latched by the store and tested once, after the header is
 * rewritten.
 */
#include "app/data/archive/ArchiveWriter.h"

#include <algorithm>
#include <vector>

#include "app/data/archive/ArchiveDayModel.h"
#include "app/data/archive/ArchiveStore.h"
#include "app/data/archive/BlockBytes.h"

namespace Archive {

namespace {

constexpr PackedDate kNoRunningDay = 0xFFFF;
constexpr size_t kDayTableEntrySize = 16;

std::optional<std::vector<uint8_t>> ReadDevice(DeviceMemory::IDeviceMemory* device, uint32_t address, uint32_t length)
{
    std::vector<uint8_t> bytes;
    // A read of any length other than the one asked for counts as failed, so callers can index the
    // full length.
    if (!device || !device->ReadDeviceMemory(address, length, bytes) || bytes.size() != length)
        return std::nullopt;
    return bytes;
}

// Rewrites the block at `oldOffset` when `fitsThere`, else appends it. The block's offset, or `oldOffset` when
// the store failed.
uint32_t Place(ArchiveStore& store, uint32_t oldOffset, bool fitsThere, std::span<const uint8_t> block)
{
    // On a failed store, WriteAt writes nothing but oldOffset is still returned. The caller's
    // final Failed() check catches this.
    if (fitsThere) {
        store.WriteAt(oldOffset, block);
        return oldOffset;
    }
    return store.Append(block).value_or(oldOffset);
}

bool TagAt(ArchiveStore& store, uint32_t offset, uint8_t tag)
{
    // Offset 0 holds the header, so it never names a block. A stale offset past the end simply
    // fails the comparison.
    return offset != 0 && store.ByteAt(offset) == tag;
}

struct DirectoryEntries
{
    int count = 0;
    uint32_t memoryCopy = 0;
    uint32_t detailBlock = 0;
};

DirectoryEntries ReadDirectory(ArchiveStore& store, uint32_t offset)
{
    DirectoryEntries entries;
    if (!TagAt(store, offset, kDirectoryTag))
        return entries;
    // The scan stops at the end tag, at an unreadable byte, or where an entry would run past the
    // store. The count of whole entries before that point later decides whether the directory can
    // be rewritten in place.
    for (uint64_t entry = uint64_t{offset} + 1; entry + kDirectoryEntrySize <= store.Size();
         entry += kDirectoryEntrySize) {
        const auto tag = store.ByteAt(entry);
        const auto value = store.Le32At(entry + 1);
        if (!tag || *tag == kEndTag || !value)
            break;
        ++entries.count;
        if (*tag == kMemoryCopyTag)
            entries.memoryCopy = *value;
        else if (*tag == kDetailBlockTag)
            entries.detailBlock = *value;
    }
    return entries;
}

const ArchiveDay* RunningDayOf(const ArchiveDayModel& days)
{
    return days.HasRunningDay() ? &days.Days().back() : nullptr;
}

}  // namespace

uint32_t WriteRecordBlock(ArchiveStore& store, uint32_t oldOffset, uint8_t tag, const RecordBlock& data)
{
    BlockBytes block;
    block.u8(tag).bytes(data);
    return Place(store, oldOffset, TagAt(store, oldOffset, tag), block.span());
}

uint32_t WriteRunningDay(ArchiveStore& store, uint32_t oldOffset, DeviceMemory::IDeviceMemory* device,
                         PackedDate& runningDayDate)
{
    runningDayDate = kNoRunningDay;
    const auto table = ReadDevice(device, kDeviceDayTableAddress, kDeviceDayTableSize);
    if (!table)
        return oldOffset;
    std::optional<size_t> found;
    // The first table entry carrying the running-day mark is used. Without one, oldOffset is
    // returned and the date stays 0xFFFF.
    for (size_t entry = 0; entry + kDayTableEntrySize <= table->size() && !found; entry += kDayTableEntrySize)
        if ((*table)[entry] == kRunningDayMark)
            found = entry;
    if (!found)
        return oldOffset;
    const auto stream = ReadDevice(device, kDeviceStreamAddress, kRunningDayStreamSize);
    if (!stream)
        return oldOffset;
    std::array<uint8_t, kRunningDayRecordSize> record{};
    std::copy_n(table->begin() + static_cast<std::ptrdiff_t>(*found), record.size(), record.begin());
    // The table stores the date high byte first; after the swap it reads little-endian. For
    // example, table bytes 0x12 0x34 become record bytes 0x34 0x12, which give date 0x1234.
    std::swap(record[1], record[2]);
    runningDayDate = static_cast<PackedDate>(record[1] | record[2] << 8);

    BlockBytes block;
    block.u8(kRunningDayTag).u8(kRunningDayRecordTag).bytes(record).u8(kRunningDayStreamTag).bytes(*stream);
    // The old block is reused only when all three tags sit in their places and a full block fits
    // before the end. TagAt has already shown that oldOffset lies inside the store, so the
    // subtraction cannot wrap.
    const bool fitsThere = TagAt(store, oldOffset, kRunningDayTag) &&
                           store.ByteAt(uint64_t{oldOffset} + 1) == kRunningDayRecordTag &&
                           store.ByteAt(uint64_t{oldOffset} + kRunningDayStreamTagOffset) == kRunningDayStreamTag &&
                           store.Size() - oldOffset >= kRunningDayBlockSize;
    return Place(store, oldOffset, fitsThere, block.span());
}

uint32_t WriteMemoryCopy(ArchiveStore& store, uint32_t oldOffset, DeviceMemory::IDeviceMemory* device)
{
    const auto memory = ReadDevice(device, kDeviceStreamAddress, kMemoryCopyLength);
    if (!memory)
        return oldOffset;
    BlockBytes block;
    block.u8(kMemoryCopyTag).le32(kMemoryCopyLength).bytes(*memory);
    // A copy is placed in the old spot only when that spot has the same length field and room for
    // the whole block; otherwise it is appended.
    const bool fitsThere = TagAt(store, oldOffset, kMemoryCopyTag) &&
                           store.Le32At(uint64_t{oldOffset} + 1) == kMemoryCopyLength &&
                           store.Size() - oldOffset >= block.span().size();
    return Place(store, oldOffset, fitsThere, block.span());
}

uint32_t WriteDetailBlock(ArchiveStore& store, uint32_t oldOffset, const ArchiveDayModel& days,
                          PackedDate runningDayDate)
{
    const ArchiveDay* runningDay = RunningDayOf(days);
    const bool oldThere = TagAt(store, oldOffset, kDetailBlockTag);
    // Records come only with a detail download; a write without them keeps the night stored there.
    if (oldThere && (!runningDay || runningDay->Detail().Count() == 0))
        return oldOffset;
    const uint32_t size = runningDay ? static_cast<uint32_t>(runningDay->Detail().Records().size()) : 0;
    const std::optional<uint32_t> oldCapacity = oldThere ? store.Le32At(uint64_t{oldOffset} + 3) : std::nullopt;
    // For example, an old capacity of 4000 bytes takes 2500 new bytes in place and stays 4000.
    // 5000 new bytes are appended in a block of capacity 5000. With no old block, the block is
    // appended, empty if there is no running day.
    const bool fitsThere = oldCapacity && *oldCapacity >= size &&
                           store.Size() - oldOffset >= kDetailBlockHeadSize + 4 + uint64_t{*oldCapacity};
    BlockBytes block;
    block.u8(kDetailBlockTag).le16(runningDayDate).le32(fitsThere ? std::max(*oldCapacity, size) : size);
    block.le32(size / kDetailRecordSize);
    if (runningDay)
        block.bytes(runningDay->Detail().Records());
    return Place(store, oldOffset, fitsThere, block.span());
}

uint32_t WriteDirectory(ArchiveStore& store, uint32_t oldOffset, DeviceMemory::IDeviceMemory* device,
                        const ArchiveDayModel& days, PackedDate runningDayDate)
{
    const DirectoryEntries old = ReadDirectory(store, oldOffset);
    // These two blocks are placed first so that the directory below records their final offsets.
    const uint32_t memoryCopy = WriteMemoryCopy(store, old.memoryCopy, device);
    const uint32_t detailBlock = WriteDetailBlock(store, old.detailBlock, days, runningDayDate);
    BlockBytes block;
    block.u8(kDirectoryTag).u8(kMemoryCopyTag).le32(memoryCopy).u8(kDetailBlockTag).le32(detailBlock).u8(kEndTag);
    return Place(store, oldOffset, old.count >= 2 && old.detailBlock != 0, block.span());
}

std::optional<_ArchiveHeader> WriteArchive(ArchiveStore& store, const NewArchive& archive)
{
    _ArchiveHeader header = NewArchiveHeader(archive.now);
    // The header is written first as a placeholder, so every block lands after it and offset 0 can
    // mean "no block". It is rewritten with the real offsets at the end.
    store.Append(HeaderBytes(header));
    header.dayList = archive.days->WriteDayList(store).value_or(0);
    header.patientBlock = WriteRecordBlock(store, 0, kPatientTag, archive.patientBlock);
    header.deviceBlock = WriteRecordBlock(store, 0, kDeviceTag, archive.deviceBlock);
    PackedDate runningDayDate = kNoRunningDay;
    header.runningDayBlock = WriteRunningDay(store, 0, archive.device, runningDayDate);
    // A kept block is used only when the device gave no running day. Its date is at block bytes 3
    // and 4, after the two tag bytes and the record's first byte. These are the same record bytes
    // that WriteRunningDay reads after its swap.
    if (header.runningDayBlock == 0 && archive.keptRunningDay.size() == kRunningDayBlockSize) {
        header.runningDayBlock = store.Append(archive.keptRunningDay).value_or(0);
        runningDayDate = static_cast<PackedDate>(archive.keptRunningDay[3] | archive.keptRunningDay[4] << 8);
    }
    header.lastDay = LastDayField(archive.days->LastSummarisedDay(runningDayDate));
    header.directory = WriteDirectory(store, 0, archive.device, *archive.days, runningDayDate);
    store.WriteAt(0, HeaderBytes(header));
    if (store.Failed())
        return std::nullopt;
    return header;
}

bool UpdateArchive(ArchiveStore& store, const NewArchive& archive)
{
    std::array<uint8_t, kHeaderSize> headerBytes{};
    if (!store.ReadAt(0, headerBytes))
        return false;
    auto header = ReadHeader(headerBytes);
    if (!header || !IsArchiveHeader(*header) || header->version != kArchiveVersion)
        return false;
    header->patientBlock = WriteRecordBlock(store, header->patientBlock, kPatientTag, archive.patientBlock);
    header->deviceBlock = WriteRecordBlock(store, header->deviceBlock, kDeviceTag, archive.deviceBlock);
    // An existing day list gets the new days chained after it. Otherwise a new list is written,
    // and the old offset is kept if that write fails.
    if (TagAt(store, header->dayList, kDayListTag))
        archive.days->AppendToChain(store, header->dayList);
    else
        header->dayList = archive.days->WriteDayList(store).value_or(header->dayList);
    PackedDate runningDayDate = kNoRunningDay;
    header->runningDayBlock = WriteRunningDay(store, header->runningDayBlock, archive.device, runningDayDate);
    const uint32_t lastDay = LastDayField(archive.days->LastSummarisedDay(runningDayDate));
    if (lastDay != 0)
        header->lastDay = lastDay;
    header->directory = WriteDirectory(store, header->directory, archive.device, *archive.days, runningDayDate);
    header->stamp = header->created;
    // The header is written last. After any earlier failure WriteAt refuses it, so the file's
    // header keeps pointing at the blocks it named before.
    store.WriteAt(0, HeaderBytes(*header));
    return !store.Failed();
}

}  // namespace Archive
