/*
 * Wraps one SQLite connection for the archive index. IndexConnection opens or creates the database
 * file with a busy timeout and prepares statements with bound values. Each statement comes back as
 * an IndexStatement that owns the sqlite3_stmt and finalizes it. Failures are not thrown but
 * carried inside the statement: a caller steps with Next until it gives false, then reads error().
 * Run and TableExists are built on Prepare and Next, and the connection is closed by a new Open,
 * by Close or on destruction.
 */
#include "plugins/tidewire/archiveindex/IndexConnection.h"

#include <sqlite3.h>

#include <utility>

namespace archiveindex {
namespace {

// This is the error a statement gets when it is prepared with no connection open.
IndexError NotOpenError()
{
    return MakeIndexError(kIndexOwnErrorCode, QString::fromLatin1(kDatabaseNotOpen));
}

// Placeholders are numbered from 1 by the caller. SQLITE_TRANSIENT makes SQLite copy the text,
// which is needed because `utf8` is gone once this returns. A std::string is bound as it is, only
// labelled UTF-8.
int Bind(sqlite3_stmt* statement, int index, const BoundValue& value)
{
    if (const auto* text = std::get_if<QString>(&value)) {
        const QByteArray utf8 = text->toUtf8();
        return sqlite3_bind_text64(statement, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    if (const auto* bytes = std::get_if<std::string>(&value))
        return sqlite3_bind_text64(statement, index, bytes->data(), bytes->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return sqlite3_bind_int64(statement, index, std::get<int64_t>(value));
}

}  // namespace

void IndexStatement::Finalizer::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

IndexStatement::IndexStatement(sqlite3* connection, std::unique_ptr<sqlite3_stmt, Finalizer> statement,
                               IndexStatus error)
    : m_connection(connection), m_statement(std::move(statement)), m_error(std::move(error))
{
}

bool IndexStatement::Next()
{
    // Once a statement has failed or finished, Next keeps giving false without stepping again.
    if (m_error || !m_statement)
        return false;
    const int result = sqlite3_step(m_statement.get());
    if (result == SQLITE_ROW)
        return true;
    // SQLITE_DONE is the normal end. Any other code is kept as the statement's error, read from
    // the connection.
    if (result != SQLITE_DONE)
        m_error = MakeIndexError(sqlite3_errcode(m_connection), QString::fromUtf8(sqlite3_errmsg(m_connection)));
    // The statement is finalized as soon as it ends, so that it no longer holds locks or stops
    // Close.
    m_statement.reset();
    return false;
}

std::string IndexStatement::BytesAt(int column) const
{
    // The text is fetched before its byte count, the order SQLite asks for. A NULL column gives an
    // empty string.
    const auto* text = sqlite3_column_text(m_statement.get(), column);
    const int size = sqlite3_column_bytes(m_statement.get(), column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

QString IndexStatement::TextAt(int column) const
{
    const std::string bytes = BytesAt(column);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

int64_t IndexStatement::IntegerAt(int column) const
{
    return sqlite3_column_int64(m_statement.get(), column);
}

IndexConnection::IndexConnection(std::chrono::milliseconds busyTimeout) : m_busyTimeout(busyTimeout) {}

IndexConnection::~IndexConnection()
{
    // Any failure to close is dropped here.
    Close();
}

IndexStatus IndexConnection::Open(const QString& path)
{
    // Opening again first closes the connection already held.
    Close();
    sqlite3* connection = nullptr;
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &connection,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        const IndexError error = MakeIndexError(
            result, connection ? QString::fromUtf8(sqlite3_errmsg(connection)) : QString::fromUtf8(sqlite3_errstr(result)));
        // The failed handle is released; sqlite3_close on a null handle does nothing.
        sqlite3_close(connection);
        return error;
    }
    m_connection = connection;
    // The timeout is in milliseconds: with the default of 60000, a statement waits up to a minute
    // for another connection's lock.
    sqlite3_busy_timeout(m_connection, static_cast<int>(m_busyTimeout.count()));
    return std::nullopt;
}

IndexStatus IndexConnection::Close()
{
    // Closing when nothing is open succeeds.
    if (!m_connection)
        return std::nullopt;
    // Every statement is finalized by its object, so nothing keeps the connection busy here.
    if (sqlite3_close(m_connection) != SQLITE_OK)
        return MakeIndexError(kIndexOwnErrorCode, QString::fromLatin1(kUnableToClose));
    m_connection = nullptr;
    return std::nullopt;
}

IndexStatement IndexConnection::Prepare(const char* sql, const std::vector<BoundValue>& values)
{
    if (!m_connection)
        return IndexStatement(nullptr, nullptr, NotOpenError());
    sqlite3_stmt* raw = nullptr;
    // The error is carried in the returned statement, so the caller's first Next gives false and
    // error() tells why.
    if (sqlite3_prepare_v2(m_connection, sql, -1, &raw, nullptr) != SQLITE_OK)
        return IndexStatement(m_connection, std::unique_ptr<sqlite3_stmt, IndexStatement::Finalizer>(raw), LastError());
    std::unique_ptr<sqlite3_stmt, IndexStatement::Finalizer> statement(raw);
    for (size_t i = 0; i < values.size(); ++i)
        if (Bind(statement.get(), static_cast<int>(i + 1), values[i]) != SQLITE_OK)
            return IndexStatement(m_connection, nullptr, LastError());
    return IndexStatement(m_connection, std::move(statement), std::nullopt);
}

IndexStatus IndexConnection::Run(const char* sql, const std::vector<BoundValue>& values)
{
    IndexStatement statement = Prepare(sql, values);
    // Stepping to the end runs statements that return rows or none; any rows are discarded.
    while (statement.Next()) {
    }
    return statement.error();
}

IndexResult<bool> IndexConnection::TableExists(const QString& table)
{
    IndexStatement statement =
        Prepare("select count(*) from sqlite_master where type='table' and name=?", {BoundValue(table)});
    const bool found = statement.Next() && statement.IntegerAt(0) > 0;
    return {found, statement.error()};
}

int64_t IndexConnection::LastInsertRowId() const
{
    // Gives the id of the row most recently inserted on this connection, 0 when none is open.
    return m_connection ? sqlite3_last_insert_rowid(m_connection) : 0;
}

int IndexConnection::ChangedRows() const
{
    // Counts the rows changed by the last insert, update or delete, 0 when no connection is open.
    return m_connection ? sqlite3_changes(m_connection) : 0;
}

IndexError IndexConnection::LastError() const
{
    // Prepare calls this only after checking that a connection is open.
    return MakeIndexError(sqlite3_errcode(m_connection), QString::fromUtf8(sqlite3_errmsg(m_connection)));
}

}  // namespace archiveindex
