// The SQLite access layer on its own, against a file in a temporary folder.
#include "SqliteDatabase.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QTemporaryDir>

namespace {

// Opens a new database file, layer.db, in a temporary folder before each test; the folder goes
// away with the fixture.
class AccessLayerTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(db.Open(folder.filePath(QStringLiteral("layer.db"))), SQLITE_OK); }

    QTemporaryDir folder;
    SQLite::Database db;
};

// The database is never opened: Exec returns 1, Query gives an empty table, and LastError reports
// 1 as well.
TEST(AccessLayerClosedTest, StatementsWithoutAConnectionFailWithOne)
{
    SQLite::Database db;
    EXPECT_EQ(db.Exec(QStringLiteral("CREATE TABLE t(a);")), 1);
    const SQLite::Table result = db.Query(QStringLiteral("SELECT 1;"));
    EXPECT_EQ(result.RowCount(), 0);
    EXPECT_EQ(db.LastError(), 1);
}

TEST_F(AccessLayerTest, MissingTableGivesAnEmptyTableAndTheErrorUntilTheNextStatement)
{
    // A failed Query still returns a Table: no rows, no columns, current row -1 and null for any
    // value.
    const SQLite::Table missing = db.Query(QStringLiteral("SELECT * FROM nowhere;"));
    EXPECT_EQ(missing.RowCount(), 0);
    EXPECT_EQ(missing.ColumnCount(), 0);
    EXPECT_EQ(missing.CurrentRow(), -1);
    EXPECT_EQ(missing.GetValue(0), nullptr);
    EXPECT_EQ(db.LastError(), SQLITE_ERROR);

    // A later statement that succeeds does not keep showing the old error.
    EXPECT_EQ(db.Exec(QStringLiteral("CREATE TABLE t(a);")), SQLITE_OK);
    EXPECT_EQ(db.LastError(), SQLITE_OK);
}

TEST_F(AccessLayerTest, LookupsByNameAndIndexOnTheCurrentRow)
{
    ASSERT_EQ(db.Exec(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, FileName, Other);")), SQLITE_OK);
    ASSERT_EQ(db.Exec(QStringLiteral("INSERT INTO t(FileName, Other) VALUES('first', NULL), ('second', 'x');")),
              SQLITE_OK);
    // The alias filename gives two columns that match FILENAME regardless of case, and a lookup by
    // name takes the first.
    SQLite::Table table = db.Query(QStringLiteral("SELECT FileName, Other, id AS filename FROM t ORDER BY id;"));
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.ColumnCount(), 3);
    EXPECT_EQ(table.CurrentRow(), 0);

    ASSERT_NE(table.GetValue(QStringLiteral("FILENAME")), nullptr);
    EXPECT_EQ(*table.GetValue(QStringLiteral("FILENAME")), QStringLiteral("first"));  // the first of two wins
    ASSERT_NE(table.GetValue(QStringLiteral("other")), nullptr);
    EXPECT_TRUE(table.GetValue(QStringLiteral("other"))->isEmpty());  // NULL reads as the empty text
    EXPECT_EQ(table.GetValue(QStringLiteral("absent")), nullptr);
    // Indexes outside 0 to ColumnCount - 1 give null rather than failing.
    EXPECT_EQ(table.GetValue(3), nullptr);
    EXPECT_EQ(table.GetValue(-1), nullptr);

    // NextRow moves to row 1, the second row.
    table.NextRow();
    EXPECT_EQ(*table.GetValue(0), QStringLiteral("second"));
    table.NextRow();  // on the last row it stays there
    EXPECT_EQ(table.CurrentRow(), 1);
    EXPECT_EQ(*table.GetValue(1), QStringLiteral("x"));
}

TEST_F(AccessLayerTest, BoundValuesAreNeverReadAsStatementText)
{
    ASSERT_EQ(db.Exec(QStringLiteral("CREATE TABLE t(text, number);")), SQLITE_OK);
    // The text holds a quote, a semicolon, a DROP statement and a comment marker; bound as a
    // parameter it is stored as written, and 1 << 40 = 1,099,511,627,776 checks that integers are
    // bound with 64 bits.
    const QString hostile = QStringLiteral("a'); DROP TABLE t;-- \"Zo\u00eb\" ") + QString::fromUtf8("\xF0\x9F\x98\x80");
    const int64_t beyond32Bits = int64_t{1} << 40;
    ASSERT_EQ(db.Exec(QStringLiteral("INSERT INTO t VALUES(?, ?);"), {hostile, beyond32Bits}), SQLITE_OK);

    const SQLite::Table row = db.Query(QStringLiteral("SELECT * FROM t WHERE text = ?;"), {hostile});
    ASSERT_EQ(row.RowCount(), 1);
    EXPECT_EQ(*row.GetValue(QStringLiteral("text")), hostile);
    // Values come back as text, so the number is compared as its decimal string.
    EXPECT_EQ(*row.GetValue(QStringLiteral("number")), QString::number(beyond32Bits));
}

}  // namespace
