#pragma once
// The daily view's context menu as data: the entries for the open source, the page and the day under the
// pointer, with the radio mark on the entry of the page.
#include <QString>

#include <vector>

class CIDataIO;

struct DailyMenuItem
{
    QString text;
    unsigned command = 0;  // 0 for a separator
    bool checked = false;
};
using DailyMenu = std::vector<DailyMenuItem>;

// The command whose entry carries the radio mark on `page`.
unsigned DailyPageCommand(int page);
DailyMenu BuildDailyMenu(CIDataIO& source, int page, int menuDay);
