// Another connection holds the file locked for a moment while a setter runs: the setter waits and its
// write lands instead of being lost.
#include "SettingsFile.h"

#include <sqlite3.h>

#include <QFile>

#include <chrono>
#include <future>
#include <thread>

namespace {

using BusyFileTest = SettingsFileTest;

TEST_F(BusyFileTest, SetterWaitsForAnExclusiveLockAndItsWriteLands)
{
    ASSERT_TRUE(db->SetComIndex(QStringLiteral("ttyS0")));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE TRANSACTION;", nullptr, nullptr, nullptr), SQLITE_OK);

    auto setter = std::async(std::launch::async, [this] { return db->SetComIndex(QStringLiteral("ttyUSB0")); });
    // Hold the lock long enough for the setter to run into it; far shorter than its wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(sqlite3_exec(other, "COMMIT TRANSACTION;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_TRUE(setter.get());
    PortSettings read;
    ASSERT_TRUE(db->ReadConfig(&read));
    EXPECT_EQ(read.comIndex, QStringLiteral("ttyUSB0"));
}

TEST_F(BusyFileTest, AWriteThatCannotGetTheFileIsReportedAndStoresNothing)
{
    ASSERT_TRUE(db->SetComIndex(QStringLiteral("ttyS0")));
    // The file replaced by something that is not a database: every statement fails.
    rawExec(QStringLiteral("PRAGMA user_version = 1;"));
    QFile file(databasePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
    file.close();

    EXPECT_FALSE(db->SetComIndex(QStringLiteral("ttyUSB0")));
    LogRecord log;
    log.LogType = QStringLiteral("t");
    EXPECT_FALSE(db->AddLog(&log));
    EXPECT_NE(log.result, 0);
    SystemSettings settings;
    EXPECT_FALSE(db->GetSystemSettings(&settings));
    EXPECT_EQ(settings.isShowScroll, 1);  // the defaults all the same
    EXPECT_EQ(QFile(databasePath()).size(), 4096);
}

}  // namespace
