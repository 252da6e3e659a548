#pragma once
// The whole result of one query as texts, with a current row that value lookups read.
#include <QString>
#include <QStringList>

#include <vector>

namespace SQLite {

class Table
{
public:
    Table() = default;
    Table(QStringList header, std::vector<QStringList> rows);
    virtual ~Table() = default;
    Table(const Table&) = default;
    Table& operator=(const Table&) = default;

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int ColumnCount() const { return static_cast<int>(m_header.size()); }
    int CurrentRow() const { return m_currentRow; }

    // The current row's cell of the first column of that name (compared without regard to case);
    // null when there is no such column or no current row. A NULL value is the empty text.
    const QString* GetValue(const QString& columnName) const;
    // The current row's cell at that index; null when the index is out of range or there is no current row.
    const QString* GetValue(int columnIndex) const;
    // Moves to the next row; on the last row it stays there.
    void NextRow();

private:
    QStringList m_header;
    std::vector<QStringList> m_rows;
    int m_currentRow = -1;
};

}  // namespace SQLite
