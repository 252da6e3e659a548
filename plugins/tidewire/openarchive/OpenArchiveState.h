#pragma once
// What the open-archive command keeps for the whole run of the program: the file list's sort column and
// direction, whether the next use is the first (which starts on a removable drive holding user files), and
// the folder chosen last.
#include <QString>

namespace openarchive {

struct OpenArchiveState
{
    int sortColumn = 0;
    bool ascending = false;
    bool firstUse = true;
    QString lastFolder;
};

}  // namespace openarchive
