// The demo archive opens with its months of days and a running day with detail records; the program writes it
// and never overwrites a file.
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/data/archive/ArchiveReader.h"
#include "app/data/archive/ArchiveSalvage.h"
#include "tests/support/archivegen.h"
#include "tests/support/FileBytes.h"
#include "tools/demo-card/DemoArchive.h"

namespace {

class DemoArchiveTest : public testing::Test
{
protected:
    std::filesystem::path Folder() const { return m_folder.path().toStdString(); }

    Archive::ArchiveOpenResult Open(const std::filesystem::path& path)
    {
        Archive::ArchiveOpenOptions options;
        options.selectFrom = QDate(2000, 1, 1);
        options.selectTo = QDate(2127, 12, 31);
        return Archive::OpenArchive(QString::fromStdString(path.string()), options, m_days, nullptr);
    }
    Archive::ArchiveOpenResult ReadArchive(const std::vector<uint8_t>& bytes)
    {
        Archive::ArchiveOpenOptions options;
        options.selectFrom = QDate(2000, 1, 1);
        options.selectTo = QDate(2127, 12, 31);
        return Archive::ReadArchive(Archive::FileImage::Copy(bytes), options, m_days, nullptr);
    }

    QTemporaryDir m_folder;
    Archive::ArchiveDayModel m_days;
};

TEST_F(DemoArchiveTest, ThreeMonthsOfDaysAndARunningDayWithDetail)
{
    const demo::DemoArchiveOptions options;
    const std::filesystem::path path = Folder() / "DEMO.USR";
    demo::DemoArchive(options).write(path);
    const auto result = Open(path);
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(m_days.DayCount(), options.days + 1);
    EXPECT_EQ(result.contents.days.firstDay, QDate(2012, 4, 1));
    EXPECT_EQ(result.contents.days.lastDay, QDate(2012, 7, 1));

    std::set<int> uses;
    for (int day = 0; day < options.days; ++day) {
        const Archive::ArchiveDay& stored = m_days.Days()[static_cast<size_t>(day)];
        uses.insert(stored.GetUsage());
        EXPECT_FALSE(stored.Runs().empty());
        EXPECT_FALSE(stored.Leak().items.empty());
        EXPECT_GE(stored.GetMeanPressure(), 10);
    }
    EXPECT_GT(uses.size(), 40u);

    const Archive::ArchiveDay& running = m_days.Days().back();
    EXPECT_TRUE(running.runningDay);
    EXPECT_EQ(running.GetUsage(), options.runningDayMinutes);
    EXPECT_EQ(running.Detail().Count(), static_cast<size_t>(options.runningDayMinutes) * 60);
    EXPECT_GT(running.Detail().Extremes().flowRange, 500);
    EXPECT_FALSE(running.Leak().items.empty());
}

TEST_F(DemoArchiveTest, ACutShortArchiveGivesWhatItHoldsAndSaysWhatIsMissing)
{
    // The demo archive: each stored day's channel blocks and entry up to byte 24,563, then the day list (9 bytes),
    // the running day (7,699), the memory copy (24,581), the detail block (its 11-byte head at 56,852, then 9,000
    // records of 30 bytes) and the directory (12) at the end.
    const std::filesystem::path whole = Folder() / "DEMO.USR";
    demo::DemoArchive({}).write(whole);
    const uint64_t size = std::filesystem::file_size(whole);
    ASSERT_EQ(size, 326875u);
    constexpr uint64_t kDayListAt = 24563;
    constexpr uint64_t kDetailBlockAt = 56852;
    constexpr uint64_t kDetailRecordsAt = kDetailBlockAt + 11;
    const struct
    {
        const char* name;
        uint64_t size;
        int storedDays;
        bool runningDay;
        size_t detailRecords;  // of the running day
        bool daysMissing;
        bool detailMissing;
        bool otherMissing;
    } cases[] = {
        {"whole", size, 91, true, 9000, false, false, false},
        {"5 bytes short: the directory's detail entry is gone", size - 5, 91, true, 9000, false, false, true},
        {"cut inside the directory's first entry", size - 10, 91, true, 9000, false, false, true},
        {"cut inside the detail records", 100000, 91, true, (100000 - kDetailRecordsAt) / 30, false, true, true},
        {"cut inside a detail record", kDetailRecordsAt + 30 * 5 + 7, 91, true, 5, false, true, true},
        {"cut inside the detail block's head", kDetailBlockAt + 5, 91, true, 0, false, true, true},
        {"cut inside the memory copy", 40000, 91, true, 0, false, true, true},
        {"cut inside the running day", kDayListAt + 9 + 100, 91, false, 0, true, false, true},
        {"cut just before the day list", kDayListAt, 91, false, 0, true, false, true},
        {"cut inside the day list", kDayListAt + 4, 91, false, 0, true, false, true},
        {"cut among the day entries", 12000, 42, false, 0, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = Folder() / (std::to_string(c.size) + ".USR");
        std::filesystem::copy_file(whole, path);
        std::filesystem::resize_file(path, c.size);
        const auto bytes = ReadFileBytes(path);

        const auto result = Open(path);
        ASSERT_TRUE(result.ok());
        const bool running = m_days.HasRunningDay();
        EXPECT_EQ(running, c.runningDay);
        EXPECT_EQ(m_days.DayCount() - (running ? 1 : 0), c.storedDays);
        EXPECT_EQ(running ? m_days.Days().back().Detail().Count() : 0u, c.detailRecords);
        const MissingData& missing = result.contents.missing;
        EXPECT_EQ(missing.days, c.daysMissing);
        EXPECT_EQ(missing.detail, c.detailMissing);
        EXPECT_EQ(missing.other, c.otherMissing);
        EXPECT_EQ(ReadFileBytes(path), bytes) << "opening changes nothing of the file";
    }
}

uint32_t Le32At(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                 static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// One bit of a pointer flipped: the open still finds every whole day entry, the patient, device, running day and
// detail, says the file is damaged, and leaves it as it is; the repair a download writes keeps all of them. A
// pointer that is 0 names nothing and is no damage.
TEST_F(DemoArchiveTest, APointerThatNamesTheWrongBlockIsDamageAndHidesNoDay)
{
    const std::filesystem::path wholePath = Folder() / "DEMO.USR";
    demo::DemoArchive({}).write(wholePath);
    const std::vector<uint8_t> whole = ReadFileBytes(wholePath);
    const size_t dayList = Le32At(whole, 20);
    std::vector<size_t> entries;  // in chain order
    for (uint32_t entry = Le32At(whole, dayList + 5); entry != 0; entry = Le32At(whole, size_t{entry} + 1))
        entries.push_back(entry);
    ASSERT_EQ(entries.size(), 91u);
    const size_t middleLink = entries[40] + 1;
    const size_t lastLink = entries.back() + 1;
    const struct
    {
        const char* name;
        size_t at;
        uint8_t flip;        // the bits flipped at `at`
        bool zero = false;   // the four bytes at `at` set to 0 instead
        int storedDays = 91;
        bool damaged = true;
    } cases[] = {
        {"the header's device pointer", 16, 0x01},
        {"the header's day-list pointer", 20, 0x01},
        {"the header's patient pointer", 24, 0x80},
        {"the header's running-day pointer", 28, 0x01},
        {"the header's directory pointer", 40, 0x01},
        {"the day list's entry count", dayList + 1, 0x01},
        {"the day list's first entry", dayList + 5, 0x01},
        {"the first entry's link", entries[0] + 1, 0x01},
        {"a link, its low byte", middleLink, 0x80},
        {"a link, pointing past the end", middleLink + 3, 0x80},
        {"a link, its second byte", 1209, 0x80},
        {"the last entry's link, naming an entry past the end", lastLink + 3, 0x80},
        {"a day entry's own tag", entries[60], 0x01, false, 90},
        {"no patient block", 24, 0, true, 91, false},
        {"no directory", 40, 0, true, 91, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = whole;
        if (c.zero)
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(c.at), 4, uint8_t{0});
        else
            bytes[c.at] ^= c.flip;
        const std::filesystem::path path = Folder() / (std::to_string(c.at) + "-" + std::to_string(c.flip) + ".USR");
        ASSERT_TRUE(archivegen::writeFile(path, bytes));

        const auto result = Open(path);
        ASSERT_TRUE(result.ok());
        const bool running = m_days.HasRunningDay();
        EXPECT_TRUE(running);
        EXPECT_EQ(m_days.DayCount() - (running ? 1 : 0), c.storedDays);
        EXPECT_EQ(result.contents.hasPatient, !c.zero || c.at != 24);
        EXPECT_TRUE(result.contents.hasDevice);
        EXPECT_EQ(running ? m_days.Days().back().Detail().Count() : 0u, c.zero && c.at == 40 ? 0u : 9000u);
        EXPECT_EQ(result.contents.missing.Any(), c.damaged);
        EXPECT_EQ(ReadFileBytes(path), bytes) << "opening changes nothing of the file";

        const auto repaired = Archive::SalvageArchive(Archive::FileImage::Copy(bytes), QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
        ASSERT_TRUE(repaired);
        const auto reread = ReadArchive(*repaired);
        ASSERT_TRUE(reread.ok());
        EXPECT_FALSE(reread.contents.missing.Any());
        EXPECT_TRUE(m_days.HasRunningDay());
        EXPECT_EQ(m_days.DayCount() - 1, c.storedDays);
    }
}

// One bit of a header field flipped, where the file itself shows the damage: the patient or device pointer, the
// last day (after the file's last night: the device's later nights would be taken only after it, and the running
// day hidden) or the version (read as the older one, whose upgrade has no room for the detail, while the file
// holds this version's directory). The open says the file is damaged, shows every day, the running day and its
// detail, takes the file's last night as its last day, and writes nothing, nor a copy; the repair a download
// writes keeps all of them and is whole. A file of the older version, whose header names no directory, is still
// upgraded.
TEST_F(DemoArchiveTest, AHeaderFieldFlippedIsDamageThatHidesNothingAndIsNeverUpgraded)
{
    const std::filesystem::path wholePath = Folder() / "DEMO.USR";
    demo::DemoArchive({}).write(wholePath);
    const std::vector<uint8_t> whole = ReadFileBytes(wholePath);
    constexpr uint32_t kLastNight = 2012u << 16 | 6u << 8 | 30u;
    ASSERT_EQ(Le32At(whole, 32), kLastNight);
    const auto namesStartingWith = [&](const std::string& prefix) {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            count += entry.path().filename().string().starts_with(prefix) ? 1 : 0;
        return count;
    };
    const struct
    {
        const char* name;
        size_t at;
        uint8_t flip;
    } cases[] = {
        {"the patient pointer", 24, 0x01},
        {"the device pointer", 16, 0x01},
        {"the last day, 2012-07-30", 33, 0x01},
        {"the last day, 2013-06-30", 34, 0x01},
        {"the last day, on 2012-06-31", 32, 0x01},
        {"the version, 0x10000002", 4, 0x01},
        {"the version, 0x00000003", 7, 0x10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = whole;
        bytes[c.at] ^= c.flip;
        const std::string name = "flip-" + std::to_string(c.at) + ".USR";
        ASSERT_TRUE(archivegen::writeFile(Folder() / name, bytes));

        const auto result = Open(Folder() / name);
        ASSERT_TRUE(result.ok());
        EXPECT_FALSE(result.contents.upgraded);
        EXPECT_EQ(result.contents.missing, (MissingData{false, false, true}));
        EXPECT_EQ(m_days.DayCount(), 92);
        EXPECT_EQ(m_days.HasRunningDay() ? m_days.Days().back().Detail().Count() : 0u, 9000u);
        EXPECT_TRUE(result.contents.hasPatient);
        EXPECT_TRUE(result.contents.hasDevice);
        EXPECT_EQ(result.contents.header.lastDay, kLastNight);
        EXPECT_EQ(ReadFileBytes(Folder() / name), bytes) << "opening changes nothing of the file";
        EXPECT_EQ(namesStartingWith(name), 1) << "and keeps no copy of it";

        const auto repaired = Archive::SalvageArchive(Archive::FileImage::Copy(bytes), QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
        ASSERT_TRUE(repaired);
        const auto reread = ReadArchive(*repaired);
        ASSERT_TRUE(reread.ok());
        EXPECT_FALSE(reread.contents.missing.Any());
        EXPECT_EQ(reread.contents.header.version, Archive::kArchiveVersion);
        EXPECT_EQ(reread.contents.header.lastDay, kLastNight);
        EXPECT_EQ(m_days.DayCount(), 92);
        EXPECT_EQ(m_days.HasRunningDay() ? m_days.Days().back().Detail().Count() : 0u, 9000u);
    }

    std::vector<uint8_t> older = whole;
    older[4] ^= 0x01;
    std::fill_n(older.begin() + 40, 4, uint8_t{0});
    const std::filesystem::path olderPath = Folder() / "OLDER.USR";
    ASSERT_TRUE(archivegen::writeFile(olderPath, older));
    const auto upgraded = Open(olderPath);
    ASSERT_TRUE(upgraded.ok());
    EXPECT_TRUE(upgraded.contents.upgraded);
    EXPECT_FALSE(upgraded.contents.missing.Any());
    EXPECT_EQ(m_days.DayCount(), 92);
    EXPECT_EQ(ReadFileBytes(upgraded.contents.keptCopy.toStdString()), older);
    EXPECT_EQ(namesStartingWith("OLDER.USR"), 2);
}

TEST_F(DemoArchiveTest, TheProgramWritesAnArchiveAndNeverOverwritesIt)
{
    const QString program = QStringLiteral("./quillon-demo-card");
    const QString folder = QString::fromStdString((Folder() / "out").string());
    QProcess run;
    run.start(program, {folder, QStringLiteral("--archive"), QStringLiteral("--nights"), QStringLiteral("10")});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const std::filesystem::path file = Folder() / "out" / "DEMO.USR";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "out" / "DEMO.idx"));
    ASSERT_TRUE(Open(file).ok());
    EXPECT_EQ(m_days.DayCount(), 11);
    const auto before = ReadFileBytes(file);

    run.start(program, {folder, QStringLiteral("--archive"), QStringLiteral("--seed"), QStringLiteral("5")});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_EQ(ReadFileBytes(file), before);
}

}  // namespace
