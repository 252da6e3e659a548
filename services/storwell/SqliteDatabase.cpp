/*
 * Wraps the SQLite C API. Prepare compiles a statement and Bind attaches each value to its
 * numbered parameter; Query then copies every row into a Table of texts, while Exec steps through
 * and discards rows. Both reset m_lastError at their start and record a failing code through Fail,
 * so callers check LastError to tell a failure from an empty Table. The unique_ptr deleter
 * finalizes each statement on every return path, and Close releases the connection on reopen or
 * destruction.
 */
#include "SqliteDatabase.h"

#include <sqlite3.h>

#include <QByteArray>

#include <memory>

namespace SQLite {

namespace {

struct StatementDeleter
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// SQLite numbers parameters from 1; the first failing bind stops the loop and its code is
// returned.
int Bind(sqlite3_stmt* statement, const Values& values)
{
    for (size_t i = 0; i < values.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        int code = SQLITE_OK;
        if (const auto* text = std::get_if<QString>(&values[i])) {
            const QByteArray utf8 = text->toUtf8();
            // A null QString has no data, so "" with size 0 is passed, binding an empty text
            // instead of NULL. SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed
            // because `utf8` is destroyed at the end of this block.
            code = sqlite3_bind_text(statement, index, utf8.isNull() ? "" : utf8.constData(),
                                     static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        } else {
            code = sqlite3_bind_int64(statement, index, std::get<int64_t>(values[i]));
        }
        if (code != SQLITE_OK)
            return code;
    }
    return SQLITE_OK;
}

// Prepares one statement and binds its values. An empty statement gives SQLITE_OK and no statement.
int Prepare(sqlite3* connection, const QString& text, const Values& values, Statement& prepared)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt* raw = nullptr;
    // Only the first statement of the text is compiled, since the tail pointer is not requested.
    const int code = sqlite3_prepare_v2(connection, utf8.constData(), static_cast<int>(utf8.size()), &raw, nullptr);
    prepared.reset(raw);
    // SQLite returns SQLITE_OK and a null statement for text with no statement in it.
    if (code != SQLITE_OK || !prepared)
        return code;
    return Bind(prepared.get(), values);
}

QString ColumnText(sqlite3_stmt* statement, int column)
{
    // SQL NULL gives a null pointer here and becomes the null text. The byte count is read after
    // the text, so it matches the UTF-8 form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text)
        return QString();
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

}  // namespace

Database::~Database()
{
    Close();
}

void Database::Close()
{
    if (m_connection) {
        sqlite3_close(m_connection);
        m_connection = nullptr;
    }
}

int Database::Fail(int code)
{
    m_lastError = code;
    return code;
}

int Database::Open(const QString& path)
{
    // Closing first keeps a reopen from leaking the previous handle.
    Close();
    m_lastError = 0;
    const QByteArray utf8 = path.toUtf8();
    // The handle is kept even when opening fails, so that it is closed with the object.
    const int code = sqlite3_open(utf8.constData(), &m_connection);
    if (code != SQLITE_OK)
        return Fail(code);
    // A statement blocked by another connection's lock retries for up to kBusyTimeoutMs before
    // failing with SQLITE_BUSY.
    sqlite3_busy_timeout(m_connection, kBusyTimeoutMs);
    return SQLITE_OK;
}

Table Database::Query(const QString& statement, const Values& values)
{
    m_lastError = 0;
    if (!m_connection) {
        Fail(SQLITE_ERROR);
        return {};
    }
    Statement prepared;
    int code = Prepare(m_connection, statement, values, prepared);
    if (code != SQLITE_OK) {
        Fail(code);
        return {};
    }
    // An empty statement gives an empty Table with LastError 0.
    if (!prepared)  // an empty statement
        return {};

    const int columns = sqlite3_column_count(prepared.get());
    QStringList header;
    for (int column = 0; column < columns; ++column)
        header << QString::fromUtf8(sqlite3_column_name(prepared.get(), column));

    std::vector<QStringList> rows;
    while ((code = sqlite3_step(prepared.get())) == SQLITE_ROW) {
        QStringList row;
        for (int column = 0; column < columns; ++column)
            row << ColumnText(prepared.get(), column);
        rows.push_back(std::move(row));
    }
    // A step ending in anything but SQLITE_DONE, such as SQLITE_BUSY after the timeout, discards
    // the rows collected so far.
    if (code != SQLITE_DONE) {
        Fail(code);
        return {};
    }
    // With no rows the Table also has no header, so a lookup by name finds nothing.
    if (rows.empty())
        return {};
    return Table(std::move(header), std::move(rows));
}

int Database::Exec(const QString& statement, const Values& values)
{
    m_lastError = 0;
    if (!m_connection)
        return Fail(SQLITE_ERROR);
    Statement prepared;
    int code = Prepare(m_connection, statement, values, prepared);
    if (code != SQLITE_OK)
        return Fail(code);
    if (!prepared)
        return SQLITE_OK;
    while ((code = sqlite3_step(prepared.get())) == SQLITE_ROW) {
    }
    // Rows are stepped through and discarded; only the final code matters.
    return code == SQLITE_DONE ? SQLITE_OK : Fail(code);
}

}  // namespace SQLite
