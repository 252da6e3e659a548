/*
 * Exercises the per-folder archive tables of the index: adding, appending, reading, updating,
 * searching, deleting and dropping rows, and an IndexTransaction scope around them. Each test
 * starts from the fixture's fresh database, using kTable unless it needs another table. Rows get
 * item numbers 1, 2, 3 in insert order, which GetArchives returns and DeleteArchive takes. Texts
 * with quotes, NULs and wildcards check that values come back unchanged and that table names not
 * of the generated form are refused.
 */
#include "IndexFixture.h"

#include "plugins/tidewire/archiveindex/IndexTransaction.h"

#include <string>
#include <vector>

namespace {

using indextests::Archive;
using indextests::IndexFixture;

// A name of the generated "userInfo" plus digits form, so IsArchiveTableName accepts it.
const QString kTable = QStringLiteral("userInfo1");

// Keeps the read order, so comparisons also check the order in which rows come back.
std::vector<std::string> PatientsOf(const std::vector<_ArchiveInfo>& archives)
{
    std::vector<std::string> names;
    for (const auto& archive : archives)
        names.push_back(archive.patientName);
    return names;
}

class ArchiveIndexFiles : public IndexFixture
{
};

TEST_F(ArchiveIndexFiles, AddedFilesReadBackWithTheirItems)
{
    // Empty name and serial, gender 0 and empty device type check that empty fields read back as
    // empty.
    _ArchiveInfo anonymous = Archive("", "", QStringLiteral("b.USR"));
    anonymous.gender = 0;
    anonymous.deviceType.clear();
    ASSERT_FALSE(index.AddArchive(Archive("SMITH JOHN", "Q4L0012345", QStringLiteral("a.USR")), kTable));
    ASSERT_FALSE(index.AddArchive(anonymous, kTable));
    // AppendArchive takes the table first; the table exists here because AddArchive created it.
    // The lower-case extension is accepted too.
    ASSERT_FALSE(index.AppendArchive(kTable, Archive("Doe", "Q6A0099", QStringLiteral("c.usr"))));

    const auto archives = index.GetArchives(kTable);
    ASSERT_TRUE(archives.ok());
    ASSERT_EQ(archives.value.size(), 3u);
    _ArchiveInfo expected = Archive("SMITH JOHN", "Q4L0012345", QStringLiteral("a.USR"));
    // Archive() leaves item unset, so the expected row gets the number the index assigned, 1 for
    // the first insert.
    expected.item = 1;
    EXPECT_EQ(archives.value[0], expected);
    anonymous.item = 2;
    EXPECT_EQ(archives.value[1], anonymous);
    EXPECT_EQ(archives.value[2].item, 3);
}

TEST_F(ArchiveIndexFiles, AMissingTableReadsEmptyAndIsNotCreatedByAppend)
{
    // Appending to a missing table reports no error but neither creates the table nor adds the
    // row.
    EXPECT_FALSE(index.AppendArchive(kTable, Archive("Doe", "1", QStringLiteral("a.USR"))));
    // An empty filter matches every row, and a missing table still gives an empty result with no
    // error.
    for (const auto& result : {index.GetArchives(kTable), index.SearchArchives(kTable, _ArchiveInfo{})}) {
        EXPECT_TRUE(result.ok());
        EXPECT_TRUE(result.value.empty());
    }
    // Dropping a missing table or deleting from one is no error.
    EXPECT_FALSE(index.DropTable(kTable));
    EXPECT_FALSE(index.DeleteArchive(kTable, 1));
    // An empty name is the "no table" of a folder that has none.
    EXPECT_TRUE(index.GetArchives(QString()).value.empty());
}

TEST_F(ArchiveIndexFiles, UpdatePatientChangesOnlyThatFileInThatFolder)
{
    // Three rows that differ from the one updated below only by folder or by the case of the file
    // name.
    ASSERT_FALSE(index.AddArchive(Archive("Old", "S1", QStringLiteral("a.USR")), kTable));
    ASSERT_FALSE(index.AddArchive(Archive("Old", "S1", QStringLiteral("a.USR"), QStringLiteral("/other/")), kTable));
    ASSERT_FALSE(index.AddArchive(Archive("Old", "S1", QStringLiteral("A.USR")), kTable));

    _ArchiveInfo patient;
    patient.patientName = "O'Neil \"Ann\"";
    patient.gender = 0;
    patient.address = "Rue de l'\xc3\x89glise";
    // The row is found by exact file name and folder, case included, so only the first row
    // matches.
    ASSERT_FALSE(index.UpdatePatient(kTable, patient, QStringLiteral("a.USR"), QStringLiteral("/data/night/")));

    const auto archives = index.GetArchives(kTable).value;
    ASSERT_EQ(archives.size(), 3u);
    EXPECT_EQ(archives[0].patientName, patient.patientName);
    EXPECT_EQ(archives[0].address, patient.address);
    EXPECT_EQ(archives[0].gender, 0);
    // The serial is kept although the patient's is empty, so the update writes patient fields such
    // as name, address and gender but not the serial.
    EXPECT_EQ(archives[0].deviceSN, "S1");
    // The row in "/other/" and the "A.USR" row keep their old name.
    EXPECT_EQ(PatientsOf({archives[1], archives[2]}), (std::vector<std::string>{"Old", "Old"}));

    // No such file: nothing changes, and that is no error.
    EXPECT_FALSE(index.UpdatePatient(kTable, patient, QStringLiteral("gone.USR"), QStringLiteral("/data/night/")));
    // Whole rows compare equal, so nothing at all changed.
    EXPECT_EQ(index.GetArchives(kTable).value, archives);
}

TEST_F(ArchiveIndexFiles, UpdatePatientOnAMissingTableCreatesItEmpty)
{
    // With no row to match, UpdatePatient only creates the table, as the single row after the
    // append shows.
    ASSERT_FALSE(index.UpdatePatient(QStringLiteral("userInfo4"), Archive("X", "", QStringLiteral("a.USR")),
                                     QStringLiteral("a.USR"), QStringLiteral("/d/")));
    ASSERT_FALSE(index.AppendArchive(QStringLiteral("userInfo4"), Archive("Y", "", QStringLiteral("b.USR"))));
    EXPECT_EQ(index.GetArchives(QStringLiteral("userInfo4")).value.size(), 1u);
}

TEST_F(ArchiveIndexFiles, StaleRowsAreDeletedByItemAndDroppedTablesAreGone)
{
    // Rows a, b and c get items 1, 2 and 3.
    for (const char* name : {"a", "b", "c"})
        ASSERT_FALSE(index.AddArchive(Archive(name, "S", QString::fromLatin1(name) + QStringLiteral(".USR")), kTable));
    ASSERT_FALSE(index.DeleteArchive(kTable, 2));
    const auto archives = index.GetArchives(kTable).value;
    EXPECT_EQ(PatientsOf(archives), (std::vector<std::string>{"a", "c"}));
    // Items are not renumbered after a delete: c keeps 3.
    EXPECT_EQ(archives[1].item, 3);

    ASSERT_FALSE(index.DropTable(kTable));
    EXPECT_TRUE(index.GetArchives(kTable).value.empty());
    // A dropped table can be made again.
    EXPECT_FALSE(index.CreateArchiveTable(kTable));
    // Creating a table that already exists reports an error.
    EXPECT_TRUE(index.CreateArchiveTable(kTable).has_value());
}

TEST_F(ArchiveIndexFiles, SearchMatchesSubstringsOfNameAndSerial)
{
    ASSERT_FALSE(index.AddArchive(Archive("SMITH JOHN", "Q4L0012345", QStringLiteral("1.USR")), kTable));
    ASSERT_FALSE(index.AddArchive(Archive("Smithers", "Q6A0099", QStringLiteral("2.USR")), kTable));
    // The name is "MÜLLER" in UTF-8, so the case tests below can show which letters fold.
    ASSERT_FALSE(index.AddArchive(Archive("M\xc3\x9cLLER", "Q4L7", QStringLiteral("3.USR")), kTable));
    // The name holds the LIKE wildcards '%' and '_' as well as a quote.
    ASSERT_FALSE(index.AddArchive(Archive("100% o'hara_x", "Z", QStringLiteral("4.USR")), kTable));

    struct Case
    {
        const char* name;
        const char* serial;
        std::vector<std::string> found;
    };
    // A filter field matches as a substring, an empty field matches everything, and both fields
    // must match: "smith" with "q4l" leaves only one row.
    const std::vector<Case> cases = {
        {"", "", {"SMITH JOHN", "Smithers", "M\xc3\x9cLLER", "100% o'hara_x"}},
        {"smith", "", {"SMITH JOHN", "Smithers"}},
        {"smith", "q4l", {"SMITH JOHN"}},
        {"", "Q4L", {"SMITH JOHN", "M\xc3\x9cLLER"}},
        {"m\xc3\xbcller", "", {}},  // only ASCII letters match regardless of case
        {"M\xc3\x9cL", "", {"M\xc3\x9cLLER"}},
        {"o'hara", "", {"100% o'hara_x"}},
        {"0%", "", {"100% o'hara_x"}},  // '%' in the filter is a wildcard: "0" followed by anything
        {"h_r", "", {"Smithers", "100% o'hara_x"}},  // '_' stands for any one character
        {"' or '1'='1", "", {}},
    };
    for (const Case& c : cases) {
        _ArchiveInfo filter;
        filter.patientName = c.name;
        filter.deviceSN = c.serial;
        const auto result = index.SearchArchives(kTable, filter);
        ASSERT_TRUE(result.ok()) << c.name;
        EXPECT_EQ(PatientsOf(result.value), c.found) << c.name << " / " << c.serial;
    }
}

TEST_F(ArchiveIndexFiles, HostileTextsRoundTrip)
{
    _ArchiveInfo hostile;
    // Quotes and statement text in the name must be stored as plain data.
    hostile.patientName = "Robert'); drop table pathInfoCof; --";
    // The gender is a quote character.
    hostile.gender = '\'';
    hostile.address = "line one\nline two\t\"quoted\" \xe2\x80\x94 with a NUL:";
    // The address holds a NUL followed by more text, so a byte-exact read back also shows that
    // nothing after the NUL was cut off.
    hostile.address += '\0';
    hostile.address += "after";
    // The serial holds both LIKE wildcards, a backslash and both quote characters.
    hostile.deviceSN = "%_\\'\"";
    hostile.deviceType = QStringLiteral("VLK-520 \u2013 \U0001F634");
    hostile.fileName = QStringLiteral("o'neil \"night\" ; .USR");
    hostile.filePath = QStringLiteral("/media/j\u00fcrgen's card/");
    // The folder, which holds a quote, is registered so that GetPaths below has one row to count.
    ASSERT_FALSE(index.AddPath(_PathInfo{0, {}, hostile.filePath}).error);
    ASSERT_FALSE(index.AddArchive(hostile, kTable));
    // Updating with the same values must find the row by its quoted file name and folder.
    ASSERT_FALSE(index.UpdatePatient(kTable, hostile, hostile.fileName, hostile.filePath));

    const auto archives = index.GetArchives(kTable).value;
    ASSERT_EQ(archives.size(), 1u);
    hostile.item = 1;
    EXPECT_EQ(archives[0], hostile);
    _ArchiveInfo filter;
    // Text with a quote and parenthesis matches as an ordinary substring.
    filter.patientName = "'); drop";
    EXPECT_EQ(index.SearchArchives(kTable, filter).value.size(), 1u);
    // The folder table still holds its one row after all the statement-like texts above.
    EXPECT_EQ(index.GetPaths().value.size(), 1u);
}

TEST_F(ArchiveIndexFiles, AnInvalidTableNameIsRefusedAndReachesNoStatement)
{
    // A table name with a quote and a second statement after it.
    const QString injected = QStringLiteral("userInfo1\"; drop table pathInfoCof; --");
    // The folder table stores any text as a table name; only the archive-table operations check
    // it.
    ASSERT_EQ(index.AddPath(_PathInfo{0, injected, QStringLiteral("/d/")}).value, 1);
    const auto found = index.FindPath(QStringLiteral("/d/"));
    ASSERT_TRUE(found.value);
    const QString table = found.value->tableName;
    EXPECT_EQ(table, injected);

    // Each of these operations checks the name before building a statement and fails with the
    // index's own code.
    for (const IndexStatus& status : {index.CreateArchiveTable(table), index.AddArchive(Archive("a", "b", QStringLiteral("x")), table),
                                       index.UpdatePatient(table, _ArchiveInfo{}, QStringLiteral("x"), QStringLiteral("/d/"))}) {
        ASSERT_TRUE(status);
        EXPECT_EQ(status->text, QStringLiteral("CPPSQLITE_ERROR[1000]: Invalid table name"));
    }
    // SetPathTable refuses the name as well.
    EXPECT_TRUE(index.SetPathTable(_PathInfo{0, table, {}}, 1).error);
    // DropTable reports no error for the refused name, and GetArchives returns no rows.
    EXPECT_FALSE(index.DropTable(table));
    EXPECT_TRUE(index.GetArchives(table).value.empty());
    // The folder table is still there with its row.
    EXPECT_EQ(index.GetPaths().value.size(), 1u);
}

TEST_F(ArchiveIndexFiles, ATransactionKeepsOnlyWhatItCommitted)
{
    {
        // BeginStatus reports the outcome of the begin, and Commit keeps the added row.
        IndexTransaction transaction(index);
        ASSERT_FALSE(transaction.BeginStatus());
        ASSERT_FALSE(index.AddArchive(Archive("kept", "S", QStringLiteral("k.USR")), kTable));
        ASSERT_FALSE(transaction.Commit());
    }
    {
        // Leaving this scope without Commit discards both the add and the delete, so the "kept"
        // row, item 1, comes back.
        IndexTransaction transaction(index);
        ASSERT_FALSE(index.AddArchive(Archive("dropped", "S", QStringLiteral("d.USR")), kTable));
        ASSERT_FALSE(index.DeleteArchive(kTable, 1));
    }
    EXPECT_EQ(PatientsOf(index.GetArchives(kTable).value), (std::vector<std::string>{"kept"}));
}

}  // namespace
