// Measuring, not a test (built, never run by ctest): a card file of N nights (1 to N May; four unless --nights
// says) and a running day written by a download, damaged case by case as NightSweep.h lists, each case opened with
// the program's card reader and followed by a download from a device that holds only the file's last two nights and
// the next one (every question answered yes).
// Run: card_night_sweep [--part a..g] [--shard i/n] [--seeds S,S,...] [--pairs N] [--nights N] [--opens-only]
//      [--verbose] or one case: [--flip OFFSET:BIT]... [--zeros OFFSET | --random OFFSET:SEED | --noise OFFSET:SEED]
#include "WorkflowFixture.h"

#include "CardWorkflow.h"
#include "NightSweep.h"
#include "download/CardFileLayout.h"
#include "download/CardReading.h"
#include "tests/support/FileBytes.h"
#include "tests/support/archivegen.h"
#include "tests/support/devicesim/FamilyBImage.h"

#include <QDir>

#include <filesystem>

#include <gtest/gtest.h>

namespace workflowtests {

namespace {

using nightsweep::Downloaded;
using nightsweep::Opened;

Opened ReadAt(const QString& path)
{
    const tidewire::CardReading reading = tidewire::ReadCardFile(path);
    Opened result;
    result.opened = reading.opened;
    result.told = reading.missing.Any();
    result.nights.insert(reading.nights.begin(), reading.nights.end());
    return result;
}

// The nights as the download lays them out: the day list, then each entry followed by its lists.
nightsweep::Layout LayoutOf(const std::vector<uint8_t>& bytes)
{
    using namespace tidewire::cardfile;
    nightsweep::Layout layout;
    layout.bytes = bytes;
    layout.headerSize = kHeaderSize;
    layout.fixedBlockTags = {kDeviceAt, kPatientAt, kRunningDayAt, kSettingsAt, kUsageAt, kDirectoryAt, kDetailAt};
    layout.dayListAt = kDayListAt;
    layout.dayListSize = kDayListBlockSize;
    const size_t count = Le32At(bytes, kDayListAt + 1);
    size_t entry = Le32At(bytes, kDayListAt + 5);
    for (size_t i = 0; i < count; ++i) {
        nightsweep::Night night;
        night.entry = entry;
        night.dateAt = entry + kDayEntryIndexAt + kIndexDateAt;
        night.date = static_cast<PackedDate>(bytes[night.dateAt] | bytes[night.dateAt + 1] << 8);
        night.pointersAt = entry + kDayEntryIndexAt + 64;
        night.endMarkAt = entry + kDayEntrySize - 5;
        night.entryEnd = entry + kDayEntrySize;
        for (size_t reference = night.pointersAt; reference < night.endMarkAt; reference += 5)
            night.heads.push_back(Le32At(bytes, reference + 1));
        // The last entry's link names the end of its lists, the end of the file.
        entry = Le32At(bytes, entry + 1);
        night.blocks = {night.entryEnd, std::min<size_t>(entry, bytes.size())};
        layout.nights.push_back(night);
    }
    return layout;
}

class CardNightSweep : public WorkflowTest
{
protected:
    QString CardFile() const { return QDir(DataFolder()).filePath(QStringLiteral("SIMB0001.USR")); }
    void Fresh(const std::vector<uint8_t>& bytes)
    {
        std::filesystem::remove_all(DataFolder().toStdString());
        std::filesystem::create_directories(DataFolder().toStdString());
        archivegen::writeFile(CardFile().toStdString(), bytes);
    }
    Opened OpenBytes(const std::vector<uint8_t>& bytes)
    {
        Fresh(bytes);
        return ReadAt(CardFile());
    }
    // The working file after a download into `bytes`, as the open reads it, and the boxes the download showed.
    Downloaded DownloadInto(const std::vector<uint8_t>& bytes, int fileNights)
    {
        Fresh(bytes);
        Start(devicesim::familyBWithNights(3, fileNights - 2));
        frame.calls.clear();
        const size_t shown = Boxes().size();
        tidewire::DownloadCard(context, commands);
        const std::vector<std::string> boxes = Boxes();
        return {ReadAt(CardFile()), ReadFileBytes(CardFile().toStdString()) != bytes,
                {boxes.begin() + static_cast<std::ptrdiff_t>(shown), boxes.end()},
                nightsweep::KeysAnswered(answers, platform::IDNO)};
    }
};

TEST_F(CardNightSweep, Run)
{
    const std::optional<nightsweep::Options> options = nightsweep::OptionsOfThisRun();
    if (!options)
        FAIL();
    const int nights = options->cardNights;
    Start(devicesim::familyBWithNights(nights, 0));
    answers["DownloadRaw"] = platform::IDYES;
    tidewire::DownloadCard(context, commands);
    answers["DownloadRaw"] = platform::IDNO;

    nightsweep::Family family;
    family.name = "card";
    family.layout = LayoutOf(ReadFileBytes(CardFile().toStdString()));
    ASSERT_EQ(family.layout.nights.size(), static_cast<size_t>(nights));
    const Opened whole = ReadAt(CardFile());
    ASSERT_TRUE(whole.opened && !whole.told && whole.nights.size() == static_cast<size_t>(nights));
    const auto may = [](int day) { return static_cast<PackedDate>(24 << 9 | 5 << 5 | day); };
    family.newDeviceNights.insert(may(nights + 1));
    // The download's device: the file's last two nights, the next one and its running day.
    family.deviceDates = {may(nights - 1), may(nights), may(nights + 1), static_cast<PackedDate>(24 << 9 | 6 << 5 | 1)};
    family.open = [this](const std::vector<uint8_t>& bytes) { return OpenBytes(bytes); };
    family.download = [this, nights](const std::vector<uint8_t>& bytes) { return DownloadInto(bytes, nights); };
    nightsweep::Run(family, *options);
}

}  // namespace

}  // namespace workflowtests
