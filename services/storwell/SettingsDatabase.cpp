// The frame every operation shares: the data folder, the file, and the factories.
#include "SettingsDatabase.h"

#include "SqliteDatabase.h"

#include "Hearthkit.h"

#include <sqlite3.h>

#include <QDir>

#include <new>

SettingsDatabase::~SettingsDatabase()
{
    FreeSystemObject(m_system);
}

QString SettingsDatabase::DataFolder()
{
    std::call_once(m_systemOnce, [this] { CreateSystemObject(&m_system); });
    return m_system ? m_system->GetDataFolder() : QString();
}

bool SettingsDatabase::Open(SQLite::Database& db)
{
    const QString folder = DataFolder();
    // Without a data folder there is no database: nothing is created in the current folder instead.
    if (folder.isEmpty())
        return false;
    return db.Open(QDir(folder).filePath(QString::fromLatin1(kSettingsDatabaseName))) == SQLITE_OK;
}

extern "C" void CreateDBObject(DBClass** object)
{
    if (!object || *object)
        return;
    *object = new (std::nothrow) SettingsDatabase();
}

extern "C" void FreeDBObject(DBClass* object)
{
    delete object;
}
