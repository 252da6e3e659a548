/*
 * Implements the broker: each Broker creates its own database and system-services objects, while
 * every Broker hands out the one process-wide serial object. CheckReady reports whether all three
 * exist. Mode, language table and owner window are only stored.
 */
#include "Broker.h"

#include "DBClass.h"
#include "Hearthkit.h"
#include "Serial.h"

#include <mutex>
#include <new>

namespace {

// One serial object per process: a port opened through one caller's pointer is used through the others'.
Serial* SharedSerial()
{
    // call_once makes creation happen once even with concurrent callers. If creation fails, the
    // pointer stays null for the whole process and is never retried.
    static std::once_flag made;
    static Serial* serial = nullptr;
    std::call_once(made, [] { CreateCoreObject(&serial); });
    return serial;
}

}  // namespace

Broker::Broker()
{
    // A failed creation leaves the member null, which CheckReady then reports as not ready.
    CreateDBObject(&m_db);
    CreateSystemObject(&m_system);
}

bool Broker::CheckReady()
{
    return m_db && m_system && SharedSerial();
}

void Broker::SetMode(int mode)
{
    m_mode = mode;
}

void Broker::Unused()
{
}

int Broker::SetLanguage(LanguageMap* languageMap)
{
    m_language = languageMap;
    return 1;
}

void Broker::GetDBObject(DBClass** db)
{
    if (db)
        *db = m_db;
}

void Broker::GetSystemObject(Hearthkit** system)
{
    if (system)
        *system = m_system;
}

void Broker::GetCoreObject(Serial** serial)
{
    if (serial)
        *serial = SharedSerial();
}

bool Broker::GetPortSettings(PortSettings* settings)
{
    // Fails for a null destination, a missing database, or a failed read.
    return settings && m_db && m_db->ReadConfig(settings);
}

void Broker::SetOwnerWnd(QWidget* ownerWindow)
{
    m_owner = ownerWindow;
}

extern "C" void CreateInstanceObject(IRelaymint** broker)
{
    // Only an empty slot is filled, so an existing broker pointer is never overwritten.
    if (!broker || *broker)
        return;
    *broker = new (std::nothrow) Broker();
}
