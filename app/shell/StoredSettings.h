#pragma once
// The frame's writes of the stored settings row. The row has other writers (the plug-in host stores the chosen
// language, and the data folder, the units and the shown invalid days may change under a running frame), and the
// program's copy `gSystemSettings` may be older than the row. So the copy is never written whole: each write
// reads the row afresh, changes only the fields the frame sets, stores it, and the copy follows the stored row.
#include "SystemSettings.h"

#include <functional>

class DBClass;

void ChangeStoredSettings(DBClass* db, const std::function<void(SystemSettings&)>& change);
