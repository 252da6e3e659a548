#pragma once
// A small RAII layer over SQLite for the mail store: a connection that closes itself, statements finalized
// before their connection, every value bound. Errors are thrown as SqliteError and caught by the store.
#include <QString>

#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace emailstore {

class SqliteError : public std::runtime_error
{
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

class SqliteFile
{
public:
    // Opens (creating when missing) and waits up to `busyTimeoutMs` for locks held by others.
    SqliteFile(const QString& path, int busyTimeoutMs);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    void exec(const char* sql);
    bool tableExists(const char* table);
    sqlite3* handle() const { return m_db; }
    [[noreturn]] void fail(int code) const;

private:
    sqlite3* m_db = nullptr;
};

class SqliteStatement
{
public:
    SqliteStatement(SqliteFile& file, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bind(int index, const QString& text);
    void bind(int index, int number);
    // True while a row is ready.
    bool step();
    void reset();
    int columnCount() const;
    QString text(int column) const;

private:
    SqliteFile& m_file;
    sqlite3_stmt* m_statement = nullptr;
};

}  // namespace emailstore
