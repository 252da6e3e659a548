#pragma once
// Whether a path names a serial terminal (a UART, USB serial adapter or pseudo-terminal), decided from
// the file's device number before anything opens it.
#include <string>

namespace platform {

inline constexpr const char* kSystemTtyDriverTable = "/proc/tty/drivers";

// True when path is a character device whose number belongs to a serial or pseudo-terminal driver in
// driverTable (the kernel's tty driver table, or a fake one in tests). When the table cannot be read,
// any character device passes and the caller's terminal check after opening decides.
bool isSerialTerminalPath(const std::string& path, const std::string& driverTable = kSystemTtyDriverTable);

}  // namespace platform
