// The port settings row (`config`), the list of baud rates (`baudtable`) and the automatic port
// detection flag (`cominfo`).
#include "SettingsDatabase.h"

#include "Cells.h"
#include "Schema.h"
#include "SqliteDatabase.h"
#include "TableFacts.h"
#include "WriteTransaction.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <utility>

using storwell::WriteTransaction;

namespace {

using Change = std::pair<QString, SQLite::Value>;

// Text given to every text column left unset when a setter creates the first config row;
// SetDirPath and SetViewFlag pass an empty text instead, so the defaults in that row depend on
// which setter runs first.
const QString kNullText = QStringLiteral("null");
// GetAutoDetect returns this when the file or the cominfo table cannot be read, and stores it as
// the first cominfo row.
constexpr int kAutoDetectDefault = 1;

// Sets the given columns of the one row; a missing table is created with its row first, the other
// columns getting 0 or textDefault. Creating and filling happen in one transaction, so two first
// writers cannot leave two rows.
bool WriteConfig(SQLite::Database& db, const std::vector<Change>& changes, const QString& textDefault)
{
    // The create statement runs inside this transaction, so the table exists for the count below.
    // Because the write lock is taken first, the count and the insert cannot be split by another
    // writer.
    WriteTransaction transaction(db, storwell::schema::kConfig);
    if (!transaction.IsOpen())
        return false;
    // The table was just created, so 0 here means an empty table, not a missing one.
    const std::optional<int> rows = storwell::RowCount(db, "config");
    if (!rows)
        return false;

    // The UPDATE has no WHERE clause, so it sets every row; with the single row this code keeps,
    // that is the row.
    if (*rows > 0) {
        QStringList assignments;
        SQLite::Values values;
        for (const auto& [column, value] : changes) {
            // Only values are bound; column names come from the fixed setters below. For example,
            // SetMailInfo yields "email = ?, sender = ?" with values {email, sender}.
            assignments << column + QStringLiteral(" = ?");
            values.push_back(value);
        }
        if (db.Exec(QStringLiteral("UPDATE config SET %1;").arg(assignments.join(u", ")), values) != SQLITE_OK)
            return false;
    } else {
        // This order must match the column list of the INSERT below, because values are bound by
        // position.
        const QStringList columns{u"comIndex"_qs, u"baud"_qs,  u"ctimeout"_qs, u"dirpath"_qs,
                                  u"viewflag"_qs, u"email"_qs, u"sender"_qs};
        // Every column is NOT NULL in the schema, so each gets a value: 0 for numbers, textDefault
        // for texts (comIndex included).
        std::map<QString, SQLite::Value> row{
            {u"comIndex"_qs, textDefault}, {u"baud"_qs, int64_t{0}},  {u"ctimeout"_qs, int64_t{0}},
            {u"dirpath"_qs, textDefault},  {u"viewflag"_qs, int64_t{0}}, {u"email"_qs, textDefault},
            {u"sender"_qs, textDefault}};
        // Changes overwrite the defaults; only names listed in `columns` are read back and bound.
        for (const auto& [column, value] : changes)
            row[column] = value;
        SQLite::Values values;
        for (const QString& column : columns)
            values.push_back(row[column]);
        if (db.Exec(QStringLiteral("INSERT INTO config(comIndex, baud, ctimeout, dirpath, viewflag, email, sender) "
                                   "VALUES(?, ?, ?, ?, ?, ?, ?);"),
                    values) != SQLITE_OK)
            return false;
    }
    // Every earlier return leaves the transaction open, so the destructor rolls back any partly
    // made change.
    return transaction.Commit();
}

// Returns true when some row holds the rate, false when none does or the table is missing, and
// nothing when the catalogue or the query fails.
std::optional<bool> BaudListed(SQLite::Database& db, int baud)
{
    std::optional<SQLite::Table> rates =
        storwell::QueryIfPresent(db, "baudtable", QStringLiteral("SELECT baud FROM baudtable;"));
    if (!rates)
        return std::nullopt;
    // The counter bounds the loop; NextRow moves the current row, which starts at 0 in a non-empty
    // Table.
    for (int row = 0; row < rates->RowCount(); ++row, rates->NextRow())
        if (storwell::Number(*rates, "baud") == baud)
            return true;
    return false;
}

// The listed rates as texts, in the order of the rows.
bool ReadBaudList(SQLite::Database& db, std::vector<QString>& list)
{
    // Appends without clearing `list`. A missing table counts as success and adds nothing; a
    // failed read returns false.
    std::optional<SQLite::Table> rates =
        storwell::QueryIfPresent(db, "baudtable", QStringLiteral("SELECT baud FROM baudtable;"));
    if (!rates)
        return false;
    for (int row = 0; row < rates->RowCount(); ++row, rates->NextRow())
        list.push_back(storwell::Text(*rates, "baud"));
    return true;
}

}  // namespace

// baud and ctimeout are zeroed before any check, so a failed or empty read leaves them 0. The text
// fields keep the caller's values unless a row is found.
bool SettingsDatabase::ReadConfig(PortSettings* settings)
{
    if (!settings)
        return false;
    settings->baud = 0;
    settings->ctimeout = 0;
    SQLite::Database db;
    if (!Open(db))
        return false;
    const std::optional<SQLite::Table> config =
        storwell::QueryIfPresent(db, "config", QStringLiteral("SELECT * FROM config;"));
    if (!config)
        return false;
    // No row yet is still success, with the zeroed numbers.
    if (config->RowCount() == 0)
        return true;
    // Reads the first row only.
    settings->baud = storwell::IntNumber(*config, "baud");
    settings->comIndex = storwell::Text(*config, "comIndex");
    settings->ctimeout = storwell::IntNumber(*config, "ctimeout");
    settings->dirpath = storwell::Text(*config, "dirpath");
    settings->email = storwell::Text(*config, "email");
    settings->sender = storwell::Text(*config, "sender");
    return true;
}

// Each setter opens its own connection, which closes when `db` leaves scope; && skips the write
// when Open fails.
bool SettingsDatabase::SetBaud(int baud)
{
    SQLite::Database db;
    return Open(db) && WriteConfig(db, {{u"baud"_qs, int64_t{baud}}}, kNullText);
}

bool SettingsDatabase::SetComIndex(QString portName)
{
    SQLite::Database db;
    return Open(db) && WriteConfig(db, {{u"comIndex"_qs, portName}}, kNullText);
}

bool SettingsDatabase::SetTimeout(int seconds)
{
    SQLite::Database db;
    return Open(db) && WriteConfig(db, {{u"ctimeout"_qs, int64_t{seconds}}}, kNullText);
}

bool SettingsDatabase::SetDirPath(QString folder)
{
    SQLite::Database db;
    // QString() is bound as an empty text, not SQL NULL (see Bind), so the NOT NULL text columns
    // accept it.
    return Open(db) && WriteConfig(db, {{u"dirpath"_qs, folder}}, QString());
}

bool SettingsDatabase::SetMailInfo(QString email, QString sender)
{
    SQLite::Database db;
    return Open(db) && WriteConfig(db, {{u"email"_qs, email}, {u"sender"_qs, sender}}, kNullText);
}

bool SettingsDatabase::SetViewFlag(bool flag)
{
    SQLite::Database db;
    // The flag is stored as 1 or 0.
    return Open(db) && WriteConfig(db, {{u"viewflag"_qs, int64_t{flag ? 1 : 0}}}, QString());
}

// The table is created, and the rate looked up, under the write lock, so two adders cannot both
// insert the same rate. An already listed rate returns true without inserting.
bool SettingsDatabase::AddBaud(int baud)
{
    SQLite::Database db;
    if (!Open(db))
        return false;
    WriteTransaction transaction(db, storwell::schema::kBaudTable);
    if (!transaction.IsOpen())
        return false;
    const std::optional<bool> listed = BaudListed(db, baud);
    if (!listed)
        return false;
    if (!*listed && db.Exec(QStringLiteral("INSERT INTO baudtable(baud) VALUES(?);"), {int64_t{baud}}) != SQLITE_OK)
        return false;
    return transaction.Commit();
}

// Returns false both on failure and when the rate is absent; a caller cannot tell these apart.
bool SettingsDatabase::HasBaud(int baud)
{
    SQLite::Database db;
    return Open(db) && BaudListed(db, baud).value_or(false);
}

// Uses the plain transaction, so no table is created: with no baudtable the call returns true and
// the destructor rolls back the empty transaction.
bool SettingsDatabase::DeleteBaud(int baud)
{
    SQLite::Database db;
    if (!Open(db))
        return false;
    WriteTransaction transaction(db);
    const std::optional<bool> listExists = storwell::TableExists(db, "baudtable");
    if (!transaction.IsOpen() || !listExists)
        return false;
    if (!*listExists)
        return true;  // nothing listed, nothing to delete
    // Deletes every row holding that rate.
    if (db.Exec(QStringLiteral("DELETE FROM baudtable WHERE baud = ?;"), {int64_t{baud}}) != SQLITE_OK)
        return false;
    // The rate chosen in the port settings goes with it.
    const std::optional<SQLite::Table> config =
        storwell::QueryIfPresent(db, "config", QStringLiteral("SELECT baud FROM config;"));
    if (!config)
        return false;
    // A missing config table gives an empty Table, so no reset is attempted.
    if (config->RowCount() > 0 && storwell::Number(*config, "baud") == baud &&
        db.Exec(QStringLiteral("UPDATE config SET baud = 0;")) != SQLITE_OK)
        return false;
    return transaction.Commit();
}

// *list is always set to a new vector that the caller owns and must pass to FreeBaudList, even
// when false is returned.
bool SettingsDatabase::GetBaudList(std::vector<QString>** list)
{
    if (!list)
        return false;
    // The caller gets a list whatever happens: an empty one when the file cannot be read.
    auto rates = std::make_unique<std::vector<QString>>();
    SQLite::Database db;
    const bool read = Open(db) && ReadBaudList(db, *rates);
    *list = rates.release();
    return read;
}

// Deleting a null pointer does nothing.
void SettingsDatabase::FreeBaudList(std::vector<QString>* list)
{
    delete list;
}

// The first read takes no lock. If no row is found, the table is read again under the write lock,
// because another connection may have stored a row in between.
int SettingsDatabase::GetAutoDetect()
{
    SQLite::Database db;
    if (!Open(db))
        return kAutoDetectDefault;
    const std::optional<SQLite::Table> stored =
        storwell::QueryIfPresent(db, "cominfo", QStringLiteral("SELECT * FROM cominfo;"));
    // A failed read (no value) also falls through to the locked path.
    if (stored && stored->RowCount() > 0)
        return storwell::IntNumber(*stored, "isauto");

    // No row yet: the first reader stores the default.
    WriteTransaction transaction(db, storwell::schema::kComInfo);
    if (!transaction.IsOpen())
        return kAutoDetectDefault;
    // The transaction created the table, so it is queried directly; LastError separates a failure
    // from an empty result.
    const SQLite::Table current = db.Query(QStringLiteral("SELECT * FROM cominfo;"));
    if (db.LastError() != SQLITE_OK)
        return kAutoDetectDefault;
    if (current.RowCount() > 0)
        return storwell::IntNumber(current, "isauto");
    // The default is returned whether or not the insert and commit succeed.
    if (db.Exec(QStringLiteral("INSERT INTO cominfo(isauto) VALUES(?);"), {int64_t{kAutoDetectDefault}}) ==
        SQLITE_OK)
        transaction.Commit();
    return kAutoDetectDefault;
}

// Updates every row when one exists, otherwise inserts the first.
bool SettingsDatabase::SetAutoDetect(int value)
{
    SQLite::Database db;
    if (!Open(db))
        return false;
    WriteTransaction transaction(db, storwell::schema::kComInfo);
    if (!transaction.IsOpen())
        return false;
    const std::optional<int> rows = storwell::RowCount(db, "cominfo");
    if (!rows)
        return false;
    const QString statement = *rows > 0 ? QStringLiteral("UPDATE cominfo SET isauto = ?;")
                                        : QStringLiteral("INSERT INTO cominfo(isauto) VALUES(?);");
    if (db.Exec(statement, {int64_t{value}}) != SQLITE_OK)
        return false;
    return transaction.Commit();
}

// Returns 0 both when the file cannot be opened and when the table is missing.
int SettingsDatabase::GetComInfoCount()
{
    SQLite::Database db;
    return Open(db) ? storwell::RowCount(db, "cominfo").value_or(0) : 0;
}
