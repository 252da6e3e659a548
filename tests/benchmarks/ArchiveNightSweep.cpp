// Measuring, not testing (built, never run by ctest): the demo archive (91 stored nights) damaged case by case as
// NightSweep.h lists, each case opened with the archive reader and followed by a download from the archive's
// device, which holds only the file's last two nights and four new ones (and a running day).
// Run: archive_night_sweep [--part a..g] [--shard i/n] [--seeds S,S,...] [--pairs N] [--opens-only] [--verbose]
//      or one case: [--flip OFFSET:BIT]... [--zeros OFFSET | --random OFFSET:SEED | --noise OFFSET:SEED]
#include "WorkflowFixture.h"

#include "ArchiveDocument.h"
#include "ArchiveWorkflow.h"
#include "NightSweep.h"
#include "app/data/archive/ArchiveReader.h"
#include "tests/support/FileBytes.h"
#include "tests/support/archivegen.h"
#include "tests/support/devicesim/FamilyAImage.h"
#include "tools/demo-card/DemoArchive.h"

#include <QDir>


namespace workflowtests {

namespace {

using nightsweep::Downloaded;
using nightsweep::Opened;

Opened ReadOf(const std::vector<uint8_t>& bytes)
{
    Archive::ArchiveOpenOptions options;
    options.selectFrom = QDate(2000, 1, 1);
    options.selectTo = QDate(2127, 12, 31);
    Archive::ArchiveDayModel days;
    const auto result = Archive::ReadArchive(Archive::FileImage::Copy(bytes), options, days, nullptr);
    Opened read;
    read.opened = result.ok();
    read.told = result.contents.missing.Any();
    for (const Archive::ArchiveDay& day : days.Days())
        if (!day.runningDay)
            read.nights.insert(day.GetDate());
    return read;
}

archivegen::ArchiveFile SweptArchive()
{
    archivegen::ArchiveFile file = demo::DemoArchive(demo::DemoArchiveOptions());
    file.patientBytes = {{32, {'M', 71, 4, 12}}};
    return file;
}

// The nights as the writer laid them out: each entry's channel blocks lie right before it.
nightsweep::Layout LayoutOf(const archivegen::Written& written)
{
    const std::vector<uint8_t>& bytes = written.bytes;
    nightsweep::Layout layout;
    layout.bytes = bytes;
    layout.headerSize = Archive::kHeaderSize;
    for (const uint32_t block : {written.patient, written.device, written.runningDay, written.memoryCopy,
                                 written.detail, written.directory})
        if (block != 0)
            layout.fixedBlockTags.push_back(block);
    layout.dayListAt = written.dayList;
    layout.dayListSize = Archive::kDayListSize;
    for (const uint32_t entry : written.entries) {
        nightsweep::Night night;
        night.entry = entry;
        night.dateAt = entry + 5 + Archive::kSummaryDateOffset;
        night.date = static_cast<PackedDate>(bytes[night.dateAt] | bytes[night.dateAt + 1] << 8);
        night.pointersAt = entry + Archive::kEntryHeadSize;
        size_t item = night.pointersAt;
        for (; bytes[item] != Archive::kEndTag; item += Archive::kChannelPointerSize)
            night.heads.push_back(Le32At(bytes, item + 1));
        night.endMarkAt = item;
        night.entryEnd = item + Archive::kChannelPointerSize;
        night.blocks = {night.heads.empty() ? entry : *std::min_element(night.heads.begin(), night.heads.end()),
                        entry};
        layout.nights.push_back(night);
    }
    return layout;
}

constexpr char kSerial[] = "DEMO-0001";

// The archive's device: the file's last two nights, four nights after them and a running day.
devicesim::DeviceState ArchivesDevice()
{
    std::vector<devicesim::FamilyADay> nights;
    for (const auto& [month, day] : {std::pair{6, 29}, {6, 30}, {7, 1}, {7, 2}, {7, 3}, {7, 4}})
        nights.push_back(devicesim::familyANight({2012, month, day}));
    return devicesim::familyADevice(kSerial, devicesim::FamilyAPatient{"Demo Patient", 71, 4, 12}, nights,
                                    {2012, 7, 5}, 600);
}

class ArchiveNightSweep : public WorkflowTest
{
protected:
    // The working file after a download into `bytes`, as the reader sees it, and the boxes the download showed.
    Downloaded DownloadInto(const std::vector<uint8_t>& bytes)
    {
        Start(ArchivesDevice());
        QDir(DataFolder()).removeRecursively();
        QDir().mkpath(DataFolder());
        const QString path = QDir(DataFolder()).filePath(QStringLiteral("DEMO-0001Demo Patient.USR"));
        archivegen::writeFile(path.toStdString(), bytes);
        document = {};
        frame.calls.clear();
        const size_t shown = Boxes().size();
        tidewire::DownloadArchive(context, commands, document, dialogs);
        const std::vector<uint8_t> after = ReadFileBytes(path.toStdString());
        const std::vector<std::string> boxes = Boxes();
        return {ReadOf(after), after != bytes, {boxes.begin() + static_cast<std::ptrdiff_t>(shown), boxes.end()},
                nightsweep::KeysAnswered(answers, platform::IDNO)};
    }

    tidewire::ArchiveDocument document;
};

TEST_F(ArchiveNightSweep, Run)
{
    const std::optional<nightsweep::Options> options = nightsweep::OptionsOfThisRun();
    if (!options)
        FAIL();
    answers["DownloadRaw"] = platform::IDNO;
    registerName = QStringLiteral("Demo Patient");

    nightsweep::Family family;
    family.name = "archive";
    family.layout = LayoutOf(SweptArchive().build());
    ASSERT_EQ(family.layout.nights.size(), 91u);
    const Opened whole = ReadOf(family.layout.bytes);
    ASSERT_TRUE(whole.opened && !whole.told && whole.nights.size() == 91);
    for (const int day : {1, 2, 3, 4})
        family.newDeviceNights.insert(archivegen::packedDate(2012, 7, day));
    family.deviceDates = family.newDeviceNights;
    for (const auto& [month, day] : {std::pair{6, 29}, {6, 30}, {7, 5}})
        family.deviceDates.insert(archivegen::packedDate(2012, month, day));
    family.open = ReadOf;
    family.download = [this](const std::vector<uint8_t>& bytes) { return DownloadInto(bytes); };
    nightsweep::Run(family, *options);
}

}  // namespace

}  // namespace workflowtests
