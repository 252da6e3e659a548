/*
 * Keeps gRecentFiles in step with the database's file list and shows it in a QTableWidget.
 * RefillRecentFiles reads the list from DBClass, deletes the entries of missing files and those
 * beyond kMaxRecentFiles, and stores the rest oldest first. ForgetRecentFile trims the global and
 * ShowRecentFiles lists it, newest at the top.
 */
#include "app/shell/RecentFiles.h"

#include "DBClass.h"
#include "app/globals/Globals.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// The six numbers of "%d-%d-%d %d:%d:%d", or nothing when the text does not read so.
std::optional<std::array<int, 6>> ScanDateTime(const QString& text)
{
    // Static, so the pattern is built once; only the start must match, so text after the seconds
    // is ignored, and each field may carry a sign.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*([+-]?\d+)-([+-]?\d+)-([+-]?\d+)\s+([+-]?\d+):([+-]?\d+):([+-]?\d+))"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    std::array<int, 6> fields{};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        // toInt fails on a number too large for int, and then the whole text does not read as a
        // date.
        fields[i] = match.captured(i + 1).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return fields;
}

}  // namespace

bool RecentFileComesFirst(const RootViewItem& first, const RootViewItem& second)
{
    const auto a = ScanDateTime(first.FileDate);
    const auto b = ScanDateTime(second.FileDate);
    // std::array compares field by field, year first: "2023-5-1 10:0:0" comes before "2023-12-1
    // 0:0:0", which text order would put after it.
    if (a && b)
        return *a < *b;
    return first.FileDate.compare(second.FileDate) < 0;
}

void RefillRecentFiles(DBClass* db)
{
    gRecentFiles.clear();
    if (!db)
        return;
    std::vector<RootViewItem>* list = nullptr;
    db->GetFileList(&list);
    if (!list)
        return;

    QStringList gone;
    // Walks backward, so erasing an entry does not shift those still to be visited.
    for (auto entry = list->size(); entry-- > 0;) {
        if (!QFileInfo::exists((*list)[entry].FileName)) {
            gone << (*list)[entry].FileName;
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(entry));
        }
    }
    // stable_sort keeps entries with equal dates in the database's order.
    std::stable_sort(list->begin(), list->end(), RecentFileComesFirst);
    // With 13 existing entries the surplus is 3: the three oldest are deleted and entries 3 to 12
    // are kept.
    const size_t surplus = list->size() > kMaxRecentFiles ? list->size() - kMaxRecentFiles : 0;
    for (size_t i = 0; i < surplus; ++i)
        gone << (*list)[i].FileName;
    if (!gone.isEmpty())
        db->DeleteFiles(&gone);
    gRecentFiles.assign(list->begin() + static_cast<std::ptrdiff_t>(surplus), list->end());
    db->FreeFileList(list);
}

void ForgetRecentFile(const QString& fileName, QTableWidget* list)
{
    std::erase_if(gRecentFiles, [&fileName](const RootViewItem& entry) { return entry.FileName == fileName; });
    ShowRecentFiles(list);
}

void ShowRecentFiles(QTableWidget* list)
{
    if (!list)
        return;
    const QIcon icon = list->style()->standardIcon(QStyle::SP_FileIcon);
    const int count = static_cast<int>(gRecentFiles.size());
    // clearContents deletes the old items; with a count of zero the table is left empty.
    list->clearContents();
    list->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        // Row 0 takes the last element, so the newest file is at the top.
        const RootViewItem& entry = gRecentFiles[static_cast<size_t>(count - 1 - row)];
        list->setItem(row, 0, new QTableWidgetItem(icon, entry.FileName));
        list->setItem(row, 1, new QTableWidgetItem(entry.FileDate));
    }
}
