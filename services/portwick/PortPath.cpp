/*
 * Turns a configured port name into a device path: bare names go under /dev, absolute paths pass
 * unchanged.
 */
#include "PortPath.h"

namespace portwick {

std::string portPath(const QString& portName)
{
    if (portName.isEmpty())
        return {};
    if (portName.startsWith('/'))
        return portName.toStdString();
    if (portName.contains('/'))
        return {};
    return "/dev/" + portName.toStdString();
}

}  // namespace portwick
