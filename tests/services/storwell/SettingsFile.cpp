/*
 * Implements the fixture: the constructor creates the program's database object and the destructor
 * frees it. rawExec and cli open the database file in the home's data folder directly on each
 * call, going around that object. They therefore see only what the object has already written to
 * the file.
 */
#include "SettingsFile.h"

#include <sqlite3.h>

#include <QDir>
#include <QProcess>

SettingsFileTest::SettingsFileTest()
{
    CreateDBObject(&db);
}

SettingsFileTest::~SettingsFileTest()
{
    FreeDBObject(db);
}

QString SettingsFileTest::databasePath() const
{
    return home.dataFolder() + QString::fromLatin1(kSettingsDatabaseName);
}

void SettingsFileTest::rawExec(const QString& sql) const
{
    // The folder is created so sqlite3_open can create the file when no write has happened yet.
    ASSERT_TRUE(QDir().mkpath(home.dataFolder()));
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath().toUtf8().constData(), &connection), SQLITE_OK);
    char* message = nullptr;
    const int code = sqlite3_exec(connection, sql.toUtf8().constData(), nullptr, nullptr, &message);
    // The message is copied before sqlite3_free releases it, and it is empty when there was no
    // error.
    const QString error = QString::fromUtf8(message ? message : "");
    sqlite3_free(message);
    sqlite3_close(connection);
    // Checked after closing, so the connection is released even when the statement failed.
    ASSERT_EQ(code, SQLITE_OK) << error.toStdString();
}

QStringList SettingsFileTest::cli(const QString& sql) const
{
    QProcess process;
    // The statement is passed as an argument, so the tool runs it and exits without reading input.
    process.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), databasePath(), sql});
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    QStringList lines = output.split(u'\n');
    // Output ends with a newline, so the split leaves an empty last element. Removing it makes no
    // rows give an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
