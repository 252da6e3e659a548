/*
 * Checks how the archive index reports failures: the names and text of its error codes, the
 * not-open error returned before Open, a file that is no database or cannot be opened, and a
 * database locked by a second SQLite connection. An error comes back as an optional status whose
 * text joins the code's name, the number in brackets and the message, so the tests compare whole
 * strings.
 */
#include "IndexFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

using indextests::Archive;
using indextests::IndexFixture;

TEST(ArchiveIndexErrorNames, NameThePrimaryCodeTheIndexesOwnAndUnknownOnes)
{
    EXPECT_EQ(IndexErrorCodeName(1), QStringLiteral("SQLITE_ERROR"));
    EXPECT_EQ(IndexErrorCodeName(5), QStringLiteral("SQLITE_BUSY"));
    // An extended SQLite code is named by its primary code, the busy code held in its low byte.
    EXPECT_EQ(IndexErrorCodeName(SQLITE_BUSY_SNAPSHOT), QStringLiteral("SQLITE_BUSY"));
    EXPECT_EQ(IndexErrorCodeName(26), QStringLiteral("SQLITE_NOTADB"));
    EXPECT_EQ(IndexErrorCodeName(28), QStringLiteral("SQLITE_WARNING"));
    EXPECT_EQ(IndexErrorCodeName(101), QStringLiteral("SQLITE_DONE"));
    // 1000 is the index's own code, outside SQLite's numbers.
    EXPECT_EQ(IndexErrorCodeName(1000), QStringLiteral("CPPSQLITE_ERROR"));
    // A number with no name, such as one past the warning code or a negative one, gives
    // UNKNOWN_ERROR instead of failing.
    EXPECT_EQ(IndexErrorCodeName(29), QStringLiteral("UNKNOWN_ERROR"));
    EXPECT_EQ(IndexErrorCodeName(-1), QStringLiteral("UNKNOWN_ERROR"));
    // The message is placed after the name and bracketed number as it stands, so a "%1" in it is
    // kept and not filled in.
    EXPECT_EQ(MakeIndexError(5, QStringLiteral("%1 stays")).text, QStringLiteral("SQLITE_BUSY[5]: %1 stays"));
}

TEST(ArchiveIndexWithoutConnection, EveryOperationReportsTheDatabaseNotOpen)
{
    // No Open call: the index has no connection.
    CArchiveIndex index;
    const QString notOpen = QStringLiteral("CPPSQLITE_ERROR[1000]: Database not open");
    EXPECT_EQ(index.FindPath(QStringLiteral("/d/")).error->text, notOpen);
    EXPECT_EQ(index.GetPaths().error->text, notOpen);
    EXPECT_EQ(index.AddArchive(Archive("a", "b", QStringLiteral("c")), QStringLiteral("userInfo1"))->text, notOpen);
    EXPECT_EQ(index.GetArchives(QStringLiteral("userInfo1")).error->text, notOpen);
    // Closing when nothing is open reports no error.
    EXPECT_FALSE(index.Close());
}

TEST(ArchiveIndexOpen, AFileThatIsNoDatabaseFailsAtTheFirstStatementAndIsLeftAsItWas)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("QuillonDB.dll"));
    // 4096 bytes with no SQLite header.
    const QByteArray garbage(4096, 'x');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    CArchiveIndex index;
    // Open itself reports no error, because SQLite first reads the file's header when the first
    // statement runs, here FindPath's.
    ASSERT_FALSE(index.Open(path));
    const auto found = index.FindPath(QStringLiteral("/d/"));
    ASSERT_TRUE(found.error);
    EXPECT_EQ(found.error->code, SQLITE_NOTADB);
    EXPECT_TRUE(found.error->text.startsWith(QStringLiteral("SQLITE_NOTADB[26]: "))) << found.error->text.toStdString();
    // Close after the failed statement still reports no error.
    EXPECT_FALSE(index.Close());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The index did not replace the unreadable file with a new database.
    EXPECT_EQ(file.readAll(), garbage);

    // The parent folder does not exist, so the open itself fails with the can't-open code.
    const auto opened = CArchiveIndex().Open(folder.filePath(QStringLiteral("missing/QuillonDB.dll")));
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->text.startsWith(QStringLiteral("SQLITE_CANTOPEN[14]: "))) << opened->text.toStdString();
}

class ArchiveIndexLocked : public IndexFixture
{
};

// Another connection holds the database (as the settings database object may): the index waits its time-out,
// then reports the busy database, and the rows it meant to add are not there.
TEST_F(ArchiveIndexLocked, AStatementOnALockedDatabaseReportsBusy)
{
    // The first row is added before the lock, so the table exists and holds one row.
    ASSERT_FALSE(index.AddArchive(Archive("first", "S", QStringLiteral("1.USR")), QStringLiteral("userInfo1")));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath().toUtf8().constData(), &other), SQLITE_OK);
    // An exclusive transaction on the second connection blocks this index's writes and also the
    // read below.
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);

    // The fixture's 100 ms time-out runs out before the busy error is returned.
    const IndexStatus added = index.AddArchive(Archive("second", "S", QStringLiteral("2.USR")), QStringLiteral("userInfo1"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->code, SQLITE_BUSY);
    EXPECT_EQ(added->text, QStringLiteral("SQLITE_BUSY[5]: database is locked"));
    EXPECT_TRUE(index.GetArchives(QStringLiteral("userInfo1")).error);

    // Once the lock is released, reads work again, and the count of 1 shows that the second row
    // was never stored.
    ASSERT_EQ(sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    const auto archives = index.GetArchives(QStringLiteral("userInfo1"));
    ASSERT_TRUE(archives.ok());
    EXPECT_EQ(archives.value.size(), 1u);
}

}  // namespace
