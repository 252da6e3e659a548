/*
 * Implements the current-row reads: a lookup by name searches the header without regard to case,
 * then reads that index in the current row. NextRow stops at the last row, and an empty table has
 * current row -1, so every lookup gives null.
 */
#include "SqliteTable.h"

#include <utility>

namespace SQLite {

Table::Table(QStringList header, std::vector<QStringList> rows)
    : m_header(std::move(header)), m_rows(std::move(rows)), m_currentRow(m_rows.empty() ? -1 : 0)
{
}

const QString* Table::GetValue(const QString& columnName) const
{
    if (m_currentRow < 0)
        return nullptr;
    for (int column = 0; column < m_header.size(); ++column)
        if (m_header[column].compare(columnName, Qt::CaseInsensitive) == 0)
            return GetValue(column);
    return nullptr;
}

const QString* Table::GetValue(int columnIndex) const
{
    if (m_currentRow < 0 || columnIndex < 0 || columnIndex >= ColumnCount())
        return nullptr;
    const QStringList& row = m_rows[static_cast<size_t>(m_currentRow)];
    // A row shorter than the header gives null for the missing cells.
    return columnIndex < row.size() ? &row[columnIndex] : nullptr;
}

void Table::NextRow()
{
    if (m_currentRow + 1 < RowCount())
        ++m_currentRow;
}

}  // namespace SQLite
