// The demo archive opens with its months of days and a running day with detail records; the program writes it
// and never overwrites a file.
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/data/archive/ArchiveReader.h"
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
