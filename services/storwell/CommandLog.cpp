// The command log (`LogTable`).
#include "SettingsDatabase.h"

#include "Cells.h"
#include "Schema.h"
#include "SqliteDatabase.h"
#include "TableFacts.h"

#include <sqlite3.h>

#include <memory>

namespace {

// The records that start within the filter's times, of its type when it names one.
bool ReadLog(SQLite::Database& db, const LogRecord& filter, std::vector<LogRecord>& records)
{
    // Both time bounds are inclusive.
    QString statement = QStringLiteral("SELECT * FROM LogTable WHERE StartTime >= ? AND StartTime <= ?");
    SQLite::Values values{filter.StartTime, filter.EndTime};
    // An empty LogType in the filter matches records of every type.
    if (!filter.LogType.isEmpty()) {
        statement += QStringLiteral(" AND LogType = ?");
        values.push_back(filter.LogType);
    }
    std::optional<SQLite::Table> rows = storwell::QueryIfPresent(db, "LogTable", statement + u';', values);
    if (!rows)
        return false;
    // The row counter bounds the loop, while NextRow moves the current row that Text and Number
    // read. The last field of each record is set to 0.
    for (int row = 0; row < rows->RowCount(); ++row, rows->NextRow())
        records.push_back({storwell::IntNumber(*rows, "id"), storwell::Text(*rows, "LogType"),
                           storwell::Text(*rows, "LogContent"), storwell::Number(*rows, "StartTime"),
                           storwell::Number(*rows, "EndTime"), 0});
    return true;
}

}  // namespace

// record->result receives the SQLite code: SQLITE_CANTOPEN when the file cannot be opened,
// otherwise the insert's result. A null record gives false and sets nothing.
bool SettingsDatabase::AddLog(LogRecord* record)
{
    if (!record)
        return false;
    SQLite::Database db;
    if (!Open(db)) {
        record->result = SQLITE_CANTOPEN;
        return false;
    }
    // The table's schema statement is run before every insert, so that the first record finds the
    // table in place.
    db.Exec(QString::fromLatin1(storwell::schema::kLogTable));  // a failure shows in the insert's result
    record->result = db.Exec(QStringLiteral("INSERT INTO LogTable(LogType, LogContent, StartTime, EndTime) "
                                            "VALUES(?, ?, ?, ?);"),
                             {record->LogType, record->LogContent, record->StartTime, record->EndTime});
    return record->result == SQLITE_OK;
}

// A delete whose id matches no row still reports SQLITE_OK. This method does not create the table,
// so a missing table shows up as an error code in the result.
bool SettingsDatabase::DeleteLog(LogRecord* record)
{
    if (!record)
        return false;
    SQLite::Database db;
    if (!Open(db)) {
        record->result = SQLITE_CANTOPEN;
        return false;
    }
    record->result = db.Exec(QStringLiteral("DELETE FROM LogTable WHERE id = ?;"), {int64_t{record->id}});
    return record->result == SQLITE_OK;
}

// The caller takes ownership of *list and releases it with FreeLogList, even when the result is
// false.
bool SettingsDatabase::QueryLog(std::vector<LogRecord>** list, LogRecord filter)
{
    if (!list)
        return false;
    // The caller gets a list whatever happens: an empty one when the file cannot be read.
    auto records = std::make_unique<std::vector<LogRecord>>();
    SQLite::Database db;
    // If Open fails, ReadLog never runs, and the list stays empty.
    const bool read = Open(db) && ReadLog(db, filter, *records);
    *list = records.release();
    return read;
}

void SettingsDatabase::FreeLogList(std::vector<LogRecord>* list)
{
    delete list;
}
