#include "download/CardFileCheck.h"

#include <algorithm>

#include "app/data/cardfiles/DayEntrySearch.h"
#include "download/ArchiveDownload.h"
#include "download/CardFileLayout.h"
#include "download/CardImage.h"
#include "download/CardReading.h"
#include "download/DownloadNames.h"
#include "download/UserFileIdentity.h"
#include "platform/bytes/ByteFields.h"

namespace tidewire {

namespace {

constexpr size_t kDirectoryEntrySize = 5;
constexpr size_t kLargestFile = 0x40000000;

bool TaggedBlock(const platform::ByteReader& file, uint32_t offset, uint8_t tag, size_t size)
{
    using namespace cardfile;
    return offset >= kHeaderSize && file.contains(offset, size) && file.u8(offset) == tag;
}

// The running day sits at its fixed place, or its room there is still empty.
bool RunningDayFits(const platform::ByteReader& file, uint32_t offset)
{
    using namespace cardfile;
    if (offset == kRunningDayAt)
        return TaggedBlock(file, offset, kTagRunningDay, kRunningDayBlockSize) &&
               file.u8(offset + 1) == kTagDayHeader && file.u8(offset + kRunningDayStreamTagAt) == kTagSummaryStream;
    if (offset != 0)
        return false;
    const auto room = file.slice(kRunningDayAt, kRunningDayBlockSize);
    return room && std::all_of(room->begin(), room->end(), [](uint8_t byte) { return byte == 0; });
}

// The directory's entries (tag, offset) up to its end tag; false when it runs off the file or lists a block
// that is not there.
bool ReadDirectory(const platform::ByteReader& file, CardFileFacts& facts)
{
    using namespace cardfile;
    for (size_t at = kDirectoryAt + 1;; at += kDirectoryEntrySize) {
        const std::optional<uint8_t> tag = file.u8(at);
        if (!tag)
            return false;
        if (*tag == kTagEnd)
            return true;
        const std::optional<uint32_t> offset = file.le32(at + 1);
        if (!offset)
            return false;
        const auto take = [&](std::optional<uint32_t>& place, size_t size) {
            if (place)
                return true;
            place = *offset;
            return TaggedBlock(file, *offset, *tag, size);
        };
        if (*tag == kTagSettings && !take(facts.settingsAt, kSettingsBlockSize))
            return false;
        if (*tag == kTagUsage && !take(facts.usageAt, kUsageBlockSize))
            return false;
        if (*tag == kTagDetail && !take(facts.detailAt, kDetailHeadSize + kDetailReserve))
            return false;
    }
}

// The header's day list block, when it is there whole.
std::optional<uint32_t> DayListOf(const platform::ByteReader& file)
{
    using namespace cardfile;
    const std::optional<uint32_t> dayList = file.le32(kDayListField);
    if (!dayList || *dayList < kDayListAt || !TaggedBlock(file, *dayList, kTagDayList, kDayListBlockSize))
        return std::nullopt;
    return dayList;
}

// What the card readers take as damage in a file of this layout that InspectCardFile does not refuse: a day list,
// first entry, link or list reference that names the wrong place, a night cut short, a last day that does not fit
// the nights, a directory whose detail entry names another place.
bool NamesWrongPlaces(std::span<const uint8_t> bytes, const CardFileFacts& facts)
{
    using namespace cardfile;
    const VelkData::DayEntrySearch days = VelkData::FindDayEntries(bytes);
    const uint32_t lastDay = *platform::ByteReader(bytes).le32(kLastDayField);
    return days.damaged || days.pastEnd || !VelkData::FittingLastDay(lastDay, days.lastNight) ||
           facts.detailAt != kDetailAt;
}

}  // namespace

bool HasCardHeader(std::span<const uint8_t> bytes)
{
    using namespace cardfile;
    const platform::ByteReader file(bytes);
    if (!file.contains(0, kHeaderSize))
        return false;
    const uint32_t version = *file.le32(kVersionField);
    return *file.le32(kMagicField) == kMagic && *file.le32(kSizeField) == kHeaderSize && version >= kLowestVersion &&
           version < kVersionsAbove;
}

std::optional<CardFileFacts> InspectCardFile(std::span<const uint8_t> bytes)
{
    using namespace cardfile;
    const platform::ByteReader file(bytes);
    // Offsets in the file are 32-bit, and the update appends to it.
    if (!HasCardHeader(bytes) || file.size() > kLargestFile)
        return std::nullopt;
    const auto word = [&](size_t field) { return *file.le32(field); };
    if (word(kDirectoryField) != kDirectoryAt || !TaggedBlock(file, kDirectoryAt, kTagDirectory, 1) ||
        !RunningDayFits(file, word(kRunningDayField)))
        return std::nullopt;
    const std::optional<PackedDate> lastDate = PackedLastDay(word(kLastDayField));
    const std::optional<uint32_t> dayList = DayListOf(file);
    if (!lastDate || !dayList)
        return std::nullopt;
    CardFileFacts facts;
    facts.lastDate = *lastDate;
    facts.dayListAt = *dayList;
    if (!ReadDirectory(file, facts))
        return std::nullopt;
    // The nights as the open finds them: the update links its new nights after the last of them.
    for (const uint32_t at : VelkData::FindDayEntries(bytes).entries) {
        facts.lastDayEntry = at;
        ++facts.daysFound;
        facts.lastSequence = std::max(facts.lastSequence, *file.le32(at + kDayEntryIndexAt + kIndexSequenceAt));
    }
    return facts;
}

std::optional<CardDamage> FindCardDamage(std::span<const uint8_t> bytes)
{
    using namespace cardfile;
    const platform::ByteReader file(bytes);
    if (!VelkData::IsDownloadCardLayout(file))
        return std::nullopt;
    const std::optional<CardFileFacts> facts = InspectCardFile(bytes);
    if (facts && !NamesWrongPlaces(bytes, *facts))
        return std::nullopt;
    return CardDamage{TaggedBlock(file, kDeviceAt, kTagDevice, kSectorBlockSize)};
}

bool IsSameCardDevice(const CardReading& reading, const QString& path, std::string_view serial)
{
    const std::string_view own = serial.substr(0, serial.find('\0'));
    if (reading.opened)
        return reading.serial == own;
    // A file the open refuses is judged by the device block its header names.
    const std::optional<UserFileBlocks> blocks = ReadUserFileBlocks(path);
    return blocks && blocks->device && DeviceSerial(*blocks->device) == own;
}

}  // namespace tidewire
