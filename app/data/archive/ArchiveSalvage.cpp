#include "app/data/archive/ArchiveSalvage.h"

#include <algorithm>

#include "app/data/archive/ArchiveBlockWalk.h"
#include "app/data/archive/ArchiveReader.h"
#include "app/data/archive/ArchiveStore.h"
#include "app/data/archive/ArchiveWriter.h"

namespace Archive {

namespace {

// Whether the added nights hold one of the file's running day or later: the device has summarised that day since.
bool SummarisedSince(const ArchiveDayModel& added, PackedDate runningDayDate)
{
    return runningDayDate != 0 && std::ranges::any_of(added.Days(), [&](const ArchiveDay& day) {
               return !day.runningDay && day.GetDate() >= runningDayDate;
           });
}

// The file's stored days with the added nights among them by date, then the file's running day where it is kept.
// The days view the bytes of both models, which outlive `merged`.
void MergeNights(const ArchiveDayModel& file, const ArchiveDayModel& added, bool keepRunningDay,
                 ArchiveDayModel& merged)
{
    std::vector<const ArchiveDay*> nights;
    for (const ArchiveDay& day : added.Days())
        if (!day.runningDay)
            nights.push_back(&day);
    auto next = nights.begin();
    for (const ArchiveDay& day : file.Days()) {
        if (day.runningDay)
            continue;
        for (; next != nights.end() && (*next)->GetDate() < day.GetDate(); ++next)
            merged.AppendDay() = **next;
        merged.AppendDay() = day;
    }
    for (; next != nights.end(); ++next)
        merged.AppendDay() = **next;
    if (keepRunningDay && file.HasRunningDay())
        merged.AppendDay() = file.Days().back();
}

// The whole day entries of a file the open refuses (its header names no archive): read under a header of this
// version that names no block, so that the entries are found by searching the file. Fails where there are none.
ArchiveOpenResult ReadNightsOfRefusedFile(const FileImage& bytes, const ArchiveOpenOptions& options,
                                          ArchiveDayModel& days)
{
    if (FindWholeDayEntries(bytes.Reader()).empty())
        return ArchiveOpenResult{OpenError::NotAnArchive, {}, {}};
    FileImage nightsOnly = FileImage::Copy(bytes.Bytes());
    const auto header = HeaderBytes(_ArchiveHeader{});
    std::copy(header.begin(), header.end(), nightsOnly.Writable());
    return ReadArchive(nightsOnly, options, days, nullptr);
}

}  // namespace

std::optional<std::vector<uint8_t>> SalvageArchive(const FileImage& bytes, const QDateTime& now,
                                                   const ArchiveDayModel* addedNights)
{
    ArchiveOpenOptions everything;
    everything.everyEntry = true;
    ArchiveDayModel days;
    ArchiveOpenResult read = ReadArchive(bytes, everything, days, nullptr);
    if (read.error == OpenError::NotAnArchive)
        read = ReadNightsOfRefusedFile(bytes, everything, days);
    if (!read.ok())
        return std::nullopt;
    // A night of a date no calendar holds, or of one after the latest a night of the file can have, cannot be shown
    // or put in date order: it stays in the damaged file kept.
    const std::optional<DateKey> latest = read.contents.latestNight;
    days.DropDays([&](const ArchiveDay& day) {
        const std::optional<DateKey> date = KeyOf(day.GetDate());
        return !day.runningDay && (!date || (latest && *date > *latest));
    });
    const ArchiveContents& contents = read.contents;
    // The file's running day is kept unless the device has summarised it since, as an update leaves it out then.
    const bool keepRunningDay = !addedNights || !SummarisedSince(*addedNights, contents.runningDayDate);
    ArchiveDayModel merged;
    if (addedNights)
        MergeNights(days, *addedNights, keepRunningDay, merged);
    NewArchive archive;
    archive.days = addedNights ? &merged : &days;
    archive.patientBlock = contents.patientBlock;
    archive.deviceBlock = contents.deviceBlock;
    // Kept only where the open used it, that is, where the device has not summarised that day since.
    if (const uint32_t runningDay = contents.header.runningDayBlock; runningDay != 0 && keepRunningDay)
        archive.keptRunningDay = bytes.Bytes().subspan(runningDay, kRunningDayBlockSize);
    archive.now = now;
    MemoryArchiveStore store;
    if (!WriteArchive(store, archive))
        return std::nullopt;
    return store.Bytes();
}

}  // namespace Archive
