#include "download/CardDownload.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "download/CardFileCheck.h"
#include "download/CardFileLayout.h"
#include "download/CardFileWriter.h"
#include "download/CardImage.h"
#include "download/CardNight.h"
#include "download/CardSalvage.h"
#include "download/KeptCopyNights.h"
#include "download/NightsKept.h"
#include "platform/files/FileReplace.h"
#include "platform/files/WholeFile.h"

namespace tidewire {

namespace {

DownloadResult CardReadFailure(const CCardImage& image)
{
    if (!image.SystemError().empty())
        return {DownloadFailure::SystemError, QString::fromStdString(image.SystemError())};
    return {DownloadFailure::DeviceRead, {}};
}

// The device's nights show a night's date in the file damaged: a night the scan took whose date a night of the file
// already has (the update would add a second record of the date), or a night the scan left, before the file's last
// night, whose date no night of the file has (the file holds it under another date, or lost it).
bool ShowsDamagedDate(const CCardImage& image, std::span<const CardNight> held)
{
    const auto dateHeld = [&](PackedDate date) {
        return std::ranges::any_of(held, [&](const CardNight& night) { return night.Date() == date; });
    };
    std::vector<CardNight> taken;
    for (const CardDayEntry& day : image.NewDays())
        taken.push_back(CardNightOf(image.IndexEntry(day.indexEntry)));
    if (std::ranges::any_of(taken, [&](const CardNight& night) { return dateHeld(night.Date()); }))
        return true;
    return std::ranges::any_of(image.Nights(), [&](const CardNight& night) {
        return !dateHeld(night.Date()) && std::ranges::find(taken, night) == taken.end();
    });
}

// A repair would write the card file's bytes as they are, its detail reservation aside.
bool RepairLeavesAsItIs(std::span<const uint8_t> file, std::span<const uint8_t, 512> deviceSector)
{
    using namespace cardfile;
    const std::optional<std::vector<uint8_t>> repaired = SalvageCardFile(file, deviceSector);
    constexpr size_t detailEnd = kDetailAt + kDetailHeadSize + kDetailReserve;
    if (!repaired || repaired->size() != file.size() || file.size() < detailEnd)
        return false;
    return std::equal(file.begin(), file.begin() + kDetailAt, repaired->begin()) &&
           std::equal(file.begin() + detailEnd, file.end(), repaired->begin() + detailEnd);
}

}  // namespace

DownloadResult DownloadToCard(CCardImage& image, std::span<const uint8_t, 512> deviceSector, const QString& path,
                              CardTarget target, IDownloadPrompts& prompts, const QString& keptPath)
{
    const bool newFile = target == CardTarget::NewFile;
    // The nights the file holds, each by its record: every night the open finds in its bytes, also where the open
    // refuses the file or shows none of them (a repair keeps them); a file of another device that a new one
    // replaces holds none of this device's.
    const std::vector<CardNight> held = newFile ? std::vector<CardNight>{} : CardNightsHeld(path);
    PackedDate lastNight = 0;
    for (const CardNight& night : held)
        lastNight = std::max(lastNight, night.Date());
    std::vector<uint8_t> file;
    CardFileFacts facts;
    // The damaged file a repair replaces: the nights it held that a repair may leave out.
    std::vector<uint8_t> damaged;
    if (!newFile) {
        // The file to update is checked before anything is read from the device: a whole one, or to repair what
        // the damaged one still holds as a whole card file.
        std::optional<std::vector<uint8_t>> existing = platform::readWholeFile(path);
        if (existing && target == CardTarget::RepairFile) {
            damaged = *existing;
            existing = SalvageCardFile(*existing, deviceSector);
        }
        const std::optional<CardFileFacts> inspected = existing ? InspectCardFile(*existing) : std::nullopt;
        if (!inspected || (target == CardTarget::RepairFile && FindCardDamage(*existing)))
            return {DownloadFailure::NotAnArchive, {}};
        file = std::move(*existing);
        facts = *inspected;
    }
    // A repair takes every night of the device whose record the file lacks, wherever it lies among the nights the
    // file holds. An update takes the nights after the file's last one by sequence value and by date.
    const int newDays = target == CardTarget::RepairFile
                            ? image.ScanLackingDays(CardNightsIn(file))
                            : image.ScanNewDays(facts.lastSequence, facts.lastDate, lastNight);
    if (newDays < 0)
        return CardReadFailure(image);
    if (target == CardTarget::UpdateFile && ShowsDamagedDate(image, held))
        return {DownloadFailure::DamagedDate, {}};
    switch (WriteCardFile(file, image, deviceSector, newFile)) {
    case CardWrite::Written: break;
    case CardWrite::DeviceReadFailed: return CardReadFailure(image);
    case CardWrite::NotACardFile: return {DownloadFailure::NotAnArchive, {}};
    }
    // The file written keeps every night the old one held and every night of the device after its last one.
    if (!CardNightsLeftOut(held, image.Nights(), file).empty())
        return {DownloadFailure::LeavesNights, {}};
    const platform::ReplaceOutcome saved = keptPath.isEmpty() || target == CardTarget::UpdateFile
                                               ? platform::saveReplacing(path, file, true)
                                               : platform::saveReplacingKeeping(path, file, keptPath);
    if (!saved.ok)
        return {DownloadFailure::WriteFailed, saved.message};

    DownloadResult result;
    result.newDays = newDays;
    // A repair that left out a night the damaged file held (one it cannot place, or whose entry it cannot read whole)
    // and the device does not supply says so: that night stays in the damaged file kept.
    if (target == CardTarget::RepairFile) {
        const std::vector<CardNight> written = CardNightsIn(file);
        if (!CardNightsMissing(WholeCardNightsIn(damaged), written).empty() || !UnreadNightsAmong(damaged, written))
            result.nightsLeftIn = keptPath;
    }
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

bool RepairedAsFarAsItCan(const QString& path, std::span<const uint8_t> file,
                          std::span<const uint8_t, 512> deviceSector)
{
    return RepairLeavesAsItIs(file, deviceSector) &&
           KeptCopyHoldsNoOtherNight(path, CardNightsIn(file), CardNightsHeld);
}

}  // namespace tidewire
