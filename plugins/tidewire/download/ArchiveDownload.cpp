#include "download/ArchiveDownload.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <QFileInfo>

#include "app/data/archive/ArchiveBlockWalk.h"
#include "app/data/archive/ArchiveReader.h"
#include "app/data/archive/ArchiveSalvage.h"
#include "app/data/archive/ArchiveStore.h"
#include "app/data/archive/ArchiveWriter.h"
#include "download/ArchiveNightRecords.h"
#include "download/DeviceImage.h"
#include "download/KeptCopyNights.h"
#include "download/NightsKept.h"
#include "platform/files/FileReplace.h"
#include "platform/files/WholeFile.h"

namespace tidewire {

namespace {

constexpr uint8_t kLongRecordBits = 0x0E;
constexpr uint8_t kDetailCapableBits = 0x88;
constexpr uint32_t kLongRecordLength = 2048;
constexpr uint32_t kShortRecordLength = 512;
constexpr PackedDate kAnyDate = 0xFFFF;

// The dates of the model's stored nights, in its order.
std::vector<PackedDate> StoredNights(const Archive::ArchiveDayModel& days)
{
    std::vector<PackedDate> dates;
    for (const Archive::ArchiveDay& day : days.Days())
        if (!day.runningDay)
            dates.push_back(day.GetDate());
    return dates;
}

// The stored nights of the archive at `path` as its open reads them. Where the open refuses the file or reads no
// night, the nights of the whole day entries it holds, as a repair would keep them; none where there is no file.
std::vector<PackedDate> NightsHeld(const QString& path)
{
    Archive::ArchiveDayModel days;
    if (Archive::ReadArchiveFile(path, EveryDay(), days, nullptr).ok() && !StoredNights(days).empty())
        return StoredNights(days);
    const std::optional<std::vector<uint8_t>> bytes = platform::readWholeFile(path);
    if (!bytes)
        return {};
    const platform::ByteReader file(bytes->data(), bytes->size());
    std::vector<PackedDate> nights;
    for (const uint32_t entry : Archive::FindWholeDayEntries(file))
        nights.push_back(*file.le16(size_t{entry} + 5 + Archive::kSummaryDateOffset));
    return nights;
}

// The device's nights dated after the last of the nights held.
std::vector<PackedDate> NightsAfter(std::vector<PackedDate> device, const std::vector<PackedDate>& held)
{
    if (!held.empty()) {
        const PackedDate last = *std::max_element(held.begin(), held.end());
        std::erase_if(device, [&](PackedDate date) { return date <= last; });
    }
    return device;
}

struct ExistingArchive
{
    std::vector<uint8_t> bytes;
    PackedDate lastDate = 0;
    PackedDate runningDayDate = 0;
    std::vector<uint8_t> runningDayDetail;  // the detail records stored for the running day
    std::set<PackedDate> storedDates;       // of the stored days it holds
    std::vector<NightRecord> storedNights;  // their records
    std::vector<uint8_t> damaged;           // to repair: the damaged file's bytes
};

// The archive to update, checked before anything is read from the device; to repair, what the damaged file still
// holds as a whole archive. An archive that lacks what it names is updated only by a repair, and one whose only
// damage is two nights of one date (a repair keeps both) as it stands; nothing where the file is no archive to
// update, or where what the damaged one holds does not make a whole archive.
std::optional<ExistingArchive> ReadExisting(const QString& path, bool repair, const QDateTime& now)
{
    std::optional<std::vector<uint8_t>> bytes = platform::readWholeFile(path);
    ExistingArchive existing;
    if (bytes && repair) {
        existing.damaged = std::move(*bytes);
        bytes = Archive::SalvageArchive(Archive::FileImage::Copy(existing.damaged), now);
    }
    if (!bytes)
        return std::nullopt;
    existing.bytes = std::move(*bytes);
    Archive::ArchiveDayModel days;
    const auto opened = Archive::ReadArchive(Archive::FileImage::Copy(existing.bytes), EveryDay(), days, nullptr);
    if (!opened.ok() || opened.contents.header.version != Archive::kArchiveVersion ||
        (opened.contents.missing.Any() && !opened.contents.sameDateNightsOnly))
        return std::nullopt;
    const auto lastDate = PackedLastDay(opened.contents.header.lastDay);
    if (!lastDate)
        return std::nullopt;
    existing.lastDate = *lastDate;
    existing.runningDayDate = opened.contents.runningDayDate;
    for (const PackedDate date : StoredNights(days))
        existing.storedDates.insert(date);
    existing.storedNights = StoredRecords(days);
    if (days.HasRunningDay()) {
        const std::span<const uint8_t> records = days.Days().back().Detail().Records();
        existing.runningDayDetail.assign(records.begin(), records.end());
    }
    return existing;
}

bool ReadsBack(const std::vector<uint8_t>& bytes)
{
    Archive::ArchiveDayModel days;
    return Archive::ReadArchive(Archive::FileImage::Copy(bytes), EveryDay(), days, nullptr).ok();
}

// The stored nights of the archive about to be written, as the open will read them; nothing when it does not read.
std::optional<std::vector<PackedDate>> NightsWritten(const std::vector<uint8_t>& bytes)
{
    Archive::ArchiveDayModel days;
    if (!Archive::ReadArchive(Archive::FileImage::Copy(bytes), EveryDay(), days, nullptr).ok())
        return std::nullopt;
    return StoredNights(days);
}

DownloadResult ReadFailure(const CDeviceImage& image)
{
    if (!image.SystemError().empty())
        return {DownloadFailure::SystemError, QString::fromStdString(image.SystemError())};
    return {DownloadFailure::DeviceRead, {}};
}

// Writes the new or updated archive into memory; nothing when a store or device read failed.
std::optional<std::vector<uint8_t>> BuildArchive(const std::vector<uint8_t>* existing,
                                                 const Archive::NewArchive& archive)
{
    Archive::MemoryArchiveStore store;
    if (existing) {
        store.WriteAt(0, *existing);
        if (!Archive::UpdateArchive(store, archive))
            return std::nullopt;
    } else if (!Archive::WriteArchive(store, archive)) {
        return std::nullopt;
    }
    return store.Bytes();
}

// The device's nights the archive to repair lacks go into the archive in date order beside its own: up to its last
// night those of dates it lacks, after it those whose record it lacks (a night of the file whose date was damaged
// onto a new night's stays beside it); the image keeps only its running day for the update that follows. The
// number of nights added; nothing when the archive could not be built.
std::optional<int> AddLackingNights(CDeviceImage& image, ExistingArchive& existing, const QDateTime& now)
{
    Archive::ArchiveDayModel& nights = image.Days();
    nights.DropDays([&](const Archive::ArchiveDay& day) {
        if (day.runningDay)
            return false;
        const bool recordHeld = std::ranges::find(existing.storedNights, RecordOf(day)) != existing.storedNights.end();
        return recordHeld || (day.GetDate() <= existing.lastDate && existing.storedDates.contains(day.GetDate()));
    });
    const int added = nights.DayCount() - (nights.HasRunningDay() ? 1 : 0);
    if (added == 0)
        return 0;
    std::optional<std::vector<uint8_t>> repaired =
        Archive::SalvageArchive(Archive::FileImage::Copy(existing.damaged), now, &nights);
    if (!repaired)
        return std::nullopt;
    existing.bytes = std::move(*repaired);
    nights.DropDays([](const Archive::ArchiveDay& day) { return !day.runningDay; });
    return added;
}

// The device's nights to add show a night's date in the archive damaged: the archive already holds a night of the
// date of one of them, with another record (the update would write a second night of that date).
bool ShowsDamagedDate(const Archive::ArchiveDayModel& deviceNights, const ExistingArchive& existing)
{
    const std::vector<NightRecord> adding = StoredRecords(deviceNights);
    return std::ranges::any_of(adding, [&](const NightRecord& night) {
        return std::ranges::any_of(existing.storedNights, [&](const NightRecord& held) {
            return held != night && SameDate(held, night);
        });
    });
}

// A repair already kept everything it could: a copy of the archive kept beside it holds nights, each of which the
// archive still holds.
bool RepairedAsFarAsItCan(const QString& path, std::vector<PackedDate> nights)
{
    return KeptCopyHoldsNoOtherNight(path, std::move(nights), NightsHeld);
}

}  // namespace

std::optional<DamagedArchive> FindDamage(const QString& path)
{
    Archive::ArchiveDayModel days;
    const auto opened = Archive::ReadArchiveFile(path, EveryDay(), days, nullptr);
    if (!opened.ok() || opened.contents.header.version != Archive::kArchiveVersion ||
        !opened.contents.missing.Any())
        return std::nullopt;
    // Two nights of one date, the only damage, are not offered for repair again once a repair has kept both.
    if (opened.contents.sameDateNightsOnly && RepairedAsFarAsItCan(path, StoredNights(days)))
        return std::nullopt;
    return DamagedArchive{opened.contents.hasPatient && opened.contents.hasDevice};
}

bool HoldsNightsTheOpenRefuses(const QString& path)
{
    Archive::ArchiveDayModel days;
    if (Archive::ReadArchiveFile(path, EveryDay(), days, nullptr).error != Archive::OpenError::NotAnArchive)
        return false;
    const std::optional<std::vector<uint8_t>> bytes = platform::readWholeFile(path);
    return bytes && !Archive::FindWholeDayEntries(platform::ByteReader(bytes->data(), bytes->size())).empty();
}

DownloadResult DownloadToArchive(CDeviceImage& image, std::span<const uint8_t, 512> patientSector,
                                 std::span<const uint8_t, 512> deviceSector, const QString& path,
                                 ArchiveTarget target, const QDateTime& now, IDownloadPrompts& prompts,
                                 const QString& keptPath)
{
    // What the archive there holds as its open reads it: no night of it is left out of the file written.
    const std::vector<PackedDate> held = NightsHeld(path);
    std::optional<ExistingArchive> existing;
    if (target != ArchiveTarget::NewFile) {
        existing = ReadExisting(path, target == ArchiveTarget::RepairFile, now);
        if (!existing)
            return {target == ArchiveTarget::RepairFile ? DownloadFailure::RepairFailed : DownloadFailure::NotAnArchive,
                    {}};
    }
    const bool newFile = !existing;
    const uint8_t deviceType = deviceSector[Archive::kDeviceTypeOffset];
    const uint32_t maxRecordLength = (deviceType & kLongRecordBits) ? kLongRecordLength : kShortRecordLength;
    // A repair asks the device for every night it holds, so that none that the damaged file lost is left out.
    const bool repair = target == ArchiveTarget::RepairFile;
    const PackedDate lastDate = existing && !repair ? existing->lastDate : 0;
    const PackedDate currentDate = existing && existing->runningDayDate != 0 ? existing->runningDayDate : kAnyDate;

    int newDays = image.ScanNewDays(lastDate, currentDate, maxRecordLength);
    if (newDays < 0)
        return ReadFailure(image);
    const std::vector<PackedDate> deviceAfter = NightsAfter(StoredNights(image.Days()), held);
    const std::vector<NightRecord> deviceNights = StoredRecords(image.Days());
    if (target == ArchiveTarget::UpdateFile && ShowsDamagedDate(image.Days(), *existing))
        return {DownloadFailure::DamagedDate, {}};

    // The file's running day has become a stored day on the device: its detail goes with it into its day entry,
    // so that the detail block is free for the next running day's.
    if (existing)
        image.KeepStoredDetail(existing->runningDayDate, std::move(existing->runningDayDetail));
    if (repair) {
        const std::optional<int> added = AddLackingNights(image, *existing, now);
        if (!added)
            return {DownloadFailure::RepairFailed, {}};
        newDays = *added;
    }
    Archive::NewArchive archive;
    archive.days = &image.Days();
    std::copy(patientSector.begin(), patientSector.end(), archive.patientBlock.begin());
    std::copy(deviceSector.begin(), deviceSector.end(), archive.deviceBlock.begin());
    archive.device = &image;
    archive.now = now;
    const auto bytes = BuildArchive(existing ? &existing->bytes : nullptr, archive);
    if (image.ReadFailed())
        return ReadFailure(image);
    const std::optional<std::vector<PackedDate>> written = bytes ? NightsWritten(*bytes) : std::nullopt;
    if (!written)
        return {DownloadFailure::WriteFailed, {}};
    if (!NightsLeftOut(held, deviceAfter, *written).empty())
        return {DownloadFailure::LeavesNights, {}};
    const platform::ReplaceOutcome saved = target == ArchiveTarget::RepairFile
                                               ? platform::saveReplacingKeeping(path, *bytes, keptPath)
                                               : platform::saveReplacing(path, *bytes, true);
    if (!saved.ok)
        return {DownloadFailure::WriteFailed, saved.message};

    DownloadResult result;
    if (repair && LeavesDamagedNightsOut(existing->damaged, deviceNights, *bytes))
        result.nightsLeftIn = keptPath;
    result.newDays = newDays;
    if (newDays > 0)
        prompts.ShowNewDays(newFile, newDays);
    const bool detailCapable = (deviceType & kDetailCapableBits) && (deviceType & kLongRecordBits);
    if (!detailCapable || !prompts.AskForDetail())
        return result;
    if (!image.ReadDetail()) {
        result.detailFailed = image.ReadFailed();
        return result;
    }
    // The detail goes into the file just written: only the running day and its detail block change.
    Archive::ArchiveDayModel runningDay;
    image.AppendRunningDay(runningDay);
    archive.days = &runningDay;
    const auto withDetail = BuildArchive(&*bytes, archive);
    result.detailWritten = withDetail && !image.ReadFailed() && ReadsBack(*withDetail) &&
                           platform::saveReplacing(path, *withDetail, false).ok;
    result.detailFailed = !result.detailWritten;
    return result;
}

}  // namespace tidewire
