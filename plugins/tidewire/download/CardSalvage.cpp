#include "download/CardSalvage.h"

#include <algorithm>
#include <array>
#include <bit>

#include "app/data/cardfiles/DayEntrySearch.h"
#include "app/data/cardfiles/UsrFileLayout.h"
#include "download/CardFileLayout.h"
#include "download/CardFileParts.h"
#include "download/CardImage.h"
#include "platform/bytes/ByteFields.h"

namespace tidewire {

namespace {

// The block of `size` bytes at `at` when it carries its tag wholly inside the file; empty otherwise.
std::span<const uint8_t> WholeBlock(std::span<const uint8_t> file, size_t at, uint8_t tag, size_t size)
{
    if (at + size > file.size() || file[at] != tag)
        return {};
    return file.subspan(at, size);
}

// The device or patient block at its fixed place, also where its tag is one bit off: the file's own, damaged.
std::span<const uint8_t> FixedBlock(std::span<const uint8_t> file, size_t at, uint8_t tag, size_t size)
{
    if (at + size > file.size() || std::popcount(static_cast<uint8_t>(file[at] ^ tag)) > 1)
        return {};
    return file.subspan(at, size);
}

// The list of `tag` at `at` with as many of its items as lie whole before `end` (the next night's entry or the end
// of the file: a list whose count is damaged never takes a later night as its items); nothing where no list head
// with the tag lies there.
std::optional<std::vector<uint8_t>> ListAt(std::span<const uint8_t> file, uint64_t at, uint64_t end, uint8_t tag,
                                           size_t itemSize)
{
    const platform::ByteReader reader(file);
    if (at + 5 > end || file[at] != tag)
        return std::nullopt;
    const uint64_t held = (end - at - 5) / itemSize;
    const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(*reader.le32(at + 1), held));
    std::vector<uint8_t> list(file.begin() + static_cast<std::ptrdiff_t>(at),
                              file.begin() + static_cast<std::ptrdiff_t>(at + 5 + uint64_t{count} * itemSize));
    PutLe32(list, 1, count);
    return list;
}

// The night's five lists: each where its reference names it whole, else where the layout keeps it (right after
// the list before), with the items the file still holds before `end`; an empty list where neither place holds it.
std::array<std::vector<uint8_t>, 5> NightLists(std::span<const uint8_t> file, uint32_t entry, uint64_t end)
{
    using namespace cardfile;
    const platform::ByteReader reader(file);
    std::array<std::vector<uint8_t>, 5> lists;
    uint64_t place = uint64_t{entry} + kDayEntrySize;
    for (size_t list = 0; list < lists.size(); ++list) {
        const uint8_t tag = kCardListTags[list];
        const size_t itemSize = kCardListItemSizes[list];
        const std::optional<uint32_t> reference =
            reader.le32(size_t{entry} + kDayEntryIndexAt + kCardIndexEntrySize + list * 5 + 1);
        std::optional<std::vector<uint8_t>> found = reference ? ListAt(file, *reference, end, tag, itemSize) : std::nullopt;
        if (found && *reader.le32(*reference + 1) != *platform::ByteReader(*found).le32(1))
            found.reset();  // cut short where the reference names it: the layout's place may hold it whole
        if (!found)
            found = ListAt(file, place, end, tag, itemSize);
        lists[list] = found ? std::move(*found) : std::vector<uint8_t>{tag, 0, 0, 0, 0};
        if (const std::optional<uint32_t> count = reader.le32(place + 1); count && file[place] == tag)
            place += 5 + uint64_t{*count} * itemSize;
    }
    return lists;
}

}  // namespace

std::optional<std::vector<uint8_t>> SalvageCardFile(std::span<const uint8_t> damaged,
                                                    std::span<const uint8_t, 512> deviceSector)
{
    using namespace cardfile;
    const platform::ByteReader reader(damaged);
    if (!VelkData::IsDownloadCardLayout(reader))
        return std::nullopt;
    CardFixedBlocks fixed;
    const auto device = FixedBlock(damaged, kDeviceAt, kTagDevice, kSectorBlockSize);
    fixed.device = device.empty() ? std::span<const uint8_t>(deviceSector) : device.subspan(1);
    if (const auto patient = FixedBlock(damaged, kPatientAt, kTagPatient, kSectorBlockSize); !patient.empty())
        fixed.patient = patient.subspan(1);
    // The running day where the layout keeps it, whatever the header's pointer says; its room is empty without one.
    const auto running = WholeBlock(damaged, kRunningDayAt, kTagRunningDay, kRunningDayBlockSize);
    if (!running.empty() && running[1] == kTagDayHeader && running[kRunningDayStreamTagAt] == kTagSummaryStream)
        fixed.runningDay = running;
    fixed.settings = WholeBlock(damaged, kSettingsAt, kTagSettings, kSettingsBlockSize);
    fixed.usage = WholeBlock(damaged, kUsageAt, kTagUsage, kUsageBlockSize);
    fixed.created = *reader.le32(kCreatedField);

    // Every night the open finds whose index entry is whole, with what is left of its lists.
    std::vector<uint32_t> nights = VelkData::FindDayEntries(damaged).entries;
    std::erase_if(nights, [&](uint32_t at) { return size_t{at} + kDayEntryIndexAt + kCardIndexEntrySize > damaged.size(); });
    std::vector<uint8_t> file;
    StartCardFile(file, fixed, static_cast<uint32_t>(nights.size()));
    std::vector<uint32_t> inFileOrder = nights;
    std::sort(inFileOrder.begin(), inFileOrder.end());
    for (const uint32_t at : nights) {
        const auto next = std::upper_bound(inFileOrder.begin(), inFileOrder.end(), at);
        const uint64_t end = next == inFileOrder.end() ? damaged.size() : *next;
        const std::array<std::vector<uint8_t>, 5> found = NightLists(damaged, at, end);
        std::array<std::span<const uint8_t>, 5> lists;
        std::copy(found.begin(), found.end(), lists.begin());
        // The night's record in the layout's one form, whatever its damaged form word says.
        std::array<uint8_t, kCardIndexEntrySize> record;
        std::copy_n(damaged.begin() + at + kDayEntryIndexAt, kCardIndexEntrySize, record.begin());
        platform::ByteWriter(record).le16(0, static_cast<uint16_t>(VelkData::kLongDayRecordSize));
        AppendDayEntry(file, record, lists);
    }
    return file;
}

}  // namespace tidewire
