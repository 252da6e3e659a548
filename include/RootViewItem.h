#pragma once
// One entry of the recently opened data files (`rootviewinfo`).
#include <QString>

struct RootViewItem
{
    QString FileName;
    QString FileDate;  // time of the last opening, "yyyy-MM-dd HH:mm:ss"
    int id = 0;
};
