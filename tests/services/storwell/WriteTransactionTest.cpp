// The write transaction that creates its table first, against a file in a temporary folder.
#include "Schema.h"
#include "SqliteDatabase.h"
#include "WriteTransaction.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QTemporaryDir>

namespace {

// Two connections to one file: db takes the transactions, and other checks what was kept and
// whether the write lock is free.
class WriteTransactionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(db.Open(path()), SQLITE_OK);
        ASSERT_EQ(other.Open(path()), SQLITE_OK);
    }
    QString path() const { return folder.filePath(QStringLiteral("settings.db")); }
    int tables(const char* name)
    {
        const SQLite::Table result = other.Query(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?;"),
            {QString::fromLatin1(name)});
        // Gives -1 when no value came back, so a failed query is not mistaken for a count of 0.
        return result.GetValue(0) ? result.GetValue(0)->toInt() : -1;
    }

    QTemporaryDir folder;
    SQLite::Database db;
    SQLite::Database other;  // a second connection, to see what the first one left behind
};

TEST_F(WriteTransactionTest, AMissingTableIsCreatedWithTheChangesAndKeptOnlyWhenCommitted)
{
    {
        // Destroyed without Commit, so the table it created goes with the rollback.
        storwell::WriteTransaction dropped(db, storwell::schema::kBaudTable);
        ASSERT_TRUE(dropped.IsOpen());
    }
    EXPECT_EQ(tables("baudtable"), 0) << "rolled back with the rest";

    storwell::WriteTransaction kept(db, storwell::schema::kBaudTable);
    ASSERT_TRUE(kept.IsOpen());
    ASSERT_EQ(db.Exec(QStringLiteral("INSERT INTO baudtable(baud) VALUES(9600);")), SQLITE_OK);
    ASSERT_TRUE(kept.Commit());
    EXPECT_EQ(tables("baudtable"), 1);

    storwell::WriteTransaction again(db, storwell::schema::kBaudTable);  // the table exists: nothing to do
    ASSERT_TRUE(again.IsOpen());
    ASSERT_TRUE(again.Commit());
    // Still one row: the insert committed with kept, and the empty second transaction added
    // nothing.
    EXPECT_EQ(other.Query(QStringLiteral("SELECT count(*) FROM baudtable;")).GetValue(0)->toInt(), 1);
}

TEST_F(WriteTransactionTest, ATableThatCannotBeCreatedLeavesNoTransactionAndNoLock)
{
    // An index holds the table's name.
    ASSERT_EQ(db.Exec(QStringLiteral("CREATE TABLE other(a);")), SQLITE_OK);
    // SQLite tables and indexes share one namespace, so this index makes creating a table of that
    // name fail.
    ASSERT_EQ(db.Exec(QStringLiteral("CREATE INDEX baudtable ON other(a);")), SQLITE_OK);
    {
        storwell::WriteTransaction failed(db, storwell::schema::kBaudTable);
        EXPECT_FALSE(failed.IsOpen());
        EXPECT_FALSE(failed.Commit());
        // A write transaction on the second connection can open only if the first holds no write
        // lock.
        storwell::WriteTransaction writer(other);
        EXPECT_TRUE(writer.IsOpen()) << "the file's write lock was given back at once";
    }
    // Opening again on db shows the failed transaction left none open on that connection.
    storwell::WriteTransaction next(db);
    EXPECT_TRUE(next.IsOpen()) << "the failed one was rolled back";
}

}  // namespace
