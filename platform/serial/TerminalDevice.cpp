/*
 * Decides from stat and the kernel's tty driver table whether a path is a serial terminal. Each
 * line of the table is parsed into a major number, a minor range and a type, and the path passes
 * when any serial line covers its device number. A path that is not a character device fails
 * before the table is read.
 */
#include "platform/serial/TerminalDevice.h"

#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace platform {

namespace {

struct DriverRange
{
    unsigned major = 0;
    unsigned firstMinor = 0;
    unsigned lastMinor = 0;
    std::string type;
};

// One line of the driver table: name, node, major, minor or minor range, type.
bool parseDriverLine(const std::string& line, DriverRange& range)
{
    std::istringstream fields(line);
    std::string name, node, minors;
    if (!(fields >> name >> node >> range.major >> minors >> range.type))
        return false;
    const size_t dash = minors.find('-');
    try {
        range.firstMinor = static_cast<unsigned>(std::stoul(minors.substr(0, dash)));
        range.lastMinor = dash == std::string::npos ? range.firstMinor
                                                    : static_cast<unsigned>(std::stoul(minors.substr(dash + 1)));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool isSerialDriverType(const std::string& type)
{
    // Any type beginning with "serial" passes, while of the pseudo-terminals only the "pty:slave"
    // side does.
    return type.rfind("serial", 0) == 0 || type == "pty:slave";
}

}  // namespace

bool isSerialTerminalPath(const std::string& path, const std::string& driverTable)
{
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode))
        return false;
    std::ifstream table(driverTable);
    if (!table)
        return true;
    const unsigned deviceMajor = major(status.st_rdev);
    const unsigned deviceMinor = minor(status.st_rdev);
    std::string line;
    while (std::getline(table, line)) {
        DriverRange range;
        if (parseDriverLine(line, range) && range.major == deviceMajor && deviceMinor >= range.firstMinor &&
            deviceMinor <= range.lastMinor && isSerialDriverType(range.type))
            return true;
    }
    return false;
}

}  // namespace platform
