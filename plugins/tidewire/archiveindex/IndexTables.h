#pragma once
// The index's tables: the folder table `pathInfoCof` and one "userInfo<item>" table per folder.
#include <QString>

namespace archiveindex {

inline constexpr const char* kFolderTable = "pathInfoCof";

// "userInfo" followed by the folder row's item in decimal.
QString ArchiveTableName(int item);
// Only names that ArchiveTableName makes are accepted as a folder's table: a table name reaches the
// statement text (SQLite cannot bind one), and a folder row's table name is read back from the file.
bool IsArchiveTableName(const QString& name);
// The name in double quotes, for the statement text; only for names that passed IsArchiveTableName.
QByteArray QuotedTableName(const QString& name);

}  // namespace archiveindex
