#pragma once
// The device path of a configured port name.
#include <QString>

#include <string>

namespace portwick {

// "ttyUSB0" means "/dev/ttyUSB0"; a full path stands as it is. Empty for an empty name or a relative
// name with a folder in it, which could reach outside /dev.
std::string portPath(const QString& portName);

}  // namespace portwick
