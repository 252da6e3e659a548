/*
 * Tests the folder table of the index, which maps a folder path to an item number and the name of
 * its archive table, together with the check that accepts only generated table names. FindPath
 * creates the folder table when it is missing. SetPathTable and DeletePath on a database without
 * that table change nothing and report no error. Paths match exactly, case and trailing slash
 * included, and each distinct path is added once.
 */
#include "IndexFixture.h"

#include "plugins/tidewire/archiveindex/IndexTables.h"

namespace {

using indextests::IndexFixture;

class ArchiveIndexFolders : public IndexFixture
{
};

TEST_F(ArchiveIndexFolders, FindPathOnAFreshDatabaseCreatesTheFolderTableAndFindsNothing)
{
    // On a fresh database, FindPath creates the folder table and finds nothing, with no error.
    const auto found = index.FindPath(QStringLiteral("/data/night/"));
    ASSERT_TRUE(found.ok());
    EXPECT_FALSE(found.value);
    const auto folders = index.GetPaths();
    ASSERT_TRUE(folders.ok());
    EXPECT_TRUE(folders.value.empty());
    // The folder table exists now: setting a table name runs (and changes nothing).
    EXPECT_TRUE(index.SetPathTable(_PathInfo{0, QStringLiteral("userInfo1"), {}}, 1).value);
}

TEST_F(ArchiveIndexFolders, PathsAreMatchedExactlyAndAddedOnce)
{
    const QString folder = QStringLiteral("/data/night/");
    // AddPath returns the new item number, and 0 for a path that is already present.
    EXPECT_EQ(index.AddPath(_PathInfo{0, {}, folder}).value, 1);
    EXPECT_EQ(index.AddPath(_PathInfo{0, {}, folder}).value, 0);
    // A path that differs only in case, or in its trailing slash, is a separate folder.
    EXPECT_EQ(index.AddPath(_PathInfo{0, {}, QStringLiteral("/data/Night/")}).value, 2);
    EXPECT_EQ(index.AddPath(_PathInfo{0, {}, QStringLiteral("/data/night")}).value, 3);

    // The second argument is the item whose table name is set. The value is true once the
    // statement runs, even when no row has that item.
    ASSERT_TRUE(index.SetPathTable(_PathInfo{0, archiveindex::ArchiveTableName(2), {}}, 2).value);
    const auto found = index.FindPath(QStringLiteral("/data/Night/"));
    ASSERT_TRUE(found.value);
    EXPECT_EQ(found.value->item, 2);
    EXPECT_EQ(found.value->tableName, QStringLiteral("userInfo2"));
    EXPECT_EQ(found.value->filePath, QStringLiteral("/data/Night/"));
    // Lookup is case-sensitive.
    EXPECT_FALSE(index.FindPath(QStringLiteral("/DATA/NIGHT/")).value);

    ASSERT_FALSE(index.DeletePath(folder));
    const auto folders = index.GetPaths();
    ASSERT_EQ(folders.value.size(), 2u);
    // The remaining folders keep items 2 and 3, and the folder never given a table has an empty
    // name.
    EXPECT_EQ(folders.value[0].item, 2);
    EXPECT_EQ(folders.value[1].item, 3);
    EXPECT_EQ(folders.value[1].tableName, QString());
    EXPECT_FALSE(index.FindPath(folder).value);
}

TEST_F(ArchiveIndexFolders, SetPathTableWithoutTheFolderTableGivesFalse)
{
    // A fresh database has no folder table, so the statement does not run: there is no error and
    // the value is false.
    const auto result = index.SetPathTable(_PathInfo{0, QStringLiteral("userInfo1"), {}}, 1);
    EXPECT_TRUE(result.ok());
    EXPECT_FALSE(result.value);
    EXPECT_FALSE(index.DeletePath(QStringLiteral("/x/")));
    EXPECT_TRUE(index.GetPaths().value.empty());
}

TEST_F(ArchiveIndexFolders, FolderPathsWithQuotesAndForeignLettersRoundTrip)
{
    // Quotes, a semicolon with statement text, and non-Latin characters in one path.
    const QString folder = QStringLiteral("/home/o'brien/\"Schlaf\"; drop table pathInfoCof; --/\u7761\u7720/");
    const int item = index.AddPath(_PathInfo{0, {}, folder}).value;
    ASSERT_EQ(item, 1);
    const auto found = index.FindPath(folder);
    ASSERT_TRUE(found.value);
    EXPECT_EQ(found.value->filePath, folder);
    EXPECT_EQ(index.GetPaths().value.size(), 1u);
}

TEST(ArchiveIndexTableNames, OnlyGeneratedNamesAreAccepted)
{
    EXPECT_EQ(archiveindex::ArchiveTableName(7), QStringLiteral("userInfo7"));
    // The 19-digit maximum of a 64-bit signed integer is accepted.
    for (const char* good : {"userInfo1", "userInfo42", "userInfo9223372036854775807"})
        EXPECT_TRUE(archiveindex::IsArchiveTableName(QString::fromLatin1(good))) << good;
    // Refused: an empty name, missing digits, wrong case, other names, trailing text, a quote, a
    // sign, and a 20-digit number.
    for (const char* bad : {"", "userInfo", "userinfo1", "pathInfoCof", "userInfo1 ", "userInfo1; drop table pathInfoCof",
                            "userInfo1\"", "userInfo-1", "userInfo12345678901234567890"})
        EXPECT_FALSE(archiveindex::IsArchiveTableName(QString::fromLatin1(bad))) << bad;
    // Only ASCII digits count; an Arabic-Indic digit one is refused.
    EXPECT_FALSE(archiveindex::IsArchiveTableName(QStringLiteral("userInfo\u0661")));
}

}  // namespace
