#include "app/shell/StoredSettings.h"

#include "DBClass.h"
#include "app/globals/Globals.h"

void ChangeStoredSettings(DBClass* db, const std::function<void(SystemSettings&)>& change)
{
    // Without a stored row the database keeps the language and the temporary file of the row it is given.
    SystemSettings settings = gSystemSettings;
    if (db)
        db->GetSystemSettings(&settings);
    change(settings);
    if (db)
        db->SetSystemSettings(settings);
    gSystemSettings = settings;
}
