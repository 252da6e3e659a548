/*
 * Builds a card-layout file in memory by appending bytes. StartCardFile writes the header and then
 * appends the fixed blocks, ending with the day list block, and AppendDayEntry then adds each day
 * entry followed by its lists. The header stores the fixed offsets as constants, so the blocks
 * must be appended in this order and at these sizes to land where the header says they are.
 */
#include "download/CardFileParts.h"

#include <algorithm>
#include <utility>

#include "download/CardImage.h"

namespace tidewire {

namespace {

// The block of `size` bytes with its tag: the given bytes after the tag, or zeros.
void AppendBlock(std::vector<uint8_t>& file, uint8_t tag, std::span<const uint8_t> bytes, size_t size)
{
    // Given bytes are appended as they are; `size` is used only for the zero fill.
    file.push_back(tag);
    if (bytes.empty())
        file.resize(file.size() + size, 0);
    else
        Append(file, bytes);
}

}  // namespace

void PutLe32(std::vector<uint8_t>& file, size_t at, uint32_t value)
{
    // Little-endian: 0x11223344 is written at `at` as 0x44, 0x33, 0x22, 0x11.
    for (size_t i = 0; i < 4; ++i)
        file[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void AppendLe32(std::vector<uint8_t>& file, uint32_t value)
{
    file.resize(file.size() + 4);
    // PutLe32 writes through indices and does not grow the vector, so the room is made first.
    PutLe32(file, file.size() - 4, value);
}

void Append(std::vector<uint8_t>& file, std::span<const uint8_t> bytes)
{
    file.insert(file.end(), bytes.begin(), bytes.end());
}

std::vector<uint8_t> EmptyDetailBlock()
{
    using namespace cardfile;
    // The reserve after the head keeps 0xFF; only the head's bytes after the tag are zeroed.
    std::vector<uint8_t> block(kDetailHeadSize + kDetailReserve, 0xFF);
    block[0] = kTagDetail;
    std::fill_n(block.begin() + 1, kDetailHeadSize - 1, uint8_t{0});
    return block;
}

void StartCardFile(std::vector<uint8_t>& file, const CardFixedBlocks& blocks, uint32_t days)
{
    using namespace cardfile;
    file.assign(kHeaderSize, 0);
    const std::array<std::pair<size_t, uint32_t>, 11> header{{
        {kMagicField, kMagic},
        {kVersionField, kVersion},
        {kCreatedField, blocks.created},
        {kSizeField, kHeaderSize},
        {kDeviceField, kDeviceAt},
        {kDayListField, kDayListAt},
        {kPatientField, kPatientAt},
        {kRunningDayField, blocks.runningDay.empty() ? 0 : kRunningDayAt},
        {kLastDayField, blocks.lastDay},
        {kStampField, kNoStamp},
        {kDirectoryField, kDirectoryAt},
    }};
    for (const auto& [field, value] : header)
        PutLe32(file, field, value);
    AppendBlock(file, kTagDevice, blocks.device, kSectorBlockSize - 1);
    AppendBlock(file, kTagPatient, blocks.patient, kSectorBlockSize - 1);
    if (blocks.runningDay.empty())
        file.resize(file.size() + kRunningDayBlockSize, 0);
    else
        Append(file, blocks.runningDay);
    if (blocks.settings.empty()) {
        // The tag plus 65 zeros sum to the tag alone, so the checksum byte equals kTagSettings.
        AppendBlock(file, kTagSettings, {}, kSettingsBlockSize - 2);
        file.push_back(kTagSettings);  // the checksum: the sum of the bytes before it
    } else {
        Append(file, blocks.settings);
    }
    if (blocks.usage.empty())
        AppendBlock(file, kTagUsage, {}, kUsageBlockSize - 1);
    else
        Append(file, blocks.usage);
    // Three 5-byte entries (tag, offset) and the end tag, as ReadDirectory reads them.
    file.push_back(kTagDirectory);
    for (const auto& [tag, offset] : {std::pair{kTagSettings, kSettingsAt}, std::pair{kTagUsage, kUsageAt},
                                      std::pair{kTagDetail, kDetailAt}}) {
        file.push_back(tag);
        AppendLe32(file, offset);
    }
    file.push_back(kTagEnd);
    Append(file, EmptyDetailBlock());
    file.push_back(kTagDayList);
    AppendLe32(file, days);
    // The first entry sits right after this 9-byte block, so day entries must be appended next.
    AppendLe32(file, kDayListAt + kDayListBlockSize);
}

void AppendDayEntry(std::vector<uint8_t>& file, std::span<const uint8_t> indexEntry,
                    const std::array<std::span<const uint8_t>, 5>& lists)
{
    using namespace cardfile;
    const uint32_t at = static_cast<uint32_t>(file.size());
    size_t listBytes = 0;
    for (const auto list : lists)
        listBytes += list.size();
    file.push_back(kTagDayEntry);
    // The link points past this entry and its lists, where the next entry goes: at 1000 with 30
    // list bytes it is 1000 + 99 + 30 = 1129.
    AppendLe32(file, at + static_cast<uint32_t>(kDayEntrySize + listBytes));
    Append(file, indexEntry);
    // Lists follow the entry in order; with sizes 10 and 20 they are referenced at at+99 and
    // at+109.
    uint32_t block = at + static_cast<uint32_t>(kDayEntrySize);
    for (size_t list = 0; list < kCardListTags.size(); ++list) {
        file.push_back(kCardListTags[list]);
        AppendLe32(file, block);
        block += static_cast<uint32_t>(lists[list].size());
    }
    file.push_back(kTagEnd);
    AppendLe32(file, 0xFFFFFFFF);
    for (const auto list : lists)
        Append(file, list);
}

}  // namespace tidewire
