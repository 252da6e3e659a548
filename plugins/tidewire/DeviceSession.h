#pragma once
// Closes the serial port (purged) when a command's body ends, on every path out of it.
class Serial;

namespace tidewire {

struct DeviceServices;

class DeviceSession
{
public:
    explicit DeviceSession(const DeviceServices& services) : m_services(services) {}
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

private:
    const DeviceServices& m_services;
};

}  // namespace tidewire
