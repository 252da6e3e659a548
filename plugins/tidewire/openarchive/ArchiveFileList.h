#pragma once
// The open-archive dialog's file list: seven columns (name, sex, device type, serial number, address, file
// name, folder). New rows go to the top, so rows appear in the reverse order they come in until a column is
// sorted. Sorting compares the column texts by UTF-16 code units, case-sensitively.
#include "plugins/tidewire/archiveindex/ArchiveRecords.h"
#include "plugins/tidewire/openarchive/OpenArchiveState.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QTableWidget;

namespace openarchive {

using TextOf = std::function<QString(const std::string& key)>;

class ArchiveFileList
{
public:
    enum Column { Name, Sex, DeviceType, Serial, Address, FileName, Folder, ColumnCount };

    ArchiveFileList(QTableWidget& table, TextOf text);

    // Column widths from the list's width: w + w/4, 3w/4, w, w, w, 2w, w with w = width / 8.
    void SetColumnWidths(int listWidth);
    void Clear();
    // Puts each entry at the top, in order.
    void AddEntries(const std::vector<_ArchiveInfo>& entries);
    void ShowEntries(const std::vector<_ArchiveInfo>& entries);
    // A click on a column header: the same column again reverses the direction, another sorts ascending.
    void SortByClick(int column, OpenArchiveState& state);
    // Folder + file name of the selected row; empty without a selection.
    QString SelectedPath() const;

private:
    QTableWidget& m_table;
    TextOf m_text;
};

}  // namespace openarchive
