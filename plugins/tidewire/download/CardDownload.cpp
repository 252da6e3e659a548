#include "download/CardDownload.h"

#include <algorithm>
#include <optional>
#include <vector>


#include "app/data/cardfiles/DayEntrySearch.h"
#include "download/CardFileCheck.h"
#include "download/CardFileLayout.h"
#include "download/CardFileWriter.h"
#include "download/CardImage.h"
#include "download/CardReading.h"
#include "download/CardSalvage.h"
#include "download/NightsKept.h"
#include "platform/bytes/ByteFields.h"
#include "platform/files/FileReplace.h"
#include "platform/files/WholeFile.h"

namespace tidewire {

namespace {

// The dates of the nights the open would find in the bytes.
std::vector<PackedDate> NightsIn(std::span<const uint8_t> file)
{
    const platform::ByteReader reader(file);
    std::vector<PackedDate> dates;
    for (const uint32_t entry : VelkData::FindDayEntries(file).entries)
        dates.push_back(*reader.le16(size_t{entry} + cardfile::kDayEntryIndexAt + cardfile::kIndexDateAt));
    return dates;
}

DownloadResult CardReadFailure(const CCardImage& image)
{
    if (!image.SystemError().empty())
        return {DownloadFailure::SystemError, QString::fromStdString(image.SystemError())};
    return {DownloadFailure::DeviceRead, {}};
}

}  // namespace

DownloadResult DownloadToCard(CCardImage& image, std::span<const uint8_t, 512> deviceSector, const QString& path,
                              CardTarget target, IDownloadPrompts& prompts, const QString& keptPath)
{
    const bool newFile = target == CardTarget::NewFile;
    // The nights the file holds: those its open reads and every whole night entry in its bytes (as a repair
    // counts them), also where the open refuses the file or reads none; a file of another device that a new one
    // replaces holds none of this device's.
    std::vector<PackedDate> held;
    std::optional<std::vector<uint8_t>> existing;
    if (!newFile) {
        held = ReadCardFile(path).nights;
        existing = platform::readWholeFile(path);
        if (existing) {
            const std::vector<PackedDate> entries = NightsIn(*existing);
            held.insert(held.end(), entries.begin(), entries.end());
        }
    }
    const PackedDate lastNight = held.empty() ? 0 : *std::max_element(held.begin(), held.end());
    std::vector<uint8_t> file;
    CardFileFacts facts;
    if (!newFile) {
        // The file to update is checked before anything is read from the device: a whole one, or to repair what
        // the damaged one still holds as a whole card file.
        if (existing && target == CardTarget::RepairFile)
            existing = SalvageCardFile(*existing, deviceSector);
        const std::optional<CardFileFacts> inspected = existing ? InspectCardFile(*existing) : std::nullopt;
        if (!inspected || (target == CardTarget::RepairFile && FindCardDamage(*existing)))
            return {DownloadFailure::NotAnArchive, {}};
        file = std::move(*existing);
        facts = *inspected;
    }
    // A repair takes every night of the device the file lacks, wherever it lies among the nights the file holds.
    // An update takes the nights after the file's last one by sequence value and by date.
    const int newDays = target == CardTarget::RepairFile ? image.ScanLackingDays(facts.nightDates)
                                                         : image.ScanNewDays(facts.lastSequence, facts.lastDate, lastNight);
    if (newDays < 0)
        return CardReadFailure(image);
    switch (WriteCardFile(file, image, deviceSector, newFile)) {
    case CardWrite::Written: break;
    case CardWrite::DeviceReadFailed: return CardReadFailure(image);
    case CardWrite::NotACardFile: return {DownloadFailure::NotAnArchive, {}};
    }
    // The file written keeps every night the old one held and every night of the device after its last one.
    std::vector<PackedDate> deviceAfter = image.NightDates();
    std::erase_if(deviceAfter, [&](PackedDate date) { return date <= lastNight; });
    if (!NightsLeftOut(held, deviceAfter, NightsIn(file)).empty())
        return {DownloadFailure::LeavesNights, {}};
    const platform::ReplaceOutcome saved = keptPath.isEmpty() || target == CardTarget::UpdateFile
                                               ? platform::saveReplacing(path, file, true)
                                               : platform::saveReplacingKeeping(path, file, keptPath);
    if (!saved.ok)
        return {DownloadFailure::WriteFailed, saved.message};

    DownloadResult result;
    result.newDays = newDays;
    if (newDays > 0)
        prompts.ShowNewDays(newFile, newDays);
    // The days are in the file; the detail records, when they come, replace it once more (the ".bak" stays the
    // version before this download). Detail that cannot be read leaves the file as written.
    if (!prompts.AskForDetail())
        return result;
    result.detailWritten = AppendCardDetail(file, image) && platform::saveReplacing(path, file, false).ok;
    result.detailFailed = !result.detailWritten && image.RunningDay().has_value();
    return result;
}

}  // namespace tidewire
