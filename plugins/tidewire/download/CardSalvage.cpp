#include "download/CardSalvage.h"

#include "download/CardFileCheck.h"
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

}  // namespace

std::optional<std::vector<uint8_t>> SalvageCardFile(std::span<const uint8_t> damaged,
                                                    std::span<const uint8_t, 512> deviceSector)
{
    using namespace cardfile;
    if (!HasCardHeader(damaged))
        return std::nullopt;
    const platform::ByteReader reader(damaged);
    CardFixedBlocks fixed;
    const auto device = WholeBlock(damaged, kDeviceAt, kTagDevice, kSectorBlockSize);
    fixed.device = device.empty() ? std::span<const uint8_t>(deviceSector) : device.subspan(1);
    if (const auto patient = WholeBlock(damaged, kPatientAt, kTagPatient, kSectorBlockSize); !patient.empty())
        fixed.patient = patient.subspan(1);
    // The running day where the layout keeps it, whatever the header's pointer says; its room is empty without one.
    const auto running = WholeBlock(damaged, kRunningDayAt, kTagRunningDay, kRunningDayBlockSize);
    if (!running.empty() && running[1] == kTagDayHeader && running[kRunningDayStreamTagAt] == kTagSummaryStream)
        fixed.runningDay = running;
    fixed.settings = WholeBlock(damaged, kSettingsAt, kTagSettings, kSettingsBlockSize);
    fixed.usage = WholeBlock(damaged, kUsageAt, kTagUsage, kUsageBlockSize);
    fixed.created = *reader.le32(kCreatedField);

    const std::vector<uint32_t> days = WholeDayEntries(damaged);
    std::vector<uint8_t> file;
    StartCardFile(file, fixed, static_cast<uint32_t>(days.size()));
    for (const uint32_t at : days) {
        // Each list is checked whole by the walk; its reference sits in the entry after the index entry.
        std::array<std::span<const uint8_t>, 5> lists;
        for (size_t list = 0; list < lists.size(); ++list) {
            const size_t listAt = *reader.le32(at + kDayEntryIndexAt + kCardIndexEntrySize + list * 5 + 1);
            lists[list] = damaged.subspan(listAt, 5 + size_t{*reader.le32(listAt + 1)} * kCardListItemSizes[list]);
        }
        AppendDayEntry(file, damaged.subspan(at + kDayEntryIndexAt, kCardIndexEntrySize), lists);
    }
    return file;
}

}  // namespace tidewire
