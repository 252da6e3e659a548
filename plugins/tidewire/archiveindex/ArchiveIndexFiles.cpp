// The archive index: the per-folder tables of user files.
#include "plugins/tidewire/archiveindex/ArchiveIndex.h"

#include "plugins/tidewire/archiveindex/IndexTables.h"

using archiveindex::BoundValue;
using archiveindex::IndexStatement;

namespace {

// `item integer primary key` is SQLite's row id, so an insert that leaves it out gets the next id.
// The declared lengths are not enforced by SQLite.
constexpr const char* kArchiveColumns = "(item integer primary key, fileName nchar(50) not null, "
                                        "deviceSN nchar(20) not null, deviceType nchar(20) not null, "
                                        "patientName nchar(50), gender nchar(1) not null, address nchar(1024), "
                                        "filePath nchar(1024) not null)";
// The column order here is the one ArchiveFromRow reads by index, 0 to 7.
constexpr const char* kSelectArchiveColumns =
    "select item, fileName, deviceSN, deviceType, patientName, gender, address, filePath from ";

// The gender column is `not null`, so "no gender" is stored as an empty text, not as NULL.
BoundValue GenderValue(char gender)
{
    return gender == 0 ? std::string() : std::string(1, gender);
}

IndexError InvalidTableName()
{
    return MakeIndexError(kIndexOwnErrorCode, QString::fromLatin1(kInvalidTableName));
}

// The serial number, patient name and address come back as the stored bytes, while the other texts
// are decoded as UTF-8. An empty gender becomes 0 again, the reverse of GenderValue.
_ArchiveInfo ArchiveFromRow(const IndexStatement& row)
{
    _ArchiveInfo archive;
    archive.item = static_cast<int>(row.IntegerAt(0));
    archive.fileName = row.TextAt(1);
    archive.deviceSN = row.BytesAt(2);
    archive.deviceType = row.TextAt(3);
    archive.patientName = row.BytesAt(4);
    const std::string gender = row.BytesAt(5);
    archive.gender = gender.empty() ? 0 : gender.front();
    archive.address = row.BytesAt(6);
    archive.filePath = row.TextAt(7);
    return archive;
}

// The filter text between two wildcards, as SQLite's LIKE wants it.
BoundValue ContainsPattern(const std::string& text)
{
    // "Li" becomes "%Li%"; any '%' or '_' already in the text stay wildcards.
    return '%' + text + '%';
}

}  // namespace

// The name check gives "missing, no error", so DropTable, AppendArchive, DeleteArchive and the
// reads do nothing on a bad name, while AddArchive and UpdatePatient reach CreateArchiveTable and
// get its "Invalid table name".
IndexResult<bool> CArchiveIndex::ExistingArchiveTable(const QString& table)
{
    // A table the index could not have made does not exist; its name never reaches a statement.
    if (!archiveindex::IsArchiveTableName(table))
        return {false, std::nullopt};
    return m_connection.TableExists(table);
}

IndexStatus CArchiveIndex::CreateArchiveTable(const QString& table)
{
    if (!archiveindex::IsArchiveTableName(table))
        return InvalidTableName();
    // There is no `if not exists`, so creating a table that is already there fails; the callers
    // check existence first.
    const QByteArray sql = "create table " + archiveindex::QuotedTableName(table) + kArchiveColumns;
    return m_connection.Run(sql.constData());
}

IndexStatus CArchiveIndex::DropTable(const QString& table)
{
    const auto exists = ExistingArchiveTable(table);
    // A missing table leaves exists.error empty, so the drop succeeds without doing anything.
    if (!exists.value || exists.error)
        return exists.error;
    const QByteArray sql = "drop table " + archiveindex::QuotedTableName(table);
    return m_connection.Run(sql.constData());
}

IndexStatus CArchiveIndex::InsertArchive(const QString& table, const _ArchiveInfo& archive)
{
    // `item` is left out so that SQLite assigns it.
    const QByteArray sql = "insert into " + archiveindex::QuotedTableName(table)
                           + "(fileName, deviceSN, deviceType, patientName, gender, address, filePath)"
                             " values(?, ?, ?, ?, ?, ?, ?)";
    return m_connection.Run(sql.constData(),
                            {BoundValue(archive.fileName), BoundValue(archive.deviceSN), BoundValue(archive.deviceType),
                             BoundValue(archive.patientName), GenderValue(archive.gender),
                             BoundValue(archive.address), BoundValue(archive.filePath)});
}

IndexStatus CArchiveIndex::AddArchive(const _ArchiveInfo& archive, const QString& table)
{
    const auto exists = ExistingArchiveTable(table);
    if (exists.error)
        return exists.error;
    // Creating and inserting are two statements; only a surrounding transaction makes them one
    // step.
    if (!exists.value)
        if (auto error = CreateArchiveTable(table))
            return error;
    return InsertArchive(table, archive);
}

IndexStatus CArchiveIndex::AppendArchive(const QString& table, const _ArchiveInfo& archive)
{
    const auto exists = ExistingArchiveTable(table);
    // Unlike AddArchive, a missing table is a success here with nothing written.
    if (!exists.value || exists.error)
        return exists.error;
    return InsertArchive(table, archive);
}

IndexStatus CArchiveIndex::DeleteArchive(const QString& table, int item)
{
    const auto exists = ExistingArchiveTable(table);
    if (!exists.value || exists.error)
        return exists.error;
    // An item that matches no row deletes nothing and is not an error.
    const QByteArray sql = "delete from " + archiveindex::QuotedTableName(table) + " where item = ?";
    return m_connection.Run(sql.constData(), {BoundValue(int64_t{item})});
}

IndexStatus CArchiveIndex::UpdatePatient(const QString& table, const _ArchiveInfo& patient, const QString& fileName,
                                         const QString& folderPath)
{
    const auto exists = ExistingArchiveTable(table);
    if (exists.error)
        return exists.error;
    if (!exists.value)
        if (auto error = CreateArchiveTable(table))
            return error;
    // A row is matched by both its file name and its folder, which come as separate arguments and
    // not from `patient`. A match of no rows still succeeds.
    const QByteArray sql = "update " + archiveindex::QuotedTableName(table)
                           + " set patientName = ?, gender = ?, address = ? where fileName = ? and filePath = ?";
    return m_connection.Run(sql.constData(),
                            {BoundValue(patient.patientName), GenderValue(patient.gender),
                             BoundValue(patient.address), BoundValue(fileName), BoundValue(folderPath)});
}

// The existence check runs before anything is prepared, so a missing or badly named table gives an
// empty list and no error. A failure while stepping drops the rows already read and returns only
// the error. A failed prepare shows up as rows.error() after the first Next.
IndexResult<std::vector<_ArchiveInfo>> CArchiveIndex::ReadArchives(const QString& table, const QByteArray& sql,
                                                                   const std::vector<BoundValue>& values)
{
    const auto exists = ExistingArchiveTable(table);
    if (!exists.value || exists.error)
        return {{}, exists.error};
    IndexStatement rows = m_connection.Prepare(sql.constData(), values);
    std::vector<_ArchiveInfo> archives;
    while (rows.Next())
        archives.push_back(ArchiveFromRow(rows));
    if (rows.error())
        return {{}, rows.error()};
    return {std::move(archives), std::nullopt};
}

IndexResult<std::vector<_ArchiveInfo>> CArchiveIndex::GetArchives(const QString& table)
{
    // The text is built even for a bad name, but ReadArchives rejects it before it reaches SQLite.
    return ReadArchives(table, kSelectArchiveColumns + archiveindex::QuotedTableName(table) + " order by item", {});
}

IndexResult<std::vector<_ArchiveInfo>> CArchiveIndex::SearchArchives(const QString& table, const _ArchiveInfo& filter)
{
    // `where 1` lets each filter add " and ..." whatever the others do. With both filters the text
    // is "... where 1 and patientName like ? and deviceSN like ? order by item", and the values
    // are pushed in that same order.
    QByteArray sql = kSelectArchiveColumns + archiveindex::QuotedTableName(table) + " where 1";
    std::vector<BoundValue> values;
    if (!filter.patientName.empty()) {
        sql += " and patientName like ?";
        values.push_back(ContainsPattern(filter.patientName));
    }
    if (!filter.deviceSN.empty()) {
        sql += " and deviceSN like ?";
        values.push_back(ContainsPattern(filter.deviceSN));
    }
    return ReadArchives(table, sql + " order by item", values);
}
