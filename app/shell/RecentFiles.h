#pragma once
// The recently opened data files: `gRecentFiles` from the database, and its list on the home page.
#include "RootViewItem.h"

#include <QString>

class DBClass;
class QTableWidget;

inline constexpr int kMaxRecentFiles = 10;

// True when `first` was opened before `second`: by the date-time of their FileDate when both read as six
// numbers, else by comparing the texts.
bool RecentFileComesFirst(const RootViewItem& first, const RootViewItem& second);

// Refills gRecentFiles with the newest ten recorded files that still exist, oldest first. Entries whose
// file is gone, and all but the newest ten, are deleted from the database.
void RefillRecentFiles(DBClass* db);

// Takes the entries of `fileName` out of gRecentFiles and shows the rest in `list`.
void ForgetRecentFile(const QString& fileName, QTableWidget* list);

// Shows gRecentFiles in `list`, newest first: column 0 the file name, column 1 its date.
void ShowRecentFiles(QTableWidget* list);
