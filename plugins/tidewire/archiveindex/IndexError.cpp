/*
 * Turns SQLite result codes and the index's own code into the names and messages that IndexError
 * carries.
 */
#include "plugins/tidewire/archiveindex/IndexError.h"

#include <array>
#include <string_view>

namespace {

// Primary result code names, indexed by the code itself.
constexpr std::array<std::string_view, 29> kPrimaryCodeNames = {
    "SQLITE_OK",       "SQLITE_ERROR",    "SQLITE_INTERNAL", "SQLITE_PERM",     "SQLITE_ABORT",
    "SQLITE_BUSY",     "SQLITE_LOCKED",   "SQLITE_NOMEM",    "SQLITE_READONLY", "SQLITE_INTERRUPT",
    "SQLITE_IOERR",    "SQLITE_CORRUPT",  "SQLITE_NOTFOUND", "SQLITE_FULL",     "SQLITE_CANTOPEN",
    "SQLITE_PROTOCOL", "SQLITE_EMPTY",    "SQLITE_SCHEMA",   "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
    "SQLITE_MISMATCH", "SQLITE_MISUSE",   "SQLITE_NOLFS",    "SQLITE_AUTH",     "SQLITE_FORMAT",
    "SQLITE_RANGE",    "SQLITE_NOTADB",   "SQLITE_NOTICE",   "SQLITE_WARNING"};

}  // namespace

QString IndexErrorCodeName(int code)
{
    if (code == kIndexOwnErrorCode)
        return QStringLiteral("CPPSQLITE_ERROR");
    if (code == 100)
        return QStringLiteral("SQLITE_ROW");
    if (code == 101)
        return QStringLiteral("SQLITE_DONE");
    // Extended codes keep the primary code in their low byte: 261 masks to 5, SQLITE_BUSY. The own
    // code goes first since 1000 masks to 232, past the table.
    const int primary = code & 0xff;
    // Negative codes are refused even when their low byte would fall inside the table.
    if (code < 0 || primary >= static_cast<int>(kPrimaryCodeNames.size()))
        return QStringLiteral("UNKNOWN_ERROR");
    const std::string_view name = kPrimaryCodeNames[primary];
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

IndexError MakeIndexError(int code, const QString& message)
{
    return IndexError{code, QStringLiteral("%1[%2]: %3").arg(IndexErrorCodeName(code), QString::number(code), message)};
}
