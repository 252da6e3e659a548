// Loading a folder: what is found, what is read, and how the archive index follows the folder's files.
#include "ArchiveFolderFixture.h"

#include "plugins/tidewire/openarchive/FolderLoader.h"
#include "tests/support/UnprivilegedRun.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>

namespace {

using namespace openarchivetests;
using openarchive::CArchiveSearch;
using openarchive::FolderLoad;
using openarchive::FolderLoader;

std::set<QString> FileNames(const std::vector<_ArchiveInfo>& entries)
{
    std::set<QString> names;
    // Keys each entry by its folder's last name and the file name. A filePath ending in
    // "clinic/sub/" has "sub" as part -2, so the key is "sub/card.Usr". As a set, the result
    // ignores order, so counts are checked separately.
    for (const _ArchiveInfo& entry : entries)
        names.insert(entry.filePath.section(QLatin1Char('/'), -2, -2) + QLatin1Char('/') + entry.fileName);
    return names;
}

// Opens the database read-only and counts sqlite_master entries of type table with the bound name.
bool TableExists(const QString& databasePath, const QString& table)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(databasePath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "select count(*) from sqlite_master where type = 'table' and name = ?", -1, &statement,
                       nullptr);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(statement, 1, name.constData(), -1, SQLITE_TRANSIENT);
    const bool exists = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) > 0;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return exists;
}

class FolderLoaderTest : public ArchiveFolderFixture
{
protected:
    // Runs one load with a 200 ms busy timeout and a removable predicate fixed to the argument. It
    // gathers every batch passed to the callback and checks that the batches joined in order equal
    // the final entries.
    FolderLoad Visit(bool removable = false)
    {
        FolderLoader loader(search, databasePath(), [removable](const QString&) { return removable; },
                            std::chrono::milliseconds(200));
        std::vector<_ArchiveInfo> streamed;
        FolderLoad load = loader.Load(folder, [&](std::vector<_ArchiveInfo> batch) {
            streamed.insert(streamed.end(), batch.begin(), batch.end());
        });
        EXPECT_FALSE(load.error) << (load.error ? load.error->text.toStdString() : std::string());
        EXPECT_EQ(streamed, load.entries) << "the batches carry every entry in order";
        return load;
    }

    // One search with no open file and an empty device-type list, shared by all visits of a test.
    CArchiveSearch search{QString(), CDeviceTypeList()};
};

// The first visit creates table userInfo1 and one folder row. Every found file, including the
// subfolder's card, is stored, and the card's row keeps its own subfolder as filePath.
TEST_F(FolderLoaderTest, FirstVisitIndexesTheFolderAndSecondReadsNoFile)
{
    const FolderLoad first = Visit();
    EXPECT_EQ(first.table, QStringLiteral("userInfo1"));
    EXPECT_EQ(FileNames(first.entries),
              (std::set<QString>{"clinic/anna.usr", "clinic/bert.USR", "clinic/usr", "sub/card.Usr"}));
    ASSERT_EQ(Folders().size(), 1u);
    EXPECT_EQ(Folders()[0].filePath, folder);
    EXPECT_EQ(Folders()[0].tableName, QStringLiteral("userInfo1"));
    const std::vector<_ArchiveInfo> rows = Rows(QStringLiteral("userInfo1"));
    ASSERT_EQ(rows.size(), kFound);

    const auto card = std::find_if(rows.begin(), rows.end(), [](const _ArchiveInfo& row) {
        return row.fileName == QStringLiteral("card.Usr");
    });
    ASSERT_NE(card, rows.end());
    EXPECT_EQ(card->patientName, "Dora Ek");
    EXPECT_EQ(card->gender, 'F');
    EXPECT_EQ(card->address, "12 Quay Street");
    EXPECT_EQ(card->deviceSN, "ABCDL123");
    EXPECT_EQ(card->deviceType, QStringLiteral("Q4S"));
    EXPECT_EQ(card->filePath, folder + QStringLiteral("sub/"));

    // The file changes on disk; the indexed folder is not read again, so the stored identity shows.
    WriteArchive(folder + QStringLiteral("anna.usr"), "Someone Else", "SN-7777");
    // The second visit takes the stored identity, so the changed file still shows "Anna Berg" and
    // the rows stay equal to the first ones.
    const FolderLoad second = Visit();
    EXPECT_EQ(second.table, QStringLiteral("userInfo1"));
    const auto anna = std::find_if(second.entries.begin(), second.entries.end(), [](const _ArchiveInfo& entry) {
        return entry.fileName == QStringLiteral("anna.usr");
    });
    ASSERT_NE(anna, second.entries.end());
    EXPECT_EQ(anna->patientName, "Anna Berg");
    EXPECT_EQ(Rows(QStringLiteral("userInfo1")), rows);
}

// After a rename the stale row goes and exactly one row for the new name appears. Three visits
// check that the count stays at kFound rather than growing on each visit.
TEST_F(FolderLoaderTest, RenamedFileGivesOneNewRowAndTheStaleOneGoesOverVisits)
{
    Visit();
    ASSERT_TRUE(QFile::rename(folder + QStringLiteral("bert.USR"), folder + QStringLiteral("bert-2012.USR")));
    for (int visit = 0; visit < 3; ++visit) {
        const FolderLoad load = Visit();
        EXPECT_EQ(load.entries.size(), kFound);
        const std::vector<_ArchiveInfo> rows = Rows(QStringLiteral("userInfo1"));
        EXPECT_EQ(rows.size(), kFound) << "visit " << visit;
        EXPECT_EQ(FileNames(rows),
                  (std::set<QString>{"clinic/anna.usr", "clinic/bert-2012.USR", "clinic/usr", "sub/card.Usr"}));
    }
}

// Appending every row again doubles the table to 2 * kFound, and one visit brings it back to
// kFound.
TEST_F(FolderLoaderTest, DuplicateRowsLeftByAnEarlierVersionAreRemoved)
{
    Visit();
    {
        CArchiveIndex index;
        ASSERT_FALSE(index.Open(databasePath()));
        const auto rows = index.GetArchives(QStringLiteral("userInfo1")).value;
        for (const _ArchiveInfo& row : rows)
            ASSERT_FALSE(index.AppendArchive(QStringLiteral("userInfo1"), row));
    }
    ASSERT_EQ(Rows(QStringLiteral("userInfo1")).size(), 2 * kFound);
    Visit();
    EXPECT_EQ(Rows(QStringLiteral("userInfo1")).size(), kFound);
}

// Once no user file is left, the visit gives no table name, the folder disappears from the path
// list and its table is dropped.
TEST_F(FolderLoaderTest, FolderWhoseFilesAllWentLosesItsRowAndTable)
{
    Visit();
    ASSERT_TRUE(TableExists(databasePath(), QStringLiteral("userInfo1")));
    for (const char* name : {"anna.usr", "bert.USR", "usr", "sub/card.Usr"})
        ASSERT_TRUE(QFile::remove(folder + QString::fromLatin1(name)));
    const FolderLoad load = Visit();
    EXPECT_TRUE(load.entries.empty());
    EXPECT_TRUE(load.table.isEmpty());
    EXPECT_TRUE(Folders().empty());
    EXPECT_FALSE(TableExists(databasePath(), QStringLiteral("userInfo1")));
}

// With the predicate returning true, no table is created or used. Every visit reads the files
// again, so the rewritten file shows its new patient.
TEST_F(FolderLoaderTest, RemovableFolderIsReadEveryTimeAndNeverIndexed)
{
    for (int visit = 0; visit < 2; ++visit) {
        const FolderLoad load = Visit(true);
        EXPECT_TRUE(load.removable);
        EXPECT_TRUE(load.table.isEmpty());
        EXPECT_EQ(load.entries.size(), kFound);
    }
    EXPECT_TRUE(Folders().empty());
    WriteArchive(folder + QStringLiteral("anna.usr"), "Someone Else", "SN-7777");
    const FolderLoad again = Visit(true);
    EXPECT_TRUE(std::any_of(again.entries.begin(), again.entries.end(),
                            [](const _ArchiveInfo& entry) { return entry.patientName == "Someone Else"; }));
}

// A file without permissions is listed and counted unreadable but not stored, giving kFound - 1
// rows. Once readable again, the next visit reads and stores it.
TEST_F(FolderLoaderTest, UnreadableFileShowsWithoutIdentityAndIsTriedAgainLater)
{
    if (testsupport::RanInUnprivilegedChild())
        return;  // the superuser reads every file
    const QString path = folder + QStringLiteral("bert.USR");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    const FolderLoad first = Visit();
    EXPECT_EQ(first.unreadable, 1);
    EXPECT_EQ(first.entries.size(), kFound);
    EXPECT_EQ(Rows(QStringLiteral("userInfo1")).size(), kFound - 1);

    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const FolderLoad second = Visit();
    EXPECT_EQ(second.unreadable, 0);
    EXPECT_EQ(Rows(QStringLiteral("userInfo1")).size(), kFound);
}

// The link gives the scan a file that opens but whose read fails. It is listed with an empty
// identity and counted unreadable, and the other four files are still read and stored.
TEST_F(FolderLoaderTest, FileWhoseReadFailsShowsWithoutIdentityAndTheScanGoesOn)
{
    // The process's own memory file opens, but reading its first bytes fails (nothing is mapped there).
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), folder + QStringLiteral("failing.usr")));
    const FolderLoad load = Visit();
    EXPECT_EQ(load.unreadable, 1);
    ASSERT_EQ(load.entries.size(), kFound + 1);
    const auto failing = std::find_if(load.entries.begin(), load.entries.end(), [](const _ArchiveInfo& entry) {
        return entry.fileName == QStringLiteral("failing.usr");
    });
    ASSERT_NE(failing, load.entries.end());
    EXPECT_TRUE(failing->patientName.empty());
    EXPECT_EQ(Rows(QStringLiteral("userInfo1")).size(), kFound) << "not indexed, so a later visit tries again";
}

// NormalFolder collapses doubled separators and leaves exactly one trailing "/". "/" stays "/",
// and an empty text stays empty.
TEST_F(FolderLoaderTest, FolderTextIsKeptWithOneTrailingSeparator)
{
    EXPECT_EQ(openarchive::NormalFolder(QStringLiteral("/data//night")), QStringLiteral("/data/night/"));
    EXPECT_EQ(openarchive::NormalFolder(QStringLiteral("/data/night/")), QStringLiteral("/data/night/"));
    EXPECT_EQ(openarchive::NormalFolder(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(openarchive::NormalFolder(QString()), QString());
}

}  // namespace
