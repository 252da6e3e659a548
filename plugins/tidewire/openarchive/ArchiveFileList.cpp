/*
 * Shows archive summaries in a QTableWidget with seven read-only, centred columns and handles the
 * list's interactions. The constructor fixes the table's behaviour: single-row selection, no
 * editing and no automatic sorting. ShowEntries refills the table through Clear and AddEntries.
 * SortByClick sorts on demand, using an OpenArchiveState it shares with the caller. SelectedPath
 * builds a file path from the selected row's cells.
 */
#include "plugins/tidewire/openarchive/ArchiveFileList.h"

#include <QHeaderView>
#include <QTableWidget>

namespace openarchive {

namespace {

QString SexText(char gender, const TextOf& text)
{
    // Any gender byte other than F or M, in either case, leaves the Sex cell empty.
    if (gender == 'F' || gender == 'f')
        return text("Women");
    if (gender == 'M' || gender == 'm')
        return text("Man");
    return {};
}

QTableWidgetItem* CentredItem(const QString& value)
{
    auto* item = new QTableWidgetItem(value);
    item->setTextAlignment(Qt::AlignCenter);
    // No Qt::ItemIsEditable flag, so cells cannot be edited even if the edit triggers change.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

}  // namespace

ArchiveFileList::ArchiveFileList(QTableWidget& table, TextOf text) : m_table(table), m_text(std::move(text))
{
    m_table.setColumnCount(ColumnCount);
    m_table.setHorizontalHeaderLabels({m_text("Name"), m_text("Sex"), m_text("NewDeviceType"), m_text("SerialNo"),
                                       m_text("Address"), m_text("NewFileName"), m_text("NewFilePath")});
    m_table.setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table.setSelectionMode(QAbstractItemView::SingleSelection);
    m_table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table.setShowGrid(true);
    // With sorting off, each insertRow and setItem stays at row 0 instead of being moved while a
    // row is still being filled.
    m_table.setSortingEnabled(false);
    m_table.verticalHeader()->hide();
    m_table.horizontalHeader()->setSectionsClickable(true);
}

void ArchiveFileList::SetColumnWidths(int listWidth)
{
    const int w = listWidth / 8;
    // The columns add up to about 8w. For example, a width of 800 gives w = 100 and widths 125,
    // 75, 100, 100, 100, 200 and 100, a total of 800.
    const int widths[ColumnCount] = {w + w / 4, 3 * w / 4, w, w, w, 2 * w, w};
    for (int column = 0; column < ColumnCount; ++column)
        m_table.setColumnWidth(column, widths[column]);
}

void ArchiveFileList::Clear()
{
    m_table.setRowCount(0);
}

void ArchiveFileList::AddEntries(const std::vector<_ArchiveInfo>& entries)
{
    // Repainting is held off for the whole batch and turned back on at the end.
    m_table.setUpdatesEnabled(false);
    for (const _ArchiveInfo& entry : entries) {
        // Each entry is inserted at the top, so the last entry of `entries` ends up in the first
        // row.
        m_table.insertRow(0);
        const QString texts[ColumnCount] = {QString::fromUtf8(entry.patientName), SexText(entry.gender, m_text),
                                            entry.deviceType, QString::fromUtf8(entry.deviceSN),
                                            QString::fromUtf8(entry.address), entry.fileName, entry.filePath};
        for (int column = 0; column < ColumnCount; ++column)
            m_table.setItem(0, column, CentredItem(texts[column]));
    }
    m_table.setUpdatesEnabled(true);
}

void ArchiveFileList::ShowEntries(const std::vector<_ArchiveInfo>& entries)
{
    Clear();
    AddEntries(entries);
}

void ArchiveFileList::SortByClick(int column, OpenArchiveState& state)
{
    // A second click on the same column flips the direction; a new column always starts ascending.
    if (column == state.sortColumn) {
        state.ascending = !state.ascending;
    } else {
        state.sortColumn = column;
        state.ascending = true;
    }
    m_table.sortItems(column, state.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

QString ArchiveFileList::SelectedPath() const
{
    const QList<QTableWidgetItem*> selected = m_table.selectedItems();
    if (selected.isEmpty())
        return {};
    const int row = selected.front()->row();
    // Takes the selected row's Folder and FileName cell texts and joins them exactly as they are,
    // so the folder text must already end in a separator.
    return m_table.item(row, Folder)->text() + m_table.item(row, FileName)->text();
}

}  // namespace openarchive
