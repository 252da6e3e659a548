#pragma once
// The serial ports of this machine, as full device paths.
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

inline constexpr const char* kSystemTtyClassFolder = "/sys/class/tty";
inline constexpr const char* kExtraPortsVariable = "QUILLON_EXTRA_PORTS";
// Set (not empty), the machine's own ports are left out of the list: the test programs set it, so that a test
// reaches only the ports it made (a simulated device's terminal), never a port of the machine or a device on it.
inline constexpr const char* kOnlyExtraPortsVariable = "QUILLON_ONLY_EXTRA_PORTS";

// Scans ttyClassFolder (the sysfs tty class, or a fake tree in tests) for ports with a device behind them:
// ttyS* only when the kernel knows their UART type, then ttyUSB*, then ttyACM*, each in numeric order,
// as "/dev/<name>". Then come the paths listed in QUILLON_EXTRA_PORTS (colon-separated), in their order. With
// QUILLON_ONLY_EXTRA_PORTS set, only those.
std::vector<std::string> listSerialPorts(const std::filesystem::path& ttyClassFolder = kSystemTtyClassFolder);

}  // namespace platform
