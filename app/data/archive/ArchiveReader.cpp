#include "app/data/archive/ArchiveReader.h"

#include <algorithm>

#include <QFile>

#include "app/data/archive/ArchiveUpgrade.h"
#include "platform/bytes/ByteFields.h"

namespace Archive {

namespace {

// Far beyond any archive a device can fill; a larger file is not read into memory.
constexpr qint64 kLargestArchive = qint64{1} << 30;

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
    if (size > kLargestArchive)
        return ReadOutcome::TooLarge;
    bytes = FileImage::ForOverwrite(static_cast<size_t>(size));
    if (file.read(reinterpret_cast<char*>(bytes.Writable()), size) != size) {
        message = file.errorString();
        return ReadOutcome::Failed;
    }
    return ReadOutcome::Read;
}

// The 512 data bytes of a patient or device block when the tag is at the offset and the bytes are there.
bool ReadRecordBlock(const platform::ByteReader& file, uint32_t& offset, uint8_t tag, RecordBlock& block)
{
    const auto data = file.slice(size_t{offset} + 1, kRecordBlockDataSize);
    if (offset == 0 || file.u8(offset) != tag || !data) {
        offset = 0;
        return false;
    }
    std::copy(data->begin(), data->end(), block.begin());
    return true;
}

std::optional<RunningDayData> ReadRunningDay(const platform::ByteReader& file, uint32_t offset)
{
    if (offset == 0 || !file.contains(offset, kRunningDayBlockSize))
        return std::nullopt;
    if (file.u8(offset) != kRunningDayTag || file.u8(size_t{offset} + 1) != kRunningDayRecordTag ||
        file.u8(size_t{offset} + kRunningDayStreamTagOffset) != kRunningDayStreamTag)
        return std::nullopt;
    RunningDayData day;
    const auto record = *file.slice(size_t{offset} + 2, kRunningDayRecordSize);
    std::copy(record.begin(), record.end(), day.record.begin());
    day.stream = *file.slice(size_t{offset} + kRunningDayStreamTagOffset + 1, kRunningDayStreamSize);
    return day;
}

// lastDay (year << 16 | month << 8 | day) as a packed date, compared with the running day's.
PackedDate PackedLastDay(uint32_t lastDay)
{
    const uint32_t year = lastDay >> 16;
    return static_cast<PackedDate>((year - 2000) << 9 | ((lastDay >> 8) & 0x0F) << 5 | (lastDay & 0x1F));
}

uint32_t DirectoryDetailOffset(const platform::ByteReader& file, uint32_t directory)
{
    uint32_t detail = 0;
    if (file.u8(directory) != kDirectoryTag)
        return 0;
    for (size_t entry = size_t{directory} + 1;; entry += kDirectoryEntrySize) {
        const auto tag = file.u8(entry);
        const auto value = file.le32(entry + 1);
        if (!tag || *tag == kEndTag || !value)
            break;
        if (*tag == kDetailBlockTag)
            detail = *value;
    }
    return detail;
}

// Gives the detail block's records to the running day of its date, or else to the first stored day of its date
// when that has none yet.
void ApplyDetailBlock(const platform::ByteReader& file, ArchiveContents& contents, ArchiveDayModel& days)
{
    const uint32_t offset = contents.detailBlock;
    const auto date = file.le16(size_t{offset} + 1);
    const auto capacity = file.le32(size_t{offset} + 3);
    if (file.u8(offset) != kDetailBlockTag || !date || !capacity) {
        contents.detailBlock = 0;
        return;
    }
    contents.detailDate = *date;
    if (*capacity == 0)
        return;  // a running day without detail records: no record count follows
    const size_t countAt = size_t{offset} + kDetailBlockHeadSize;
    const auto count = file.le32(countAt);
    if (!count || *count > (file.size() - countAt - 4) / kDetailRecordSize)
        return;
    const auto records = *file.slice(countAt + 4, size_t{*count} * kDetailRecordSize);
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
    if (!header || !IsArchiveHeader(*header)) {
        result.error = OpenError::NotAnArchive;
        return result;
    }
    ArchiveContents& contents = result.contents;
    contents.header = *header;
    _ArchiveHeader& found = contents.header;
    if (found.version <= kLastVersionWithoutDirectory)
        found.directory = 0;

    contents.patientBlock.fill(0xFF);
    contents.deviceBlock.fill(0xFF);
    contents.hasPatient = ReadRecordBlock(file, found.patientBlock, kPatientTag, contents.patientBlock);
    contents.hasDevice = ReadRecordBlock(file, found.deviceBlock, kDeviceTag, contents.deviceBlock);

    auto runningDay = ReadRunningDay(file, found.runningDayBlock);
    if (!runningDay)
        found.runningDayBlock = 0;
    else
        contents.runningDayDate = runningDay->Date();
    if (runningDay && found.lastDay != 0 && PackedLastDay(found.lastDay) >= contents.runningDayDate) {
        runningDay.reset();  // the device has summarised the running day since
        found.runningDayBlock = 0;
    }

    DayFilter filter;
    filter.SetWindow(options.selectFrom, options.selectTo);
    filter.hideDeleted = options.hideDeleted;
    filter.compliantOnly = options.compliantOnly;
    filter.unfiltered = options.everyEntry;
    filter.deviceBlockSize = contents.DeviceBlockSize();
    contents.days = days.LoadDayList(bytes, found.dayList, runningDay, filter, progress);

    if (found.runningDayBlock != 0 && found.directory != 0) {
        contents.detailBlock = DirectoryDetailOffset(file, found.directory);
        if (contents.detailBlock != 0)
            ApplyDetailBlock(file, contents, days);
    }
    return result;
}

ArchiveOpenResult OpenArchive(const QString& path, const ArchiveOpenOptions& options, ArchiveDayModel& days,
                              IProgress* progress)
{
    days.Clear();
    FileImage bytes;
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
    result = ReadArchive(bytes, options, days, progress);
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
    result = OpenArchive(path, options, days, progress);
    result.contents.upgraded = result.ok();
    result.contents.keptCopy = kept;
    return result;
}

}  // namespace Archive
