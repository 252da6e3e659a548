// The program settings row (`velksystem`).
#include "SettingsDatabase.h"

#include "Cells.h"
#include "Schema.h"
#include "SqliteDatabase.h"
#include "TableFacts.h"
#include "WriteTransaction.h"

#include <sqlite3.h>

#include <QDir>

namespace {

// Element order must match the column order of both statements in SetSystemSettings, because
// values are bound by position; numeric fields are widened to int64_t.
SQLite::Values RowValues(const SystemSettings& settings)
{
    return {settings.language,          int64_t{settings.isShowScroll},     int64_t{settings.isShowInvalid},
            int64_t{settings.isOpenedFile}, settings.dirpath,                int64_t{settings.isHideFileDialog},
            settings.tempFile,          int64_t{settings.ishPa}};
}

}  // namespace

// Returns false when the file cannot be opened or read. It returns true, with defaults filled in,
// when the table is missing or empty, because a missing table still yields a Table.
bool SettingsDatabase::GetSystemSettings(SystemSettings* settings)
{
    if (!settings)
        return false;
    SQLite::Database db;
    const bool opened = Open(db);
    const std::optional<SQLite::Table> row =
        opened ? storwell::QueryIfPresent(db, "velksystem", QStringLiteral("SELECT * FROM velksystem;"))
               : std::nullopt;
    if (!row || row->RowCount() == 0) {
        // No stored settings: the defaults. The language and the temporary file keep the caller's values.
        const QString folder = DataFolder();
        settings->isShowScroll = 1;
        settings->isShowInvalid = 0;
        settings->isOpenedFile = 0;
        // A data folder "/data" gives "/data/Files/"; with no data folder, dirpath is empty.
        settings->dirpath = folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("Files")) + u'/';
        settings->isHideFileDialog = 0;
        settings->ishPa = 0;
        return row.has_value();
    }
    // Reads the first row only.
    settings->language = storwell::Text(*row, "language");
    settings->isShowScroll = storwell::IntNumber(*row, "isShowScroll");
    settings->isShowInvalid = storwell::IntNumber(*row, "isShowInvalid");
    settings->isOpenedFile = storwell::IntNumber(*row, "isOpenedFile");
    settings->dirpath = storwell::Text(*row, "dirpath");
    settings->isHideFileDialog = storwell::IntNumber(*row, "isHideFileDialog");
    settings->tempFile = storwell::Text(*row, "tempFile");
    settings->ishPa = storwell::IntNumber(*row, "ishPa");
    return true;
}

// The table is created inside the transaction; the first write inserts a row, and later writes
// update every row.
bool SettingsDatabase::SetSystemSettings(SystemSettings settings)
{
    SQLite::Database db;
    if (!Open(db))
        return false;
    storwell::WriteTransaction transaction(db, storwell::schema::kVelkSystem);
    if (!transaction.IsOpen())
        return false;
    const std::optional<int> rows = storwell::RowCount(db, "velksystem");
    if (!rows)
        return false;
    const QString statement =
        *rows > 0 ? QStringLiteral("UPDATE velksystem SET language = ?, isShowScroll = ?, isShowInvalid = ?, "
                                   "isOpenedFile = ?, dirpath = ?, isHideFileDialog = ?, tempFile = ?, ishPa = ?;")
                  : QStringLiteral("INSERT INTO velksystem(language, isShowScroll, isShowInvalid, isOpenedFile, "
                                   "dirpath, isHideFileDialog, tempFile, ishPa) VALUES(?, ?, ?, ?, ?, ?, ?, ?);");
    if (db.Exec(statement, RowValues(settings)) != SQLITE_OK)
        return false;
    return transaction.Commit();
}
