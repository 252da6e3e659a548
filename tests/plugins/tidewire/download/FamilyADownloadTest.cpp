// A first-family download into an archive file: a new archive holds what an archive built independently by
// the fixture writer holds, an update adds only the new days and keeps the older file as ".bak", the detail
// records go into the file on request, and a device that stops answering anywhere leaves every file as it was.
#include <filesystem>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/data/archive/ArchiveReader.h"
#include "download/ArchiveDownload.h"
#include "download/DeviceImage.h"
#include "tests/plugins/tidewire/download/ImageSectorSource.h"
#include "tests/support/FileBytes.h"
#include "tests/support/archivegen.h"
#include "tests/support/devicesim/FamilyAImage.h"

namespace {

using devicesim::FamilyADay;
using devicesim::FamilyAImage;

// Records each ShowNewDays call as a (new file, count) pair, counts AskForDetail calls, and
// answers with detailAnswer, which defaults to No.
class ScriptedPrompts : public tidewire::IDownloadPrompts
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

// Makes a stored night with no minutes of use and the given runs; its other lists stay empty.
FamilyADay Night(int day, std::vector<std::pair<uint8_t, uint8_t>> runs)
{
    FamilyADay night;
    night.day = day;
    night.minutes = 0;
    night.runs = std::move(runs);
    return night;
}

// Each call gives the same patient and device with nights 2 to lastNight, whose values move with
// the day. It also adds a 3-minute running day and 200 detail records, so a larger lastNight
// models a later state of the same device.
FamilyAImage Device(int lastNight)
{
    FamilyAImage image;
    image.patient("Jane Roe", 80, 2, 29).device("SIM0001", 0x8A);
    for (int day = 2; day <= lastNight; ++day) {
        FamilyADay night = Night(day, {{10, static_cast<uint8_t>(30 + day)}, {0, 5}, {12, 20}});
        night.apneas = {{1, static_cast<uint8_t>(day), 12}};
        night.leak = {{static_cast<uint8_t>(day), 40}};
        image.addDay(night);
    }
    devicesim::FamilyARunningDay running;
    running.slotTail[4] = 0xFF;
    running.stream = {1, 10, 3, 0xFF};
    image.runningDay(running).detail(200);
    return image;
}

// The same nights as the fixture writer of archive files builds them.
archivegen::Day ArchiveNight(int day)
{
    archivegen::Day night;
    night.year = 2024;
    night.month = 5;
    night.day = day;
    night.flags = 0x3D;
    night.usage = 0;
    night.snoreIndex = 3;
    night.runs({{10, static_cast<uint8_t>(30 + day)}, {0, 5}, {12, 20}});
    night.apneas({{1, static_cast<uint8_t>(day), 12}});
    night.leak({archivegen::level(0, static_cast<uint8_t>(day), static_cast<uint8_t>(30 + day)),
                archivegen::level(static_cast<uint16_t>(35 + day), static_cast<uint8_t>(day),
                                  static_cast<uint8_t>(10 - day))});
    return night;
}

// Copies a series' Bytes() into a vector so gtest can compare and print two series.
template <typename Series>
std::vector<uint8_t> BytesOf(const Series& series)
{
    const auto bytes = series.Bytes();
    return {bytes.begin(), bytes.end()};
}

class FamilyADownloadTest : public testing::Test
{
protected:
    // The date window is wide enough to select every fixture day, so selection drops none.
    Archive::ArchiveOpenResult Open(const QString& path, Archive::ArchiveDayModel& days)
    {
        Archive::ArchiveOpenOptions options;
        options.selectFrom = QDate(2000, 1, 1);
        options.selectTo = QDate(2127, 12, 31);
        return Archive::OpenArchive(path, options, days, nullptr);
    }
    // Each call wraps the source in a fresh CDeviceImage.
    tidewire::DownloadResult Download(ImageSectorSource& source, const std::vector<uint8_t>& bytes,
                                             tidewire::ArchiveTarget target)
    {
        tidewire::CDeviceImage image(source);
        return Download(image, bytes, target);
    }
    // The patient and device sectors come straight from the raw image at 0xF000 and 0xF200, not
    // through the image. Every download uses the same fixed download time.
    tidewire::DownloadResult Download(tidewire::CDeviceImage& image, const std::vector<uint8_t>& bytes,
                                      tidewire::ArchiveTarget target)
    {
        std::array<uint8_t, 512> patient{};
        std::array<uint8_t, 512> device{};
        std::copy_n(bytes.begin() + 0xF000, 512, patient.begin());
        std::copy_n(bytes.begin() + 0xF200, 512, device.begin());
        return tidewire::DownloadToArchive(image, patient, device, m_path, target, QDateTime(QDate(2024, 5, 21),
                                           QTime(8, 0)), m_prompts);
    }
    // Sorted, so listings compare regardless of directory order. The tests use it to prove no
    // temporary or extra file remains.
    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path().toStdString()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::filesystem::path FilePath() const { return m_path.toStdString(); }

    QTemporaryDir m_folder;
    // Relies on m_folder being declared first, since members are initialised in declaration order.
    QString m_path = m_folder.filePath("SIM0001Jane Roe.USR");
    ScriptedPrompts m_prompts;
};

TEST_F(FamilyADownloadTest, ANewArchiveHoldsTheNightsAsTheFixtureWriterBuildsThem)
{
    // Device(4) stores nights 2 to 4, so three days are new.
    const auto bytes = Device(4).build();
    ImageSectorSource source(bytes);
    const auto result = Download(source, bytes, tidewire::ArchiveTarget::NewFile);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.newDays, 3);
    EXPECT_EQ(m_prompts.shown, (std::vector<std::pair<bool, int>>{{true, 3}}));
    EXPECT_EQ(m_prompts.detailAsked, 1);
    EXPECT_FALSE(result.detailWritten);
    // The download is declined because detailAnswer was left false.
    EXPECT_FALSE(result.detailFailed);  // declined

    archivegen::ArchiveFile independent;
    independent.days = {ArchiveNight(2), ArchiveNight(3), ArchiveNight(4)};
    QTemporaryDir other;
    independent.write(other.filePath("expected.USR").toStdString());
    Archive::ArchiveDayModel expected;
    ASSERT_TRUE(Open(other.filePath("expected.USR"), expected).ok());

    Archive::ArchiveDayModel written;
    const auto opened = Open(m_path, written);
    ASSERT_TRUE(opened.ok());
    ASSERT_EQ(written.DayCount(), 4);  // three nights and the running day
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& day = written.Days()[i];
        const auto& want = expected.Days()[i];
        EXPECT_EQ(day.summary, want.summary);
        EXPECT_EQ(BytesOf(day.Runs()), BytesOf(want.Runs()));
        EXPECT_EQ(BytesOf(day.Apneas().items), BytesOf(want.Apneas().items));
        EXPECT_EQ(BytesOf(day.Leak().items), BytesOf(want.Leak().items));
    }
    EXPECT_TRUE(written.Days()[3].runningDay);
    // lastDay packs year<<16 | month<<8 | day, here for night 4.
    EXPECT_EQ(opened.contents.header.lastDay, 2024u << 16 | 5u << 8 | 4u);
    EXPECT_TRUE(std::equal(bytes.begin() + 0xF000, bytes.begin() + 0xF200, opened.contents.patientBlock.begin()));
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"SIM0001Jane Roe.USR"});
}

TEST_F(FamilyADownloadTest, AnUpdateAddsTheNewNightsWithDetailAndKeepsTheOlderFile)
{
    // The first archive holds nights 2 and 3. Device(6) then adds nights 4 to 6, so the update
    // reports three new days.
    const auto first = Device(3).build();
    ImageSectorSource firstSource(first);
    ASSERT_TRUE(Download(firstSource, first, tidewire::ArchiveTarget::NewFile).ok());
    const auto before = ReadFileBytes(FilePath());

    const auto later = Device(6).build();
    ImageSectorSource laterSource(later);
    m_prompts.detailAnswer = true;
    const auto result = Download(laterSource, later, tidewire::ArchiveTarget::UpdateFile);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.newDays, 3);
    EXPECT_TRUE(result.detailWritten);
    EXPECT_EQ(m_prompts.shown.back(), (std::pair<bool, int>{false, 3}));
    // The .bak is the file exactly as the first download left it.
    EXPECT_EQ(ReadFileBytes(FilePath().string() + ".bak"), before);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"SIM0001Jane Roe.USR", "SIM0001Jane Roe.USR.bak"}));

    Archive::ArchiveDayModel days;
    const auto opened = Open(m_path, days);
    ASSERT_TRUE(opened.ok());
    // Five nights, 2 to 6, plus the running day.
    ASSERT_EQ(days.DayCount(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(days.Days()[static_cast<size_t>(i)].GetDate(), FamilyAImage::packedDate(2024, 5, i + 2));
    const auto& running = days.Days().back();
    ASSERT_TRUE(running.runningDay);
    // The image offers 200 records, but the expected count follows the running day's 3 minutes at
    // 60 records per minute.
    EXPECT_EQ(running.Detail().Count(), 180u);  // three minutes of use
}

TEST_F(FamilyADownloadTest, ADeviceThatStopsAnsweringAnywhereLeavesEveryFileAsItWas)
{
    const auto first = Device(3).build();
    ImageSectorSource firstSource(first);
    ASSERT_TRUE(Download(firstSource, first, tidewire::ArchiveTarget::NewFile).ok());
    // A marker .bak, so any backup rotation during a failed download would show.
    archivegen::writeFile(FilePath().string() + ".bak", {1, 2, 3});
    const auto file = ReadFileBytes(FilePath());

    const auto later = Device(5).build();
    ImageSectorSource counting(later);
    // A successful run first counts the sector reads an update takes. That count bounds the
    // failure points tried below.
    ASSERT_TRUE(Download(counting, later, tidewire::ArchiveTarget::UpdateFile).ok());
    const int reads = counting.reads;
    // The successful run changed both files, so both are put back before the failing runs.
    archivegen::writeFile(FilePath(), file);
    archivegen::writeFile(FilePath().string() + ".bak", {1, 2, 3});

    for (const auto target : {tidewire::ArchiveTarget::UpdateFile, tidewire::ArchiveTarget::NewFile})
        for (int failing = 1; failing <= reads; ++failing) {
            SCOPED_TRACE(failing);
            ImageSectorSource broken(later);
            broken.failFrom = failing;
            const auto result = Download(broken, later, target);
            EXPECT_EQ(result.failure, tidewire::DownloadFailure::DeviceRead);
            EXPECT_EQ(ReadFileBytes(FilePath()), file);
            EXPECT_EQ(ReadFileBytes(FilePath().string() + ".bak"), (std::vector<uint8_t>{1, 2, 3}));
            // Only the file and its .bak remain, so no temporary file is left behind.
            EXPECT_EQ(FolderNames().size(), 2u);
        }
    ImageSectorSource throwing(later);
    // A throw midway through the reads must come back as SystemError, not DeviceRead, and still
    // leave the file unchanged.
    throwing.throwAt = reads / 2;
    const auto result = Download(throwing, later, tidewire::ArchiveTarget::UpdateFile);
    EXPECT_EQ(result.failure, tidewire::DownloadFailure::SystemError);
    EXPECT_EQ(result.message, "port vanished");
    EXPECT_EQ(ReadFileBytes(FilePath()), file);
}

// Neither updated nor repaired: a repair of a file that holds nothing to make a whole archive of says that the
// repair failed, not that no archive is loaded.
TEST_F(FamilyADownloadTest, AFileThatIsNotAnArchiveIsNeverUpdated)
{
    const std::pair<tidewire::ArchiveTarget, tidewire::DownloadFailure> targets[] = {
        {tidewire::ArchiveTarget::UpdateFile, tidewire::DownloadFailure::NotAnArchive},
        {tidewire::ArchiveTarget::RepairFile, tidewire::DownloadFailure::RepairFailed}};
    for (const auto& [target, failure] : targets) {
        for (const std::vector<uint8_t>& foreign :
             {std::vector<uint8_t>{}, std::vector<uint8_t>(44, 0), std::vector<uint8_t>(5000, 0xFF)}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(target) << ", " << foreign.size() << " bytes");
            archivegen::writeFile(FilePath(), foreign);
            const auto bytes = Device(3).build();
            ImageSectorSource source(bytes);
            EXPECT_EQ(Download(source, bytes, target).failure, failure);
            // No sector is read: the file is judged before the device is touched.
            EXPECT_EQ(source.reads, 0);
            EXPECT_EQ(ReadFileBytes(FilePath()), foreign);
        }
    }
}

// A device of nights 2 to 5 whose running day has `minutes` of use and as many minutes of detail records;
// the day after, the device has stored the night of the 20th and runs the 21st.
FamilyAImage DeviceOnTheDay(int runningDay, uint8_t minutes)
{
    FamilyAImage image = Device(5);
    // Only a running day after the 20th has the 20th stored as a night.
    if (runningDay > 20)
        image.addDay(Night(20, {{10, 5}}));
    devicesim::FamilyARunningDay running;
    running.day = runningDay;
    running.slotTail[4] = 0xFF;
    running.stream = {1, 10, minutes, 0xFF};
    // 60 detail records per minute of use.
    image.runningDay(running).detail(60u * minutes);
    return image;
}

// One later download: the running day it happens on, that day's minutes, and whether detail is
// asked for. name becomes the test-name suffix.
struct LaterDownload
{
    const char* name;
    int runningDay;
    uint8_t minutes;
    bool detail;
};

class StoredDetail : public FamilyADownloadTest, public testing::WithParamInterface<LaterDownload>
{
};

// The night of the 20th got its detail (300 records) while it was the running day; a later download, on the same
// day or the next, with or without the detail question answered Yes, keeps them.
TEST_P(StoredDetail, OutlivesEveryLaterDownload)
{
    // A first download on the 20th with 5 minutes of use gives 300 records.
    const auto first = DeviceOnTheDay(20, 5).build();
    ImageSectorSource firstSource(first);
    m_prompts.detailAnswer = true;
    ASSERT_TRUE(Download(firstSource, first, tidewire::ArchiveTarget::NewFile).detailWritten);
    Archive::ArchiveDayModel before;
    ASSERT_TRUE(Open(m_path, before).ok());
    ASSERT_TRUE(before.HasRunningDay());
    const std::span<const uint8_t> stored = before.Days().back().Detail().Records();
    const std::vector<uint8_t> night(stored.begin(), stored.end());
    // 300 records of 30 bytes each in the archive.
    ASSERT_EQ(night.size(), 300u * 30u);

    const LaterDownload& later = GetParam();
    const auto bytes = DeviceOnTheDay(later.runningDay, later.minutes).build();
    ImageSectorSource source(bytes);
    // The image is kept outside Download so its days can still be inspected after the call
    // returns.
    tidewire::CDeviceImage image(source);
    m_prompts.detailAnswer = later.detail;
    const auto result = Download(image, bytes, tidewire::ArchiveTarget::UpdateFile);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.detailWritten, later.detail);
    // Finds the night of the 20th in any day list, returning end when it is absent.
    const auto twentiethOf = [](const std::vector<Archive::ArchiveDay>& days) {
        return std::find_if(days.begin(), days.end(), [](const Archive::ArchiveDay& day) {
            return day.GetDate() == FamilyAImage::packedDate(2024, 5, 20);
        });
    };
    // The detail the download carried into the stored night is the image's own: still there once it has returned.
    if (later.runningDay == 21) {
        const auto carried = twentiethOf(image.Days().Days());
        ASSERT_NE(carried, image.Days().Days().end());
        const std::span<const uint8_t> records = carried->Detail().Records();
        EXPECT_EQ(std::vector<uint8_t>(records.begin(), records.end()), night);
    }

    Archive::ArchiveDayModel days;
    ASSERT_TRUE(Open(m_path, days).ok());
    const auto twentieth = twentiethOf(days.Days());
    ASSERT_NE(twentieth, days.Days().end());
    // The 20th is still the running day only when the later download happens on the 20th.
    EXPECT_EQ(twentieth->runningDay, later.runningDay == 20);
    const std::span<const uint8_t> kept = twentieth->Detail().Records();
    // The same night's detail downloaded again holds the earlier records and the ones since.
    const size_t expected = later.runningDay == 20 && later.detail ? 60u * later.minutes * 30u : night.size();
    ASSERT_EQ(kept.size(), expected);
    // Every case must start with the first download's 9000 bytes. For example, SameDayYes keeps
    // 60*6*30 = 10800 bytes, and the first 9000 are the earlier ones.
    EXPECT_TRUE(std::equal(night.begin(), night.end(), kept.begin()));
    ASSERT_TRUE(days.HasRunningDay());
    if (later.runningDay == 21) {
        // The 21st's running day has 240 records when detail was asked for, and none otherwise.
        EXPECT_EQ(days.Days().back().Detail().Count(), later.detail ? 60u * later.minutes : 0u);
    }
}

// Same day or next day, each with detail declined and accepted. The name field gives each case its
// test name.
INSTANTIATE_TEST_SUITE_P(FamilyA, StoredDetail,
                         testing::Values(LaterDownload{"SameDayNo", 20, 6, false}, LaterDownload{"SameDayYes", 20, 6, true},
                                         LaterDownload{"NextDayNo", 21, 4, false},
                                         LaterDownload{"NextDayYes", 21, 4, true}),
                         [](const testing::TestParamInfo<LaterDownload>& info) { return std::string(info.param.name); });

// A new archive of a device that has stored no night yet: no day list (its offset 0), the patient block first.
TEST_F(FamilyADownloadTest, ANewArchiveWithoutNightsHasNoDayList)
{
    // Only patient, device and running day: no stored night at all.
    FamilyAImage image;
    image.patient("Jane Roe", 80, 2, 29).device("SIM0001", 0x8A);
    devicesim::FamilyARunningDay running;
    running.slotTail[4] = 0xFF;
    running.stream = {1, 10, 3, 0xFF};
    const auto bytes = image.runningDay(running).build();
    ImageSectorSource source(bytes);
    ASSERT_TRUE(Download(source, bytes, tidewire::ArchiveTarget::NewFile).ok());
    Archive::ArchiveDayModel days;
    const auto opened = Open(m_path, days);
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened.contents.header.dayList, 0u);
    EXPECT_EQ(opened.contents.header.patientBlock, 44u);
    EXPECT_EQ(opened.contents.header.deviceBlock, 557u);
    EXPECT_EQ(opened.contents.header.runningDayBlock, 1070u);
    ASSERT_EQ(days.DayCount(), 1);
    EXPECT_TRUE(days.Days().back().runningDay);

    // The first stored night later gets a day list of its own.
    const auto later = Device(3).build();
    // Device(3) stores nights 2 and 3, which join the running day for three days.
    ImageSectorSource laterSource(later);
    ASSERT_TRUE(Download(laterSource, later, tidewire::ArchiveTarget::UpdateFile).ok());
    ASSERT_TRUE(Open(m_path, days).ok());
    EXPECT_EQ(days.DayCount(), 3);
}

}  // namespace
