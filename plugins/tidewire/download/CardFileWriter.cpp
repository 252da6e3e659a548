#include "download/CardFileWriter.h"

#include <algorithm>
#include <array>
#include <optional>

#include "download/CardFileCheck.h"
#include "download/CardFileLayout.h"
#include "download/CardImage.h"

namespace tidewire {

namespace {

void PutLe16(std::vector<uint8_t>& file, size_t at, uint16_t value)
{
    file[at] = static_cast<uint8_t>(value);
    file[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutLe32(std::vector<uint8_t>& file, size_t at, uint32_t value)
{
    PutLe16(file, at, static_cast<uint16_t>(value));
    PutLe16(file, at + 2, static_cast<uint16_t>(value >> 16));
}

void AppendLe32(std::vector<uint8_t>& file, uint32_t value)
{
    file.resize(file.size() + 4);
    PutLe32(file, file.size() - 4, value);
}

void Put(std::vector<uint8_t>& file, size_t at, std::span<const uint8_t> bytes)
{
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
}

void Append(std::vector<uint8_t>& file, std::span<const uint8_t> bytes)
{
    file.insert(file.end(), bytes.begin(), bytes.end());
}

// What the file takes from the device besides the new days.
struct DeviceBlocks
{
    std::vector<uint8_t> runningDay;
    std::array<uint8_t, cardfile::kSettingsBlockSize> settings{};
    std::array<uint8_t, cardfile::kUsageBlockSize> usage{};
};

// Nothing when one of the areas could not be read (the device is not asked further); a ring without entries
// gives zero bytes.
std::optional<DeviceBlocks> ReadDeviceBlocks(CCardImage& image)
{
    using namespace cardfile;
    const std::optional<CardRunningDay> running = image.ReadRunningDay();
    if (!running)
        return std::nullopt;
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
    if (settings)
        std::copy(settings->begin(), settings->end(), blocks.settings.begin() + 2);
    uint8_t checksum = 0;
    for (size_t i = 0; i + 1 < blocks.settings.size(); ++i)
        checksum = static_cast<uint8_t>(checksum + blocks.settings[i]);
    blocks.settings.back() = checksum;

    blocks.usage[0] = kTagUsage;
    if (usage)
        std::copy(usage->begin(), usage->end(), blocks.usage.begin() + 1);
    return blocks;
}

// The detail block of a file without detail records: its head zeroed, its room erased.
std::vector<uint8_t> EmptyDetailBlock()
{
    using namespace cardfile;
    std::vector<uint8_t> block(kDetailHeadSize + kDetailReserve, 0xFF);
    block[0] = kTagDetail;
    std::fill_n(block.begin() + 1, kDetailHeadSize - 1, uint8_t{0});
    return block;
}

// Each new day at the end of the file: its day entry (the next entry's offset, the index entry and the
// references of its five blocks), then the blocks.
void AppendDays(std::vector<uint8_t>& file, const CCardImage& image)
{
    using namespace cardfile;
    for (const CardDayEntry& day : image.NewDays()) {
        const uint32_t at = static_cast<uint32_t>(file.size());
        const auto lists = image.ListData(day);
        file.push_back(kTagDayEntry);
        AppendLe32(file, at + static_cast<uint32_t>(kDayEntrySize + lists.size()));
        Append(file, image.IndexEntry(day.indexEntry));
        uint32_t block = at + static_cast<uint32_t>(kDayEntrySize);
        for (size_t list = 0; list < kCardListTags.size(); ++list) {
            file.push_back(kCardListTags[list]);
            AppendLe32(file, block);
            block += 5 + day.counts[list] * kCardListItemSizes[list];
        }
        file.push_back(kTagEnd);
        AppendLe32(file, 0xFFFFFFFF);
        Append(file, lists);
    }
}

void WriteNewFile(std::vector<uint8_t>& file, const DeviceBlocks& blocks, std::span<const uint8_t, 512> deviceSector,
                  const CCardImage& image)
{
    using namespace cardfile;
    file.assign(kHeaderSize, 0);
    const std::array<std::pair<size_t, uint32_t>, 11> header{{
        {kMagicField, kMagic},
        {kVersionField, kVersion},
        {kCreatedField, kNoStamp},
        {kSizeField, kHeaderSize},
        {kDeviceField, kDeviceAt},
        {kDayListField, kDayListAt},
        {kPatientField, kPatientAt},
        {kRunningDayField, kRunningDayAt},
        {kLastDayField, kFixedLastDay},
        {kStampField, kNoStamp},
        {kDirectoryField, kDirectoryAt},
    }};
    for (const auto& [field, value] : header)
        PutLe32(file, field, value);
    file.push_back(kTagDevice);
    Append(file, deviceSector);
    file.push_back(kTagPatient);
    file.resize(file.size() + 512, 0);
    Append(file, blocks.runningDay);
    Append(file, blocks.settings);
    Append(file, blocks.usage);
    file.push_back(kTagDirectory);
    for (const auto& [tag, offset] : {std::pair{kTagSettings, kSettingsAt}, std::pair{kTagUsage, kUsageAt},
                                      std::pair{kTagDetail, kDetailAt}}) {
        file.push_back(tag);
        AppendLe32(file, offset);
    }
    file.push_back(kTagEnd);
    Append(file, EmptyDetailBlock());
    file.push_back(kTagDayList);
    AppendLe32(file, static_cast<uint32_t>(image.NewDays().size()));
    AppendLe32(file, kDayListAt + kDayListBlockSize);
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
    if (facts.detailAt)
        Put(file, *facts.detailAt, EmptyDetailBlock());
    if (image.NewDays().empty())
        return;
    // The new days are linked after the last day the chain reaches (or made the first ones), wherever that
    // entry's next field pointed.
    const uint32_t end = static_cast<uint32_t>(file.size());
    PutLe32(file, facts.lastDayEntry ? *facts.lastDayEntry + 1 : facts.dayListAt + 5, end);
    PutLe32(file, facts.dayListAt + 1, facts.daysFound + static_cast<uint32_t>(image.NewDays().size()));
    AppendDays(file, image);
}

}  // namespace

CardWrite WriteCardFile(std::vector<uint8_t>& file, CCardImage& image, std::span<const uint8_t, 512> deviceSector,
                        bool create)
{
    std::optional<CardFileFacts> facts;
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
    if (file.size() < kDetailAt + kDetailHeadSize + kDetailReserve || file[kDetailAt] != kTagDetail ||
        !image.RunningDay())
        return false;
    const std::optional<std::vector<uint8_t>> records = image.ReadDetail();
    if (!records)
        return false;
    file[kDetailAt] = kTagDetail;
    PutLe16(file, kDetailAt + 1, image.RunningDay()->date);
    std::fill_n(file.begin() + kDetailAt + 3, 4, uint8_t{0xFF});
    PutLe32(file, kDetailAt + 7, static_cast<uint32_t>(records->size() / kCardDetailRecordBytes));
    Put(file, kDetailAt + kDetailHeadSize, *records);
    return true;
}

}  // namespace tidewire
