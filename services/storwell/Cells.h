#pragma once
// Reading the current row of a result: a missing column or row reads as the empty text or as 0.
#include "SqliteTable.h"

#include <QString>

#include <cstdint>

namespace storwell {

QString Text(const SQLite::Table& table, const char* column);
// The cell as a decimal number: leading blanks, an optional sign and the digits that follow; a text that
// does not begin with a number reads as 0. Values beyond 64 bits saturate.
int64_t Number(const SQLite::Table& table, const char* column);
// The same, saturated to the range of int.
int IntNumber(const SQLite::Table& table, const char* column);
int64_t ParseDecimal(const QString& text);

}  // namespace storwell
