/*
 * Builds a card file in memory, or brings an existing one up to date, from a scanned CCardImage.
 * WriteCardFile first inspects the existing bytes (only when updating), then reads the running day
 * and the newest settings and usage entries from the device, and only then writes. A new file gets
 * the fixed part from StartCardFile and every new day appended. An update overwrites the blocks
 * where the inspection found them, links the new days onto the chain and appends them.
 * AppendCardDetail needs the running day that WriteCardFile read, so it must come after it.
 */
#include "download/CardFileWriter.h"

#include <algorithm>
#include <array>
#include <optional>

#include "download/CardFileCheck.h"
#include "download/CardFileLayout.h"
#include "download/CardFileParts.h"
#include "download/CardImage.h"

namespace tidewire {

namespace {

// Little-endian, low byte first: 0x1234 gives 0x34 then 0x12. The caller must make sure at + 1
// lies inside the file.
void PutLe16(std::vector<uint8_t>& file, size_t at, uint16_t value)
{
    file[at] = static_cast<uint8_t>(value);
    file[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Overwrites in place and never grows the file, so the caller must make sure the bytes fit from
// `at` onwards.
void Put(std::vector<uint8_t>& file, size_t at, std::span<const uint8_t> bytes)
{
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
}

// What the file takes from the device besides the new days.
struct DeviceBlocks
{
    // The running-day tag, the day-header tag, the entry, the summary-stream tag, then the stream.
    std::vector<uint8_t> runningDay;
    std::array<uint8_t, cardfile::kSettingsBlockSize> settings{};
    std::array<uint8_t, cardfile::kUsageBlockSize> usage{};
};

// Nothing when one of the areas could not be read (the device is not asked further); a ring without entries
// gives zero bytes.
std::optional<DeviceBlocks> ReadDeviceBlocks(CCardImage& image)
{
    using namespace cardfile;
    // Reading the running day also keeps it in the image, which is what AppendCardDetail later
    // relies on.
    const std::optional<CardRunningDay> running = image.ReadRunningDay();
    if (!running)
        return std::nullopt;
    // Nothing here means either an empty ring or a failed read; ReadFailed tells the two apart, so
    // an empty ring still goes on with zeros.
    const auto settings = image.NewestSettings();
    if (image.ReadFailed())
        return std::nullopt;
    const auto usage = image.NewestUsage();
    if (image.ReadFailed())
        return std::nullopt;
    DeviceBlocks blocks;
    blocks.runningDay = {kTagRunningDay, kTagDayHeader};
    Append(blocks.runningDay, running->entry);
    blocks.runningDay.push_back(kTagSummaryStream);
    Append(blocks.runningDay, running->stream);

    blocks.settings[0] = kTagSettings;
    // The entry goes in from byte 2, so byte 1 stays zero.
    if (settings)
        std::copy(settings->begin(), settings->end(), blocks.settings.begin() + 2);
    // An 8-bit wrapping sum of every byte but the last, the tag included: bytes that add up to 300
    // give 44. With no settings entry the checksum is just the tag.
    uint8_t checksum = 0;
    for (size_t i = 0; i + 1 < blocks.settings.size(); ++i)
        checksum = static_cast<uint8_t>(checksum + blocks.settings[i]);
    blocks.settings.back() = checksum;

    blocks.usage[0] = kTagUsage;
    if (usage)
        std::copy(usage->begin(), usage->end(), blocks.usage.begin() + 1);
    return blocks;
}

// Each new day at the end of the file, its lists as the scan copied them.
void AppendDays(std::vector<uint8_t>& file, const CCardImage& image)
{
    for (const CardDayEntry& day : image.NewDays()) {
        const std::span<const uint8_t> data = image.ListData(day);
        std::array<std::span<const uint8_t>, 5> lists;
        size_t at = 0;
        for (size_t list = 0; list < lists.size(); ++list) {
            // Each list in the image's list data is a 1-byte tag, a 4-byte count and its items.
            // For example, the first list with count 3 and 2-byte items takes 5 + 6 = 11 bytes.
            const size_t size = 5 + size_t{day.counts[list]} * kCardListItemSizes[list];
            lists[list] = data.subspan(at, size);
            at += size;
        }
        AppendDayEntry(file, image.IndexEntry(day.indexEntry), lists);
    }
}

void WriteNewFile(std::vector<uint8_t>& file, const DeviceBlocks& blocks, std::span<const uint8_t, 512> deviceSector,
                  const CCardImage& image)
{
    // The patient span stays empty, so its block is written as its tag and zeros, and lastDay and
    // created keep their defaults.
    CardFixedBlocks fixed;
    fixed.device = deviceSector;
    fixed.runningDay = blocks.runningDay;
    fixed.settings = blocks.settings;
    fixed.usage = blocks.usage;
    StartCardFile(file, fixed, static_cast<uint32_t>(image.NewDays().size()));
    AppendDays(file, image);
}

void UpdateFile(std::vector<uint8_t>& file, const CardFileFacts& facts, const DeviceBlocks& blocks,
                const CCardImage& image)
{
    using namespace cardfile;
    // The running day goes to its fixed place (checked to hold the running day or its empty room).
    Put(file, kRunningDayAt, blocks.runningDay);
    PutLe32(file, kRunningDayField, kRunningDayAt);
    if (facts.settingsAt)
        Put(file, *facts.settingsAt, blocks.settings);
    if (facts.usageAt)
        Put(file, *facts.usageAt, blocks.usage);
    // The detail reservation is emptied, so records from an earlier download do not remain;
    // AppendCardDetail can fill it afterwards.
    if (facts.detailAt)
        Put(file, *facts.detailAt, EmptyDetailBlock());
    if (image.NewDays().empty())
        return;
    // The new days are linked after the last day the chain reaches (or made the first ones), wherever that
    // entry's next field pointed.
    const uint32_t end = static_cast<uint32_t>(file.size());
    // The next field is either the one 1 byte into the last reached entry or the first-entry field
    // 5 bytes into the day list block. It gets the current file size, which is where AppendDays
    // writes the first new entry: at 40000 bytes, the field becomes 40000.
    PutLe32(file, facts.lastDayEntry ? *facts.lastDayEntry + 1 : facts.dayListAt + 5, end);
    // For example, 10 days found and 3 new ones give a count of 13.
    PutLe32(file, facts.dayListAt + 1, facts.daysFound + static_cast<uint32_t>(image.NewDays().size()));
    AppendDays(file, image);
}

}  // namespace

CardWrite WriteCardFile(std::vector<uint8_t>& file, CCardImage& image, std::span<const uint8_t, 512> deviceSector,
                        bool create)
{
    std::optional<CardFileFacts> facts;
    // The file is inspected before the device is asked anything, so bytes that are not a card file
    // fail without any reads.
    if (!create) {
        facts = InspectCardFile(file);
        if (!facts)
            return CardWrite::NotACardFile;
    }
    const std::optional<DeviceBlocks> blocks = ReadDeviceBlocks(image);
    if (!blocks)
        return CardWrite::DeviceReadFailed;
    if (create)
        WriteNewFile(file, *blocks, deviceSector, image);
    else
        UpdateFile(file, *facts, *blocks, image);
    return CardWrite::Written;
}

bool AppendCardDetail(std::vector<uint8_t>& file, CCardImage& image)
{
    using namespace cardfile;
    // This needs the whole detail reservation inside the file, its tag in place, and a running day
    // already read.
    if (file.size() < kDetailAt + kDetailHeadSize + kDetailReserve || file[kDetailAt] != kTagDetail ||
        !image.RunningDay())
        return false;
    const std::optional<std::vector<uint8_t>> records = image.ReadDetail();
    if (!records)
        return false;
    // Head layout: the tag, the running day's date as LE16, four 0xFF bytes, then the LE32 record
    // count. For example, 240 bytes of records give a count of 10.
    file[kDetailAt] = kTagDetail;
    PutLe16(file, kDetailAt + 1, image.RunningDay()->date);
    std::fill_n(file.begin() + kDetailAt + 3, 4, uint8_t{0xFF});
    PutLe32(file, kDetailAt + 7, static_cast<uint32_t>(records->size() / kCardDetailRecordBytes));
    Put(file, kDetailAt + kDetailHeadSize, *records);
    return true;
}

}  // namespace tidewire
