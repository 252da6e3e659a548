// Opening an archive of an older version rewrites it in this version: every stored day kept as it was, the
// running day from the device or else the old one, the old file kept beside it under a dated name that no later
// backup replaces; a failed rewrite leaves the old file as it was and fails the open.
#include <sys/wait.h>
#include <unistd.h>

#include "app/data/archive/ArchiveBlockWalk.h"
#include "platform/clock/Clock.h"
#include "tests/app/data/archive/ArchiveFixture.h"
#include "tests/support/FakeDeviceMemory.h"
#include "tests/support/UnprivilegedRun.h"

namespace archivetest {
namespace {

using archivegen::ArchiveFile;
using archivegen::Day;


ArchiveFile OldArchive()
{
    ArchiveFile file;
    file.version = archivegen::kVersion2;
    Day normal;
    normal.day = 1;
    normal.runs({{45, 30}, {10, 60}});
    Day deleted;
    deleted.day = 2;
    deleted.flags = 0x00;
    Day shortDay;
    shortDay.day = 3;
    shortDay.usage = 100;
    Day longDay;
    longDay.day = 4;
    longDay.runs(std::vector<std::pair<uint8_t, uint8_t>>(1200, {10, 1})).apneas({{1, 1, 10}});
    file.days = {normal, deleted, shortDay, longDay};
    auto running = archivegen::RunningDay::unsummarised(2012, 3, 5);
    running.stream.pressure(10, 30);
    file.runningDay = running;
    return file;
}

class ArchiveUpgradeTest : public ArchiveTest
{
protected:
    ArchiveUpgradeTest()
    {
        // The open that upgrades shows only some of the days.
        m_options.hideDeleted = true;
        m_options.compliantOnly = true;
        m_options.selectFrom = QDate(2012, 3, 1);
        m_options.selectTo = QDate(2012, 3, 1);
    }

    // Where the open keeps the file as it was (the clock stands still).
    std::filesystem::path Kept() const { return m_path.string() + ".20120701-134530.old"; }

    // Opens the upgraded file with every day of any date, deleted or short.
    Archive::ArchiveOpenResult ReadEveryDay(Archive::ArchiveDayModel& days)
    {
        Archive::ArchiveOpenOptions everything;
        everything.selectFrom = QDate(2000, 1, 1);
        everything.selectTo = QDate(2127, 12, 31);
        return Archive::OpenArchive(Path(), everything, days, nullptr);
    }

    // The stored day entries of the upgraded file exactly as stored.
    Archive::ArchiveDayModel StoredEntries()
    {
        const std::vector<uint8_t> bytes = ReadFileBytes(m_path);
        Archive::DayFilter asStored;
        asStored.unfiltered = true;
        Archive::ArchiveDayModel days;
        const Archive::FileImage image = Archive::FileImage::Copy(bytes);
        Archive::BlockWalk walk(image.Reader());
        days.LoadDayList(image, Archive::ReadHeader(bytes)->dayList, asStored, nullptr, walk, false);
        return days;
    }

    std::vector<std::string> FolderContents() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    platform::ScopedClock m_clock{kNow};
};

TEST_F(ArchiveUpgradeTest, WithTheDeviceAnsweringTheRunningDayComesFromTheDevice)
{
    archivegen::Stream stream;
    stream.pressure(12, 50);
    FakeDeviceMemory device(archivegen::deviceImage(2012, 3, 6, stream, {8, 0xFF}));  // not yet summarised
    m_options.device = &device;
    const auto result = WriteAndOpen(OldArchive());
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.contents.upgraded);
    EXPECT_EQ(result.contents.keptCopy.toStdString(), Kept().string());
    EXPECT_EQ(ReadFileBytes(Kept()), m_written.bytes);
    EXPECT_EQ(result.contents.header.version, 0x10000003u);
    EXPECT_EQ(result.contents.header.created, kNowStamp);
    EXPECT_EQ(result.contents.header.stamp, kNowStamp);
    EXPECT_NE(result.contents.header.directory, 0u);
    EXPECT_EQ(result.contents.runningDayDate, Packed(2012, 3, 6));
    // The open shows what its filters let through; the running day lies outside its window.
    ASSERT_EQ(m_days.DayCount(), 1);
    EXPECT_EQ(m_days.Days()[0].Runs().Items(), (std::vector<Archive::PressureRun>{{40, 30}, {10, 60}}));
    EXPECT_EQ(result.contents.days.lastDay, QDate(2012, 3, 6));

    // The file holds every day as it was stored, and the device's running day.
    const Archive::ArchiveDayModel stored = StoredEntries();
    ASSERT_EQ(stored.DayCount(), 4);
    EXPECT_EQ(stored.Days()[0].Runs().Items(), (std::vector<Archive::PressureRun>{{45, 30}, {10, 60}}));
    EXPECT_TRUE(stored.Days()[1].deleted);
    EXPECT_EQ(stored.Days()[2].GetUsage(), 100);
    EXPECT_EQ(stored.Days()[3].Runs().size(), 1200u);
    EXPECT_EQ(stored.Days()[3].Apneas().items.size(), 1u);
    Archive::ArchiveDayModel everyDay;
    ASSERT_TRUE(ReadEveryDay(everyDay).ok());
    ASSERT_EQ(everyDay.DayCount(), 5);
    EXPECT_TRUE(everyDay.Days()[4].runningDay);
    EXPECT_EQ(everyDay.Days()[4].GetUsage(), 50);
    EXPECT_EQ(FolderContents(), (std::vector<std::string>{"data.USR", "data.USR.20120701-134530.old"}));
}

// A second old file upgraded at the same place within the same second (the clock stands still) keeps its copy
// under a numbered name: the copy kept first stays as it was.
TEST_F(ArchiveUpgradeTest, ASecondUpgradeWithinTheSameSecondKeepsACopyOfItsOwn)
{
    ASSERT_TRUE(WriteAndOpen(OldArchive()).ok());
    const std::vector<uint8_t> first = m_written.bytes;
    ArchiveFile other = OldArchive();
    other.days.pop_back();
    const auto result = WriteAndOpen(other);
    ASSERT_TRUE(result.ok());
    ASSERT_NE(m_written.bytes, first);
    const std::string numbered = m_path.string() + ".20120701-134530-2.old";
    EXPECT_EQ(result.contents.keptCopy.toStdString(), numbered);
    EXPECT_EQ(ReadFileBytes(Kept()), first);
    EXPECT_EQ(ReadFileBytes(numbered), m_written.bytes);
    EXPECT_EQ(FolderContents(),
              (std::vector<std::string>{"data.USR", "data.USR.20120701-134530-2.old", "data.USR.20120701-134530.old"}));
}

TEST_F(ArchiveUpgradeTest, AnOldArchiveCutShortStillSaysWhatItLacks)
{
    // Cut inside the running-day block: the stored days are whole, the running day is gone.
    archivegen::Written written = OldArchive().build();
    written.bytes.resize(written.runningDay + 100);
    m_options = {};
    m_options.selectFrom = QDate(2000, 1, 1);
    m_options.selectTo = QDate(2127, 12, 31);
    const auto result = WriteBytesAndOpen(written.bytes);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(m_days.DayCount(), 4);
    EXPECT_TRUE(result.contents.missing.days);
    EXPECT_FALSE(result.contents.missing.detail);
}

TEST_F(ArchiveUpgradeTest, WithoutADeviceTheOldRunningDayIsKept)
{
    FakeDeviceMemory silent;
    for (DeviceMemory::IDeviceMemory* device : {static_cast<DeviceMemory::IDeviceMemory*>(nullptr),
                                                static_cast<DeviceMemory::IDeviceMemory*>(&silent)}) {
        m_options.device = device;
        const auto result = WriteAndOpen(OldArchive());
        ASSERT_TRUE(result.ok());
        EXPECT_TRUE(result.contents.upgraded);
        EXPECT_EQ(result.contents.runningDayDate, Packed(2012, 3, 5));
        const std::vector<uint8_t> now = ReadFileBytes(m_path);
        const uint32_t block = result.contents.header.runningDayBlock;
        ASSERT_NE(block, 0u);
        EXPECT_TRUE(std::equal(m_written.bytes.begin() + m_written.runningDay,
                               m_written.bytes.begin() + m_written.runningDay + archivegen::kRunningDayBlockBytes,
                               now.begin() + block));
        Archive::ArchiveDayModel everyDay;
        ASSERT_TRUE(ReadEveryDay(everyDay).ok());
        ASSERT_EQ(everyDay.DayCount(), 5);
        EXPECT_EQ(everyDay.Days()[4].GetUsage(), 30);
        EXPECT_EQ(ReadFileBytes(result.contents.keptCopy.toStdString()), m_written.bytes);
    }
}

// An older file cut short is written anew as a whole file of the days it still holds; the file as it was stays
// beside it.
TEST_F(ArchiveUpgradeTest, AFileCutShortBecomesAWholeFileOfWhatItHolds)
{
    archivegen::Written written = OldArchive().build();
    written.bytes.resize(written.entries[3] + 5);  // inside the fourth day's entry
    const auto result = WriteBytesAndOpen(written.bytes);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.contents.upgraded);
    EXPECT_EQ(ReadFileBytes(Kept()), written.bytes);

    Archive::ArchiveDayModel everyDay;
    const auto reread = ReadEveryDay(everyDay);
    ASSERT_TRUE(reread.ok());
    EXPECT_FALSE(reread.contents.missing.Any());
    EXPECT_EQ(reread.contents.header.version, 0x10000003u);
    const Archive::ArchiveDayModel stored = StoredEntries();
    ASSERT_EQ(stored.DayCount(), 3);
    EXPECT_EQ(stored.Days()[0].Runs().Items(), (std::vector<Archive::PressureRun>{{45, 30}, {10, 60}}));
    EXPECT_TRUE(stored.Days()[1].deleted);
    EXPECT_EQ(stored.Days()[2].GetUsage(), 100);
}

TEST_F(ArchiveUpgradeTest, RewriteThatCannotFinishLeavesTheOldFileAndFailsTheOpen)
{
    if (testsupport::RanInUnprivilegedChild())
        return;
    m_written = OldArchive().write(m_path);
    // A folder the user may not write to: neither the new file nor the kept copy can be made.
    std::filesystem::permissions(Folder(), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    const auto result = Open();
    std::filesystem::permissions(Folder(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(result.error, Archive::OpenError::UpgradeFailed);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(m_days.DayCount(), 0);
    EXPECT_TRUE(FileUnchanged());
    EXPECT_EQ(FolderContents(), (std::vector<std::string>{"data.USR"}));
}

// A device that stops the process while the new file is being put together.
class DyingDevice : public DeviceMemory::IDeviceMemory
{
public:
    bool ReadDeviceMemory(uint32_t, uint32_t length, std::vector<uint8_t>& out) override
    {
        if (length == 0x6000)
            _exit(7);
        out.assign(length, 0);
        return true;
    }
};

TEST_F(ArchiveUpgradeTest, WriterKilledMidwayLeavesTheOldFile)
{
    m_written = OldArchive().write(m_path);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        DyingDevice device;
        m_options.device = &device;
        Open();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_TRUE(FileUnchanged());
    EXPECT_EQ(FolderContents(), (std::vector<std::string>{"data.USR"}));
}

TEST_F(ArchiveUpgradeTest, CurrentVersionIsNeverRewritten)
{
    ArchiveFile file = OldArchive();
    file.version = archivegen::kVersion3;
    const auto result = WriteAndOpen(file);
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(result.contents.upgraded);
    EXPECT_TRUE(FileUnchanged());
    EXPECT_EQ(FolderContents(), (std::vector<std::string>{"data.USR"}));
}

}  // namespace
}  // namespace archivetest
