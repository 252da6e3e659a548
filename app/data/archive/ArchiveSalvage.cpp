#include "app/data/archive/ArchiveSalvage.h"

#include "app/data/archive/ArchiveReader.h"
#include "app/data/archive/ArchiveStore.h"
#include "app/data/archive/ArchiveWriter.h"

namespace Archive {

std::optional<std::vector<uint8_t>> SalvageArchive(const FileImage& bytes, const QDateTime& now)
{
    ArchiveOpenOptions everything;
    everything.everyEntry = true;
    ArchiveDayModel days;
    const ArchiveOpenResult read = ReadArchive(bytes, everything, days, nullptr);
    if (!read.ok())
        return std::nullopt;
    const ArchiveContents& contents = read.contents;
    NewArchive archive;
    archive.days = &days;
    archive.patientBlock = contents.patientBlock;
    archive.deviceBlock = contents.deviceBlock;
    // Kept only where the open used it, that is, where the device has not summarised that day since.
    if (const uint32_t runningDay = contents.header.runningDayBlock; runningDay != 0)
        archive.keptRunningDay = bytes.Bytes().subspan(runningDay, kRunningDayBlockSize);
    archive.now = now;
    MemoryArchiveStore store;
    if (!WriteArchive(store, archive))
        return std::nullopt;
    return store.Bytes();
}

}  // namespace Archive
