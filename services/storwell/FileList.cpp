// The recently opened data files (`rootviewinfo`) with the time each was last opened.
#include "SettingsDatabase.h"

#include "Cells.h"
#include "FileStamp.h"
#include "Schema.h"
#include "SqliteDatabase.h"
#include "TableFacts.h"
#include "WriteTransaction.h"

#include <sqlite3.h>

#include <memory>

using storwell::WriteTransaction;

// The caller takes ownership of *list and frees it with FreeFileList. Rows whose FileDate is not a
// valid stored time are skipped, so a table that does have rows can still give an empty list.
bool SettingsDatabase::GetFileList(std::vector<RootViewItem>** list)
{
    if (!list)
        return false;
    SQLite::Database db;
    if (!Open(db))
        return false;
    // An empty list leaves the caller's pointer as it was.
    std::optional<SQLite::Table> files =
        storwell::QueryIfPresent(db, "rootviewinfo", QStringLiteral("SELECT * FROM rootviewinfo;"));
    if (!files)
        return false;
    if (files->RowCount() == 0)
        return true;
    auto items = std::make_unique<std::vector<RootViewItem>>();
    for (int row = 0; row < files->RowCount(); ++row, files->NextRow()) {
        // The stored time is rewritten in the listed form.
        const std::optional<QString> stamp = storwell::ListedStamp(storwell::Text(*files, "FileDate"));
        if (stamp)
            items->push_back({storwell::Text(*files, "FileName"), *stamp, storwell::IntNumber(*files, "id")});
    }
    *list = items.release();
    return true;
}

// The name is trimmed, and the trimmed name is written back to the caller. An empty name returns
// true without opening the file. A new row is always inserted, even when the name is already
// listed; UpdateFile instead refreshes the rows that already exist.
bool SettingsDatabase::AddFile(QString* fileName)
{
    if (!fileName)
        return false;
    *fileName = fileName->trimmed();
    if (fileName->isEmpty())
        return true;
    SQLite::Database db;
    if (!Open(db))
        return false;
    // The transaction is given the table's schema statement, as InsertFirstRow does with its
    // create statement. An early return skips Commit.
    WriteTransaction transaction(db, storwell::schema::kRootViewInfo);
    if (!transaction.IsOpen())
        return false;
    if (db.Exec(QStringLiteral("INSERT INTO rootviewinfo(FileName, FileDate) VALUES(?, ?);"),
                {*fileName, storwell::CurrentStamp()}) != SQLITE_OK)
        return false;
    return transaction.Commit();
}

bool SettingsDatabase::FindFile(QString fileName)
{
    SQLite::Database db;
    if (!Open(db))
        return false;
    const std::optional<SQLite::Table> matches =
        storwell::QueryIfPresent(db, "rootviewinfo",
                                 QStringLiteral("SELECT count(*) AS matches FROM rootviewinfo WHERE FileName = ?;"),
                                 {fileName});
    // The name must match exactly; it is not trimmed here. A query that gives no table reads as
    // not found.
    return matches && storwell::Number(*matches, "matches") > 0;
}

bool SettingsDatabase::DeleteFiles(QStringList* fileNames)
{
    if (!fileNames)
        return false;
    SQLite::Database db;
    if (!Open(db))
        return false;
    // All names go, or none.
    WriteTransaction transaction(db);
    // The existence check runs after the transaction has begun, so the check and the deletes share
    // it. An unknown answer gives false. A missing table commits nothing and returns true.
    const std::optional<bool> listExists = storwell::TableExists(db, "rootviewinfo");
    if (!transaction.IsOpen() || !listExists)
        return false;
    if (*listExists)
        for (const QString& name : *fileNames)
            if (db.Exec(QStringLiteral("DELETE FROM rootviewinfo WHERE FileName = ?;"), {name}) != SQLITE_OK)
                return false;
    return transaction.Commit();
}

bool SettingsDatabase::DeleteFile(QString fileName)
{
    QStringList names{fileName};
    return DeleteFiles(&names);
}

int SettingsDatabase::GetFileCount()
{
    SQLite::Database db;
    // A file that cannot be opened and a count that cannot be read both give 0, the same as an
    // empty list.
    return Open(db) ? storwell::RowCount(db, "rootviewinfo").value_or(0) : 0;
}

void SettingsDatabase::FreeFileList(std::vector<RootViewItem>* list)
{
    delete list;
}

// Unlike AddFile, the name is used untrimmed. The count and the write share one transaction.
bool SettingsDatabase::UpdateFile(QString* fileName)
{
    if (!fileName)
        return false;
    SQLite::Database db;
    if (!Open(db))
        return false;
    WriteTransaction transaction(db, storwell::schema::kRootViewInfo);
    if (!transaction.IsOpen())
        return false;
    const SQLite::Table matches =
        db.Query(QStringLiteral("SELECT count(*) AS matches FROM rootviewinfo WHERE FileName = ?;"), {*fileName});
    // Query reports failure only through LastError.
    if (db.LastError() != SQLITE_OK)
        return false;
    const QString statement = storwell::Number(matches, "matches") > 0
                                  ? QStringLiteral("UPDATE rootviewinfo SET FileDate = ? WHERE FileName = ?;")
                                  : QStringLiteral("INSERT INTO rootviewinfo(FileDate, FileName) VALUES(?, ?);");
    // Both statements bind the stamp first and the name second. That is why the INSERT lists
    // FileDate before FileName.
    if (db.Exec(statement, {storwell::CurrentStamp(), *fileName}) != SQLITE_OK)
        return false;
    return transaction.Commit();
}
