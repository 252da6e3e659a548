// A second-family download into a card-layout user file: a new file and an update are byte for byte what the
// layout gives for the fixture (an update equals a new file holding all the days, its header untouched), the
// program's own card-file reader finds the days, the detail records go into the file on request, a device that
// stops answering anywhere leaves every file as it was, and only a card file of this layout is ever updated.
#include <filesystem>
#include <fstream>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/data/cardfiles/VelkUsrFile.h"
#include "download/CardDownload.h"
#include "download/CardFileCheck.h"
#include "download/CardImage.h"
#include "download/CardReading.h"
#include "tests/plugins/tidewire/download/ExpectedCardFile.h"
#include "tests/plugins/tidewire/download/ImageSectorSource.h"
#include "tests/support/archivegen.h"
#include "tests/support/devicesim/FamilyBImage.h"

namespace {

using devicesim::FamilyBDay;
using devicesim::FamilyBImage;

// Address in the device image where the running day's area starts; `Expected` copies its 32-byte
// head and 7680 following bytes into the file it predicts.
constexpr uint32_t kRunningArea = 0x10000;
// Offset of the 512-byte device sector. `Download` hands it to `DownloadToCard` directly rather
// than through the sector source, and `Expected` copies the same bytes.
constexpr uint32_t kDeviceSector = 0xFC00;

// Records every `ShowNewDays` call as a (new file, count) pair and counts detail questions.
// `detailAnswer` starts false, so detail is declined unless a test sets it. One instance lives in
// the fixture, so calls pile up across downloads in one test.
class CardPrompts : public tidewire::IDownloadPrompts
{
public:
    void ShowNewDays(bool newFile, int count) override { shown.push_back({newFile, count}); }
    bool AskForDetail() override
    {
        ++detailAsked;
        return detailAnswer;
    }
    std::vector<std::pair<bool, int>> shown;
    int detailAsked = 0;
    bool detailAnswer = false;
};

// Each field is derived from `entry`, so every night's bytes differ. Entry 2 gives day 3, sequence
// 102, a first run of {10, 32}, an apnea with 2 in its middle, and a first leak item whose third
// byte is 2.
FamilyBDay Night(uint32_t entry)
{
    FamilyBDay night;
    night.entry = entry;
    night.day = static_cast<int>(entry) + 1;
    night.sequence = 100 + entry;
    night.runs = {{10, static_cast<uint8_t>(30 + entry)}, {0, 5}, {12, 20}};
    night.apneas = {{1, static_cast<uint8_t>(entry), 12}};
    night.snore = {{0, 0, 3, 30}};
    night.leak = {{0, 0, static_cast<uint8_t>(entry), 40}, {40, 0, 9, 15}};
    return night;
}

// Bytes run marker, marker+1, … marker+63, cast to 8 bits. `SettingsEntry(2)` starts with 2, which
// the reader test checks through `GetSettings()[0]`.
std::array<uint8_t, 64> SettingsEntry(uint8_t marker)
{
    std::array<uint8_t, 64> entry{};
    for (size_t i = 0; i < entry.size(); ++i)
        entry[i] = static_cast<uint8_t>(marker + i);
    return entry;
}

// Every one of the 16 bytes is the marker. `UsageEntry(5)` is what `GetDeviceUsage()[0] == 5`
// looks for.
std::array<uint8_t, 16> UsageEntry(uint8_t marker)
{
    std::array<uint8_t, 16> entry{};
    entry.fill(marker);
    return entry;
}

// A device with `nights` stored nights, a running day of two minutes of use (120 detail records, erased from
// the 100th on), settings written twice and a usage ring that has wrapped.
FamilyBImage Device(uint32_t nights)
{
    FamilyBImage image;
    image.patient("Jane Roe").device("SIMB0001", 0x8A);
    for (uint32_t entry = 0; entry < nights; ++entry)
        image.addDay(Night(entry));
    devicesim::FamilyBRunningDay running;
    for (size_t i = 0; i < running.header.size(); ++i)
        running.header[i] = static_cast<uint8_t>(0x40 + i);
    running.stream = {0x01, 0x0A, 0x01, 0x01, 0x00, 0x04, 0x08, 1, 2, 3, 0xFF};
    image.runningDay(running).detail(120, 100);
    image.settingsEntry(0, SettingsEntry(1)).settingsEntry(1, SettingsEntry(2));
    // Slots 510 and 511 are written before slot 0, so the ring has wrapped. `Expected` takes
    // `UsageEntry(5)` from slot 0 and `SettingsEntry(2)` from settings slot 1.
    image.usageEntry(510, UsageEntry(3)).usageEntry(511, UsageEntry(4)).usageEntry(0, UsageEntry(5));
    return image;
}

// The file's bytes in one read (the card files are over a megabyte, and the failure tests read them often).
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty vector, so a missing file compares equal to an
    // empty expectation.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    // The buffer is sized from `file_size` and filled by a single read.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::filesystem::file_size(path)));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t at, size_t length)
{
    // The caller keeps `at + length` within `bytes`; there is no bounds check.
    return {bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + length)};
}

// The file the download of `device` should give with these nights.
ExpectedCardFile Expected(const std::vector<uint8_t>& device, uint32_t nights)
{
    // Only the days, the running-day area, the device sector, the settings and the usage entry are
    // set here; tests that expect detail records fill `detailRecords` themselves.
    ExpectedCardFile expected;
    std::copy_n(device.begin() + kDeviceSector, 512, expected.deviceSector.begin());
    // The running-day area is its 32-byte head followed by 7680 bytes, both taken straight from
    // the device image.
    expected.runningDayArea = Slice(device, kRunningArea, 32 + 7680);
    expected.settings = SettingsEntry(2);
    expected.usage = UsageEntry(5);
    for (uint32_t entry = 0; entry < nights; ++entry)
        expected.days.push_back(Night(entry));
    return expected;
}

class FamilyBDownloadTest : public testing::Test
{
protected:
    // Each call builds a fresh `CCardImage` over `source`, so nothing read is carried between
    // downloads. The file path and the prompts are shared with every other call in the test.
    tidewire::DownloadResult Download(ImageSectorSource& source, const std::vector<uint8_t>& device,
                                      tidewire::CardTarget target)
    {
        tidewire::CCardImage image(source);
        std::array<uint8_t, 512> sector{};
        std::copy_n(device.begin() + kDeviceSector, 512, sector.begin());
        return tidewire::DownloadToCard(image, sector, m_path, target, m_prompts);
    }
    // Sorted, so the comparisons do not depend on directory order. The tests use it to show that
    // no temporary or extra file is left behind.
    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path().toStdString()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::filesystem::path FilePath() const { return m_path.toStdString(); }
    std::filesystem::path BackupPath() const { return m_path.toStdString() + ".bak"; }

    QTemporaryDir m_folder;
    QString m_path = m_folder.filePath("SIMB0001Jane Roe.USR");
    CardPrompts m_prompts;
};

TEST_F(FamilyBDownloadTest, ANewFileHasTheFixedLayoutAndTheCardReaderFindsItsDays)
{
    const auto device = Device(3).build();
    ImageSectorSource source(device);
    const auto result = Download(source, device, tidewire::CardTarget::NewFile);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.newDays, 3);
    EXPECT_FALSE(result.detailWritten);
    // A new file is reported with `true` and its three nights. Detail is asked about once even
    // though the answer is no.
    EXPECT_EQ(m_prompts.shown, (std::vector<std::pair<bool, int>>{{true, 3}}));
    EXPECT_EQ(m_prompts.detailAsked, 1);

    const auto written = ReadFileBytes(FilePath());
    // `EXPECT_TRUE` of `==` keeps a failing check from printing both megabyte-sized vectors.
    EXPECT_TRUE(written == Expected(device, 3).bytes());
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"SIMB0001Jane Roe.USR"});

    VelkFile::CVelkUsrFile reader;
    ASSERT_TRUE(reader.Open(m_path));
    EXPECT_EQ(reader.GetSerialNo(), "SIMB0001");
    ASSERT_NE(reader.GetSettings(), nullptr);
    EXPECT_EQ(reader.GetSettings()[0], 2);
    ASSERT_NE(reader.GetDeviceUsage(), nullptr);
    EXPECT_EQ(reader.GetDeviceUsage()[0], 5);
    // Four days: three stored nights plus the running day.
    ASSERT_EQ(reader.Days().size(), 4u);  // three nights and the running day
    for (uint32_t night = 0; night < 3; ++night) {
        SCOPED_TRACE(night);
        const auto day = reader.Days()[night];
        // The packed date is at bytes 2 and 3 of the day, low byte first.
        EXPECT_EQ(day[2] | day[3] << 8, FamilyBImage::packedDate(2024, 5, static_cast<int>(night) + 1));
        const auto runs = reader.DayBlock(day, 0x81);
        // A 5-byte block head plus the three two-byte runs of `Night` gives 11 bytes.
        ASSERT_EQ(runs.size(), 5u + 6u);
        // Byte 5 is the first run's 10, and byte 6 its second value, 30 + night.
        EXPECT_EQ(runs[6], 30 + night);
        EXPECT_EQ(reader.DayBlock(day, 0x86).size(), 5u + 8u);
        // Only the 5-byte head: this block holds no items for these nights.
        EXPECT_EQ(reader.DayBlock(day, 0x84).size(), 5u);
    }
    EXPECT_EQ(reader.RunningDayDate(), FamilyBImage::packedDate(2024, 5, 20));
}

TEST_F(FamilyBDownloadTest, AnUpdateAppendsTheNewDaysWithDetailAndKeepsTheHeaderAndTheOlderFile)
{
    const auto first = Device(3).build();
    ImageSectorSource firstSource(first);
    ASSERT_TRUE(Download(firstSource, first, tidewire::CardTarget::NewFile).ok());
    const auto before = ReadFileBytes(FilePath());

    const auto later = Device(5).build();
    ImageSectorSource laterSource(later);
    m_prompts.detailAnswer = true;
    const auto result = Download(laterSource, later, tidewire::CardTarget::UpdateFile);
    ASSERT_TRUE(result.ok());
    // The later device holds five nights and the file three, so two are new.
    EXPECT_EQ(result.newDays, 2);
    EXPECT_TRUE(result.detailWritten);
    EXPECT_EQ(m_prompts.shown.back(), (std::pair<bool, int>{false, 2}));
    // Asked once in each of the two downloads.
    EXPECT_EQ(m_prompts.detailAsked, 2);

    ExpectedCardFile expected = Expected(later, 5);
    // The image keeps detail records of 24 bytes from 0x210000. With 120 records erased from the
    // 100th, only 100 × 24 = 2400 bytes are expected.
    expected.detailRecords = Slice(later, 0x210000, 100 * 24);  // erased from the 100th record on
    const auto written = ReadFileBytes(FilePath());
    EXPECT_TRUE(written == expected.bytes());
    // The 44-byte header stays exactly as the first download wrote it.
    EXPECT_EQ(Slice(written, 0, 44), Slice(before, 0, 44));
    // The backup is the file as it stood before this update.
    EXPECT_TRUE(ReadFileBytes(BackupPath()) == before);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"SIMB0001Jane Roe.USR", "SIMB0001Jane Roe.USR.bak"}));

    VelkFile::CVelkUsrFile reader;
    ASSERT_TRUE(reader.Open(m_path));
    ASSERT_EQ(reader.Days().size(), 6u);
    const auto running = reader.Days().back();
    const auto detail = reader.DayBlock(running, 0x85);
    ASSERT_GE(detail.size(), 5u);
    // Bytes 1 and 2 of the detail block hold its record count, low byte first: 100.
    EXPECT_EQ(detail[1] | detail[2] << 8, 100);

    // Nothing new: the days stay, the running day and its settings are refreshed, the detail reset.
    ImageSectorSource again(later);
    m_prompts.detailAnswer = false;
    const auto nothingNew = Download(again, later, tidewire::CardTarget::UpdateFile);
    ASSERT_TRUE(nothingNew.ok());
    EXPECT_EQ(nothingNew.newDays, 0);
    // No new days means `ShowNewDays` was not called again.
    EXPECT_EQ(m_prompts.shown.size(), 2u);
    // `detailRecords` is left empty in the expectation, so the detail written by the previous
    // update must be gone.
    EXPECT_TRUE(ReadFileBytes(FilePath()) == Expected(later, 5).bytes());
}

TEST_F(FamilyBDownloadTest, AFileWithoutARunningDayGetsItAtItsPlaceAndKeepsItsDays)
{
    const auto device = Device(5).build();
    ExpectedCardFile old = Expected(device, 3);
    // With the running-day area dropped, the predicted file has header offset 0 for it and leaves
    // its room empty.
    old.runningDayArea.reset();  // header offset 0, its room empty
    archivegen::writeFile(FilePath(), old.bytes());
    ImageSectorSource source(device);
    const auto result = Download(source, device, tidewire::CardTarget::UpdateFile);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.newDays, 2);
    EXPECT_TRUE(ReadFileBytes(FilePath()) == Expected(device, 5).bytes());
}

TEST_F(FamilyBDownloadTest, TheNewDaysAreLinkedAfterTheLastDayTheChainReaches)
{
    const auto device = Device(5).build();
    auto old = Expected(device, 3).bytes();
    // Size of a three-night file; the test later checks that the seven bytes placed here are still
    // at this offset after the update.
    const uint32_t chainEnd = static_cast<uint32_t>(old.size());
    old.insert(old.end(), {1, 2, 3, 4, 5, 6, 7});          // bytes after the last day
    // A byte in the day list block; the update rewrites it from the chain, so 9 becomes 5, the
    // number of nights.
    old[1057458] = 9;                                      // a count the chain does not hold
    archivegen::writeFile(FilePath(), old);
    ImageSectorSource source(device);
    ASSERT_TRUE(Download(source, device, tidewire::CardTarget::UpdateFile).ok());

    const auto written = ReadFileBytes(FilePath());
    EXPECT_EQ(written[1057458], 5);
    EXPECT_EQ(Slice(written, chainEnd, 7), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}));
    VelkFile::CVelkUsrFile reader;
    ASSERT_TRUE(reader.Open(m_path));
    ASSERT_EQ(reader.Days().size(), 6u);
    for (int night = 0; night < 5; ++night)
        EXPECT_EQ(reader.Days()[static_cast<size_t>(night)][2] | reader.Days()[static_cast<size_t>(night)][3] << 8,
                  FamilyBImage::packedDate(2024, 5, night + 1));
}

TEST_F(FamilyBDownloadTest, AfterTheIndexWrapsOnlyNewDaysAreAdded)
{
    // The device's index has wrapped: the entries at its end hold the older nights, those at its start the newer.
    const auto wrapped = [](std::initializer_list<std::pair<uint32_t, uint32_t>> entries) {
        // Starts from a device with no nights, so only the listed index entries hold days.
        FamilyBImage image = Device(0);
        for (const auto& [entry, sequence] : entries) {
            FamilyBDay night = Night(entry);
            night.sequence = sequence;
            // Setting the day to the sequence makes each night's date show which sequence it came
            // from.
            night.day = static_cast<int>(sequence);
            image.addDay(night);
        }
        return image.build();
    };
    // The days of the file as the program's card reader finds them: each night is dated on its sequence value.
    const auto sequencesInTheFile = [this] {
        std::vector<int> days;
        VelkFile::CVelkUsrFile reader;
        EXPECT_TRUE(reader.Open(m_path));
        for (const auto& day : reader.Days())
            days.push_back((day[2] | day[3] << 8) & 0x1F);
        std::sort(days.begin(), days.end());
        return days;
    };
    // Entries 510 and 511 hold sequences 10 and 11, then the index wraps to entries 0 and 1 with
    // 12 and 13.
    const auto device = wrapped({{510, 10}, {511, 11}, {0, 12}, {1, 13}});
    ImageSectorSource first(device);
    ASSERT_TRUE(Download(first, device, tidewire::CardTarget::NewFile).ok());
    const std::vector<int> stored = sequencesInTheFile();
    ASSERT_EQ(stored, (std::vector<int>{10, 11, 12, 13, 20}));  // the four nights and the running day

    ImageSectorSource again(device);
    const auto second = Download(again, device, tidewire::CardTarget::UpdateFile);
    ASSERT_TRUE(second.ok());
    // The same wrapped device again adds nothing, even though its newest entries sit at the
    // index's start.
    EXPECT_EQ(second.newDays, 0);
    EXPECT_EQ(sequencesInTheFile(), stored);

    // One more night at entry 2, sequence 14: the only one after those already stored.
    const auto later = wrapped({{510, 10}, {511, 11}, {0, 12}, {1, 13}, {2, 14}});
    ImageSectorSource third(later);
    const auto update = Download(third, later, tidewire::CardTarget::UpdateFile);
    ASSERT_TRUE(update.ok());
    EXPECT_EQ(update.newDays, 1);
    EXPECT_EQ(sequencesInTheFile(), (std::vector<int>{10, 11, 12, 13, 14, 20}));
}

TEST_F(FamilyBDownloadTest, AllDetailRecordsAreWrittenWhenNoneIsErased)
{
    FamilyBImage fixture = Device(1);
    devicesim::FamilyBRunningDay running;
    running.stream = {0x01, 0x01, 0xFF, 0x01, 0x01, 0xFF, 0x01, 0x01, 0xFF, 0xFF};  // 768 minutes
    // 43690 records with no erase point, so all of them, 43690 × 24 bytes, must reach the file.
    fixture.runningDay(running).detail(43690);
    const auto device = fixture.build();
    ImageSectorSource source(device);
    m_prompts.detailAnswer = true;
    const auto result = Download(source, device, tidewire::CardTarget::NewFile);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.detailWritten);
    ExpectedCardFile expected = Expected(device, 1);
    expected.detailRecords = Slice(device, 0x210000, 43690 * 24);
    EXPECT_TRUE(ReadFileBytes(FilePath()) == expected.bytes());
}

TEST_F(FamilyBDownloadTest, ADeviceThatStopsAnsweringAnywhereLeavesEveryFileAsItWas)
{
    const auto first = Device(3).build();
    ImageSectorSource firstSource(first);
    ASSERT_TRUE(Download(firstSource, first, tidewire::CardTarget::NewFile).ok());
    // A backup that no download in this test may touch.
    archivegen::writeFile(BackupPath(), {1, 2, 3});
    const auto file = ReadFileBytes(FilePath());

    const auto later = Device(5).build();
    ImageSectorSource counting(later);
    // A successful update, done only to count its reads. Detail is declined, so no detail reads
    // are counted. The file and backup are then put back.
    ASSERT_TRUE(Download(counting, later, tidewire::CardTarget::UpdateFile).ok());
    const int reads = counting.reads;
    archivegen::writeFile(FilePath(), file);
    archivegen::writeFile(BackupPath(), {1, 2, 3});

    for (const auto target : {tidewire::CardTarget::UpdateFile, tidewire::CardTarget::NewFile})
        for (int failing = 1; failing <= reads; ++failing) {
            SCOPED_TRACE(failing);
            ImageSectorSource broken(later);
            // The source fails from this read on, so every read of the download is tried as the
            // first one to fail, for both targets.
            broken.failFrom = failing;
            const auto result = Download(broken, later, target);
            EXPECT_EQ(result.failure, tidewire::DownloadFailure::DeviceRead);
            EXPECT_TRUE(ReadFileBytes(FilePath()) == file);
            EXPECT_EQ(ReadFileBytes(BackupPath()), (std::vector<uint8_t>{1, 2, 3}));
            // Only the file and its backup: a failed download leaves no partial or temporary file.
            EXPECT_EQ(FolderNames().size(), 2u);
        }
    ImageSectorSource throwing(later);
    // A thrown exception from the source is reported as a system error carrying its text, and the
    // file is still untouched.
    throwing.throwAt = reads / 2;
    const auto result = Download(throwing, later, tidewire::CardTarget::UpdateFile);
    EXPECT_EQ(result.failure, tidewire::DownloadFailure::SystemError);
    EXPECT_EQ(result.message, "port vanished");
    EXPECT_TRUE(ReadFileBytes(FilePath()) == file);

    // The detail area failing: the days are in the file, without detail.
    ImageSectorSource detailFails(later);
    // Every read the detail-less update needs succeeds; the first read past them, in the detail
    // area, fails. The days are saved, the detail is dropped, and the backup becomes the file as
    // it was before.
    detailFails.failFrom = reads + 1;
    m_prompts.detailAnswer = true;
    const auto withoutDetail = Download(detailFails, later, tidewire::CardTarget::UpdateFile);
    ASSERT_TRUE(withoutDetail.ok());
    EXPECT_FALSE(withoutDetail.detailWritten);
    EXPECT_TRUE(ReadFileBytes(FilePath()) == Expected(later, 5).bytes());
    EXPECT_TRUE(ReadFileBytes(BackupPath()) == file);
}

TEST_F(FamilyBDownloadTest, OnlyACardFileOfThisLayoutIsUpdated)
{
    const auto device = Device(3).build();
    // A valid two-night card file; each case below is a copy of it patched at one offset, or cut
    // short.
    const auto good = Expected(device, 2).bytes();
    // Copies `good` and overwrites bytes starting at `at`; the offset plus the patch size stays
    // within the file.
    const auto patched = [&good](size_t at, std::vector<uint8_t> bytes) {
        auto file = good;
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
        return file;
    };
    const auto cut = [&good](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + size); };
    struct Case
    {
        const char* name;
        std::vector<uint8_t> file;
    };
    // Each file must be rejected as not an archive before any sector is read, and must be left
    // byte for byte as it was.
    const Case cases[] = {
        {"empty", {}},
        {"a header of zeros", std::vector<uint8_t>(44, 0)},
        {"erased", std::vector<uint8_t>(5000, 0xFF)},
        {"another magic", patched(0, {0x53, 0x01, 0x47, 0x84})},
        {"an archive version", patched(4, {0x03, 0, 0, 0x10})},
        {"a later card version", patched(4, {0x01, 0, 0, 0x20})},
        {"the directory elsewhere", patched(40, {0x00, 0x23, 0, 0})},
        {"the running day elsewhere", patched(28, {0x00, 0x05, 0, 0})},
        {"the running day's tag overwritten", patched(1070, {0x00})},
        {"a last day that is no date", patched(32, {1, 1, 0xFF, 0xFF})},
        {"the day list past the end", patched(20, {0xFF, 0xFF, 0xFF, 0x00})},
        {"the day list's tag overwritten", patched(1057457, {0xE1})},
        {"a directory entry past the end", patched(8854, {0xF7, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"the detail room elsewhere", patched(8865, {0xA7})},
        {"cut in the detail room", cut(600000)},
        {"cut in the day list block", cut(1057460)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        archivegen::writeFile(FilePath(), test.file);
        ImageSectorSource source(device);
        EXPECT_EQ(Download(source, device, tidewire::CardTarget::UpdateFile).failure,
                  tidewire::DownloadFailure::NotAnArchive);
        // No reads at all: the file is checked before the device is touched.
        EXPECT_EQ(source.reads, 0);
        EXPECT_TRUE(ReadFileBytes(FilePath()) == test.file);
    }
    // Updating a file that does not exist is also not an archive, and the folder stays empty.
    std::filesystem::remove(FilePath());
    ImageSectorSource source(device);
    EXPECT_EQ(Download(source, device, tidewire::CardTarget::UpdateFile).failure,
              tidewire::DownloadFailure::NotAnArchive);
    EXPECT_TRUE(FolderNames().empty());
}

TEST_F(FamilyBDownloadTest, TheSameDeviceIsTheOneWhoseSerialNumberTheFileHolds)
{
    const auto device = Device(1).build();
    const auto good = Expected(device, 1).bytes();
    auto noDevice = good;
    // Bytes 16 to 19 of the header, where the header names the device block, are zeroed.
    std::fill_n(noDevice.begin() + 16, 4, uint8_t{0});
    auto otherTag = good;
    // Byte 44 is where the device block's tag sits in this layout.
    otherTag[44] = 0xF5;  // two bits off: another block's tag
    auto tagOneBitOff = good;
    tagOneBitOff[44] = 0xF2;
    struct Case
    {
        const char* name;
        std::optional<std::vector<uint8_t>> file;
        std::string serial;
        bool same;
    };
    const Case cases[] = {
        {"the same", good, "SIMB0001", true},
        {"a shorter serial", good, "SIMB000", false},
        {"a longer serial", good, "SIMB00012", false},
        // The open reads the device block where the layout keeps it, and tells the header's damage.
        {"the header names no device block", noDevice, "SIMB0001", true},
        {"another block there", otherTag, "SIMB0001", false},
        // A device block at its place whose tag is one bit off is this file's damaged device block.
        {"the device block's tag one bit off", tagOneBitOff, "SIMB0001", true},
        {"cut in the device record", std::vector<uint8_t>(good.begin(), good.begin() + 60), "SIMB0001", false},
        {"no file", std::nullopt, "SIMB0001", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::filesystem::remove(FilePath());
        if (test.file)
            archivegen::writeFile(FilePath(), *test.file);
        // `ReadCardFile` reads whatever is at the path, or nothing. The comparison depends only on
        // that file's device block and the serial, and a serial of a different length never
        // matches.
        EXPECT_EQ(tidewire::IsSameCardDevice(tidewire::ReadCardFile(m_path), m_path, test.serial), test.same);
    }
}

}  // namespace
