#pragma once
// What the device plug-in's tests share to reach the simulated device: the broker linked into the test (made
// once, it lives as long as the process) with its settings database and system services, and the stored
// port settings that point the serial object at the simulator's pseudo-terminal at 9600 baud.
#include "CommandContext.h"

#include "DBClass.h"
#include "IRelaymint.h"

#include <QString>

#include <string>

inline IRelaymint* LinkedBroker()
{
    static IRelaymint* broker = [] {
        IRelaymint* made = nullptr;
        CreateInstanceObject(&made);
        return made;
    }();
    return broker;
}

// Gives the services the broker, its database and its system services.
inline bool UseLinkedBroker(tidewire::DeviceServices& services)
{
    services.broker = LinkedBroker();
    if (!services.broker)
        return false;
    services.broker->GetDBObject(&services.db);
    services.broker->GetSystemObject(&services.system);
    return services.db != nullptr;
}

// The broker, and the simulator's port at 9600 baud with the reply time-out given (in seconds).
inline bool UseSimulatedDevice(tidewire::DeviceServices& services, const std::string& port, int timeoutSeconds)
{
    return UseLinkedBroker(services) && services.db->SetComIndex(QString::fromStdString(port)) &&
           services.db->SetBaud(9600) && services.db->SetTimeout(timeoutSeconds);
}
