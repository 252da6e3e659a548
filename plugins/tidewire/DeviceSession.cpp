/*
 * Purges and then closes the serial port when the session object is destroyed; without a serial
 * object nothing happens.
 */
#include "DeviceSession.h"

#include "CommandContext.h"

#include "Serial.h"

namespace tidewire {

DeviceSession::~DeviceSession()
{
    if (!m_services.serial)
        return;
    m_services.serial->Purge();
    m_services.serial->Close();
}

}  // namespace tidewire
