#include "app/data/archive/ArchiveReader.h"

#include <algorithm>

#include <QFile>

#include "app/data/archive/ArchiveBlockWalk.h"
#include "app/data/archive/ArchiveUpgrade.h"
#include "platform/bytes/ByteFields.h"

namespace Archive {

namespace {

enum class ReadOutcome
{
    Read,
    Failed,
    TooLarge,
};

ReadOutcome ReadWholeFile(const QString& path, FileImage& bytes, QString& message)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        message = file.errorString();
        return ReadOutcome::Failed;
    }
    const qint64 size = file.size();
    if (size < 0 || static_cast<uint64_t>(size) > kLargestArchive)
        return ReadOutcome::TooLarge;
    bytes = FileImage::ForOverwrite(static_cast<size_t>(size));
    if (file.read(reinterpret_cast<char*>(bytes.Writable()), size) != size) {
        message = file.errorString();
        return ReadOutcome::Failed;
    }
    return ReadOutcome::Read;
}

// The 512 data bytes of a patient or device block when the tag is at the offset and the bytes are there. A block
// the header names that reaches past the end of the file or is not where it points is damage: the only whole block
// of its tag that the walk finds is taken instead, and `offset` says which was read (0 = none).
bool ReadRecordBlock(const platform::ByteReader& file, uint32_t& offset, uint8_t tag, RecordBlock& block,
                     BlockWalk& walk, MissingData& missing)
{
    if (offset == 0)
        return false;
    const auto atOffset = [&](uint32_t at) {
        return file.u8(at) == tag ? file.slice(size_t{at} + 1, kRecordBlockDataSize) : std::nullopt;
    };
    auto data = atOffset(offset);
    if (!data) {
        missing.other = true;
        if (file.size() > offset && file.data()[offset] != tag)
            walk.NameDamagedBlock(offset, tag);
        const std::vector<uint32_t>& found =
            tag == kPatientTag ? walk.Blocks().patientBlocks : walk.Blocks().deviceBlocks;
        offset = found.size() == 1 ? found.front() : 0;
        if (offset != 0)
            data = atOffset(offset);
    }
    if (!data)
        return false;
    std::copy(data->begin(), data->end(), block.begin());
    return true;
}

bool IsRunningDayBlock(const platform::ByteReader& file, uint32_t offset)
{
    return file.contains(offset, kRunningDayBlockSize) && file.u8(offset) == kRunningDayTag &&
           file.u8(size_t{offset} + 1) == kRunningDayRecordTag &&
           file.u8(size_t{offset} + kRunningDayStreamTagOffset) == kRunningDayStreamTag;
}

// The running-day block the header names. One that reaches past the end of the file or is not where it points is
// damage: the only whole running-day block the walk finds is taken instead, and `offset` says which was read.
std::optional<RunningDayData> ReadRunningDay(const platform::ByteReader& file, uint32_t& offset, BlockWalk& walk,
                                             MissingData& missing)
{
    if (offset == 0)
        return std::nullopt;
    if (!IsRunningDayBlock(file, offset)) {
        if (file.size() > offset && file.data()[offset] != kRunningDayTag)
            walk.NameDamagedBlock(offset, kRunningDayTag);
        const std::vector<uint32_t>& found = walk.Blocks().runningDayBlocks;
        offset = found.size() == 1 ? found.front() : 0;
        if (offset == 0) {
            missing.days = true;
            return std::nullopt;
        }
        missing.other = true;
    }
    RunningDayData day;
    const auto record = *file.slice(size_t{offset} + 2, kRunningDayRecordSize);
    std::copy(record.begin(), record.end(), day.record.begin());
    day.stream = *file.slice(size_t{offset} + kRunningDayStreamTagOffset + 1, kRunningDayStreamSize);
    return day;
}

// A directory of this version at `offset`: its tag, entries whose blocks carry the tags they name (or name none),
// and its end tag, all inside the file.
bool IsWholeDirectory(const platform::ByteReader& file, uint32_t offset)
{
    if (offset == 0 || file.u8(offset) != kDirectoryTag)
        return false;
    for (size_t entry = size_t{offset} + 1;; entry += kDirectoryEntrySize) {
        const auto tag = file.u8(entry);
        if (tag == kEndTag)
            return true;
        const auto value = file.le32(entry + 1);
        if (!tag || !value || (*value != 0 && file.u8(*value) != tag))
            return false;
    }
}

// The header's last day as the open takes it. The writers store the date of the chain's last day entry there (the
// device's last summarised day), which may be the running day's: any other value is damage, and the date of the
// file's own last entry is taken instead.
uint32_t CheckedLastDay(uint32_t lastDay, const DayListLoad& days, std::optional<PackedDate> runningDayDate,
                        MissingData& missing)
{
    const uint32_t lastEntry = LastDayField(days.lastEntryDate.value_or(0));
    if (lastDay == 0 || lastDay == lastEntry || (runningDayDate && lastDay == LastDayField(*runningDayDate)))
        return lastDay;
    missing.other = true;
    return lastEntry;
}

// The last date a stored night of the file can have: its running day's, or the last day its header names where
// that is later (the device has summarised the running day since). Nothing without a running day of a real date:
// a header's last day alone may be what is damaged.
std::optional<DateKey> LatestNight(uint32_t lastDayField, const std::optional<RunningDayData>& runningDay)
{
    const std::optional<DateKey> running = runningDay ? KeyOf(runningDay->Date()) : std::nullopt;
    if (!running)
        return std::nullopt;
    const std::optional<PackedDate> lastDay = PackedLastDay(lastDayField);
    const std::optional<DateKey> summarised = lastDay ? KeyOf(*lastDay) : std::nullopt;
    return summarised ? std::max(*running, *summarised) : *running;
}

struct DirectoryRead
{
    uint32_t detailBlock = 0;  // 0 when the directory names none, or names it where the file shows another block
    bool cut = false;          // the directory reaches past the end of the file before its end tag
    bool damaged = false;      // it, or a block it names, is not where its pointer says
};

DirectoryRead ReadDirectoryEntries(const platform::ByteReader& file, uint32_t directory, BlockWalk& walk)
{
    DirectoryRead read;
    if (file.size() <= directory) {
        read.cut = true;
        return read;
    }
    if (file.data()[directory] != kDirectoryTag) {
        read.damaged = true;
        walk.NameDamagedBlock(directory, kDirectoryTag);
        return read;
    }
    for (size_t entry = size_t{directory} + 1;; entry += kDirectoryEntrySize) {
        const auto tag = file.u8(entry);
        const auto value = file.le32(entry + 1);
        if (!tag || (*tag != kEndTag && !value)) {
            read.cut = true;
            break;
        }
        if (*tag == kEndTag)
            break;
        // A block the file holds must carry the tag its entry names; one past the end was cut off.
        if (*value != 0 && *value < file.size() && file.data()[*value] != *tag) {
            read.damaged = true;
            walk.NameDamagedBlock(*value, *tag);
            continue;
        }
        if (*tag == kDetailBlockTag)
            read.detailBlock = *value;
    }
    return read;
}

// The detail block of a file whose directory is cut off or damaged, among the detail blocks found by walking the file: the
// only one, or else the only one of the running day's date; 0 when that does not settle it.
uint32_t FoundDetailBlock(const platform::ByteReader& file, const std::vector<uint32_t>& blocks,
                          PackedDate runningDayDate)
{
    if (blocks.size() == 1)
        return blocks.front();
    uint32_t found = 0;
    for (const uint32_t block : blocks) {
        if (file.le16(size_t{block} + 1) != runningDayDate)
            continue;
        if (found != 0)
            return 0;
        found = block;
    }
    return found;
}

// Gives the detail block's records to the running day of its date, or else to the first stored day of its date
// when that has none yet. A block cut short by the end of the file gives the whole records that are in the file.
void ApplyDetailBlock(const platform::ByteReader& file, ArchiveContents& contents, ArchiveDayModel& days)
{
    const uint32_t offset = contents.detailBlock;
    const auto date = file.le16(size_t{offset} + 1);
    const auto capacity = file.le32(size_t{offset} + 3);
    if (file.u8(offset) != kDetailBlockTag || !date || !capacity) {
        if (!file.contains(offset, kDetailBlockHeadSize))
            contents.missing.detail = true;
        contents.detailBlock = 0;
        return;
    }
    contents.detailDate = *date;
    if (*capacity == 0)
        return;  // a running day without detail records: no record count follows
    const size_t countAt = size_t{offset} + kDetailBlockHeadSize;
    const auto count = file.le32(countAt);
    if (!count) {
        contents.missing.detail = true;
        return;
    }
    const size_t inFile = (file.size() - countAt - 4) / kDetailRecordSize;
    // A block whose room reaches past the end of the file was cut short: the records before the cut are whole.
    // Within the file, a count above the records there is damage, and the block gives none.
    const bool cut = !file.contains(countAt + 4, *capacity);
    if (cut && *count > inFile)
        contents.missing.detail = true;
    else if (*count > inFile)
        return;
    const auto records = *file.slice(countAt + 4, std::min<size_t>(*count, inFile) * kDetailRecordSize);
    ArchiveDay* target = nullptr;
    if (days.HasRunningDay() && days.Days().back().GetDate() == *date) {
        target = &days.Day(days.Days().size() - 1);
    } else {
        for (size_t index = 0; index < days.Days().size() && !target; ++index) {
            const ArchiveDay& day = days.Days()[index];
            if (!day.runningDay && day.GetDate() == *date) {
                if (day.Detail().Count() != 0)
                    return;
                target = &days.Day(index);
            }
        }
    }
    if (target)
        target->SetDetail(records);
}

}  // namespace

std::array<uint8_t, kDeviceRecordSize> ArchiveContents::DeviceRecord() const
{
    std::array<uint8_t, kDeviceRecordSize> record{};
    std::copy_n(deviceBlock.begin(), record.size(), record.begin());
    std::swap(record[kDeviceModelWordOffset], record[kDeviceModelWordOffset + 1]);
    return record;
}

uint16_t ArchiveContents::ModelWord() const
{
    return static_cast<uint16_t>(deviceBlock[kDeviceModelWordOffset] << 8 | deviceBlock[kDeviceModelWordOffset + 1]);
}

bool ArchiveContents::IsBilevel() const
{
    return hasDevice && DeviceType() == kBilevelDeviceType && (ModelWord() & 0x4000) != 0;
}

uint32_t ArchiveContents::DeviceBlockSize() const
{
    return (DeviceType() & 0x0E) != 0 ? 2048 : 512;
}

ArchiveOpenResult ReadArchive(const FileImage& bytes, const ArchiveOpenOptions& options,
                              ArchiveDayModel& days, IProgress* progress)
{
    ArchiveOpenResult result;
    days.Clear();
    const platform::ByteReader file = bytes.Reader();
    const auto header = ReadHeader(bytes.Bytes());
    const HeaderDamage damage = header ? DamageOf(*header) : HeaderDamage::NotAnArchive;
    if (damage == HeaderDamage::NotAnArchive) {
        result.error = OpenError::NotAnArchive;
        return result;
    }
    ArchiveContents& contents = result.contents;
    contents.header = *header;
    _ArchiveHeader& found = contents.header;
    MissingData& missing = contents.missing;
    if (damage == HeaderDamage::Version || found.version <= kLastVersionWithoutDirectory) {
        // An older version has no directory. A file that holds a whole directory where its header names one is of
        // this version, its version field damaged: it is read, and never upgraded, as what it is.
        if (IsWholeDirectory(file, found.directory)) {
            found.version = kArchiveVersion;
            missing.other = true;
        } else if (damage == HeaderDamage::Version) {
            result.error = OpenError::NotAnArchive;
            return result;
        } else {
            found.directory = 0;
        }
    }
    if (damage == HeaderDamage::MagicOrSize) {
        found.magic = kArchiveMagic;
        found.headerSize = kHeaderSize;
        missing.other = true;
    }

    contents.patientBlock.fill(0xFF);
    contents.deviceBlock.fill(0xFF);
    // A file cut short or damaged is walked block by block, once, for what its pointers fail to name.
    BlockWalk walk(file);
    contents.hasPatient =
        ReadRecordBlock(file, found.patientBlock, kPatientTag, contents.patientBlock, walk, missing);
    contents.hasDevice = ReadRecordBlock(file, found.deviceBlock, kDeviceTag, contents.deviceBlock, walk, missing);

    auto runningDay = ReadRunningDay(file, found.runningDayBlock, walk, missing);
    if (runningDay)
        contents.runningDayDate = runningDay->Date();

    DayFilter filter;
    filter.SetWindow(options.selectFrom, options.selectTo);
    filter.hideDeleted = options.hideDeleted;
    filter.compliantOnly = options.compliantOnly;
    filter.unfiltered = options.everyEntry;
    filter.deviceBlockSize = contents.DeviceBlockSize();
    filter.latestNight = LatestNight(found.lastDay, runningDay);
    contents.latestNight = filter.latestNight;

    const bool runningDayInModel = runningDay && !options.storedDaysOnly;
    contents.days = days.LoadDayList(bytes, found.dayList, filter, progress, walk, runningDayInModel);
    missing |= contents.days.missing;
    found.lastDay = CheckedLastDay(found.lastDay, contents.days,
                                   runningDay ? std::optional(runningDay->Date()) : std::nullopt, missing);
    if (runningDay && found.lastDay != 0 && PackedLastDay(found.lastDay) >= contents.runningDayDate) {
        runningDay.reset();  // the device has summarised the running day since
        found.runningDayBlock = 0;
    }
    if (runningDay && runningDayInModel)
        days.AddRunningDay(*runningDay, filter, contents.days);

    if (found.directory != 0) {
        const DirectoryRead directory = ReadDirectoryEntries(file, found.directory, walk);
        if (directory.cut || directory.damaged)
            missing.other = true;
        if (found.runningDayBlock != 0) {
            contents.detailBlock = directory.detailBlock;
            if (contents.detailBlock == 0 && (directory.cut || directory.damaged)) {
                contents.detailBlock = FoundDetailBlock(file, walk.Blocks().detailBlocks, contents.runningDayDate);
                if (contents.detailBlock == 0)
                    missing.detail = true;
            }
            if (contents.detailBlock != 0)
                ApplyDetailBlock(file, contents, days);
        }
    }
    missing |= days.ChannelBlocksLacking();
    contents.sameDateNightsOnly = contents.days.sameDateNights && !missing.Any();
    missing.other = missing.other || contents.days.sameDateNights;
    // A damaged magic or header size is taken for an archive's only where the file holds its patient and device.
    if (damage == HeaderDamage::MagicOrSize && !(contents.hasPatient && contents.hasDevice)) {
        days.Clear();
        return ArchiveOpenResult{OpenError::NotAnArchive, {}, {}};
    }
    return result;
}

namespace {

// The file read whole into `bytes` and read as an archive; never written.
ArchiveOpenResult ReadFileAsArchive(const QString& path, const ArchiveOpenOptions& options, ArchiveDayModel& days,
                                    IProgress* progress, FileImage& bytes)
{
    days.Clear();
    ArchiveOpenResult result;
    switch (ReadWholeFile(path, bytes, result.message)) {
    case ReadOutcome::Failed:
        result.error = OpenError::CannotOpen;
        return result;
    case ReadOutcome::TooLarge:
        result.error = OpenError::NotAnArchive;
        return result;
    case ReadOutcome::Read:
        break;
    }
    return ReadArchive(bytes, options, days, progress);
}

}  // namespace

ArchiveOpenResult ReadArchiveFile(const QString& path, const ArchiveOpenOptions& options, ArchiveDayModel& days,
                                  IProgress* progress)
{
    FileImage bytes;
    return ReadFileAsArchive(path, options, days, progress, bytes);
}

ArchiveOpenResult OpenArchive(const QString& path, const ArchiveOpenOptions& options, ArchiveDayModel& days,
                              IProgress* progress)
{
    FileImage bytes;
    ArchiveOpenResult result = ReadFileAsArchive(path, options, days, progress, bytes);
    if (!result.ok() || result.contents.header.version >= kArchiveVersion)
        return result;

    QString message;
    QString kept;
    if (!UpgradeArchive(path, bytes, options.device, message, kept)) {
        days.Clear();
        ArchiveOpenResult failed;
        failed.error = OpenError::UpgradeFailed;
        failed.message = message;
        return failed;
    }
    // The file as rewritten holds what could be read; what the old one lacked stays to be told.
    const MissingData lacked = result.contents.missing;
    result = OpenArchive(path, options, days, progress);
    result.contents.upgraded = result.ok();
    result.contents.keptCopy = kept;
    result.contents.missing |= lacked;
    return result;
}

}  // namespace Archive
