/*
 * Rewrites an older archive in the current layout and replaces the file on disk with the result.
 * The old header supplies the block offsets. The stored days, the patient and device blocks and
 * the old running-day block are taken from the old bytes. WriteArchive then builds the whole new
 * file in memory. The file on disk is replaced only after that succeeds, and a copy of the old
 * file is kept.
 */
#include "app/data/archive/ArchiveUpgrade.h"

#include "app/data/archive/ArchiveDayModel.h"
#include "app/data/archive/ArchiveHeader.h"
#include "app/data/archive/ArchiveReader.h"
#include "app/data/archive/ArchiveStore.h"
#include "app/data/archive/ArchiveWriter.h"
#include "platform/bytes/ByteFields.h"
#include "platform/clock/Clock.h"
#include "platform/files/FileReplace.h"
#include "platform/files/KeptCopy.h"

namespace Archive {

namespace {

// The old file's running-day block when its tags are in place, whether or not the device has summarised it.
std::span<const uint8_t> OldRunningDayBlock(const platform::ByteReader& file, uint32_t offset)
{
    // An empty span makes WriteArchive keep no running-day block, because it only takes one of
    // exactly kRunningDayBlockSize bytes. Offset 0 is the header, so it never names this block.
    const auto block = file.slice(offset, kRunningDayBlockSize);
    if (offset == 0 || !block || (*block)[0] != kRunningDayTag || (*block)[1] != kRunningDayRecordTag ||
        (*block)[kRunningDayStreamTagOffset] != kRunningDayStreamTag)
        return {};
    return *block;
}

RecordBlock OldRecordBlock(const platform::ByteReader& file, uint32_t offset, uint8_t tag)
{
    RecordBlock block;
    // A missing, mistagged or truncated block comes out as all 0xFF, the same as an unregistered
    // patient, and the upgrade goes on.
    block.fill(0xFF);
    const auto data = file.slice(size_t{offset} + 1, kRecordBlockDataSize);
    if (offset != 0 && file.u8(offset) == tag && data)
        std::copy(data->begin(), data->end(), block.begin());
    return block;
}

}  // namespace

bool UpgradeArchive(const QString& path, const FileImage& oldBytes, DeviceMemory::IDeviceMemory* device,
                    QString& message, QString& keptPath)
{
    const platform::ByteReader file = oldBytes.Reader();
    const auto header = ReadHeader(oldBytes.Bytes());
    if (!header)
        return false;
    // Every stored day the file still holds, also where its day list was cut off.
    ArchiveDayModel everyDay;
    ArchiveOpenOptions asStored;
    asStored.everyEntry = true;
    asStored.storedDaysOnly = true;
    // The result is not checked, so whatever days could be read are written, even none.
    ReadArchive(oldBytes, asStored, everyDay, nullptr);

    NewArchive archive;
    archive.days = &everyDay;
    archive.deviceBlock = OldRecordBlock(file, header->deviceBlock, kDeviceTag);
    archive.patientBlock = OldRecordBlock(file, header->patientBlock, kPatientTag);
    archive.device = device;
    archive.keptRunningDay = OldRunningDayBlock(file, header->runningDayBlock);
    archive.now = platform::CurrentDateTime();
    MemoryArchiveStore store;
    if (!WriteArchive(store, archive)) {
        message = QStringLiteral("the upgraded archive is larger than an archive can be");
        return false;
    }
    // The kept copy's name uses the same time as the new header's creation stamp.
    const QString kept = platform::keptCopyPath(path, archive.now);
    const platform::ReplaceOutcome saved = platform::saveReplacingKeeping(path, store.Bytes(), kept);
    message = saved.message;
    if (saved.ok)
        keptPath = kept;
    return saved.ok;
}

}  // namespace Archive
