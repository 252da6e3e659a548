/*
 * Lists the serial ports: each family is scanned on its own in the tty class folder and sorted by
 * number, the families are appended in kFamilies order, and the paths from the environment come
 * last. When the only-extra variable is set, the folder is never scanned.
 */
#include "platform/serial/SerialPortList.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

struct PortFamily
{
    const char* prefix;
    bool needsKnownUartType;
};

// ttyS entries are kept only when hasKnownUartType accepts them; ttyUSB and ttyACM entries need
// only a device link.
constexpr PortFamily kFamilies[] = {{"ttyS", true}, {"ttyUSB", false}, {"ttyACM", false}};

// The number after the family prefix; nothing when the rest is not all digits.
std::optional<unsigned> portNumber(const std::string& name, const std::string& prefix)
{
    // At least one character must follow the prefix, and from_chars accepts no sign; "ttyUSB10"
    // gives 10, while "ttyS", "ttyUSB1a" and a number too large for unsigned give nothing.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    unsigned number = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return number;
}

// The serial core publishes the UART type in "type"; 0 means no UART was found at that address.
bool hasKnownUartType(const fs::path& entry)
{
    std::ifstream typeFile(entry / "type");
    int type = 0;
    // A missing file or text that is not a number fails the stream read and counts as unknown.
    return typeFile >> type && type != 0;
}

std::vector<std::string> scanFamily(const fs::path& ttyClassFolder, const PortFamily& family)
{
    std::vector<std::pair<unsigned, std::string>> found;
    std::error_code error;
    // The error_code form makes an unreadable folder give an empty list instead of throwing.
    for (const auto& entry : fs::directory_iterator(ttyClassFolder, error)) {
        const std::string name = entry.path().filename().string();
        const auto number = portNumber(name, family.prefix);
        if (!number || !fs::exists(entry.path() / "device", error))
            continue;
        if (family.needsKnownUartType && !hasKnownUartType(entry.path()))
            continue;
        found.emplace_back(*number, "/dev/" + name);
    }
    // Pairs sort on the number first, so ttyUSB2 comes before ttyUSB10, which a sort on names
    // would reverse.
    std::sort(found.begin(), found.end());
    std::vector<std::string> ports;
    for (auto& port : found)
        ports.push_back(std::move(port.second));
    return ports;
}

std::vector<std::string> extraPorts()
{
    std::vector<std::string> ports;
    const char* value = std::getenv(kExtraPortsVariable);
    if (!value)
        return ports;
    const std::string list(value);
    size_t start = 0;
    // Empty pieces are skipped: "a::b:" gives "a" and "b", and an empty value gives nothing. After
    // the last piece start becomes size() + 1, which ends the loop.
    while (start <= list.size()) {
        const size_t end = std::min(list.find(':', start), list.size());
        if (end > start)
            ports.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return ports;
}

std::vector<std::string> machinePorts(const fs::path& ttyClassFolder)
{
    std::vector<std::string> ports;
    for (const PortFamily& family : kFamilies) {
        auto familyPorts = scanFamily(ttyClassFolder, family);
        ports.insert(ports.end(), familyPorts.begin(), familyPorts.end());
    }
    return ports;
}

bool onlyExtraPorts()
{
    const char* value = std::getenv(kOnlyExtraPortsVariable);
    return value && *value;
}

}  // namespace

std::vector<std::string> listSerialPorts(const fs::path& ttyClassFolder)
{
    std::vector<std::string> ports = onlyExtraPorts() ? std::vector<std::string>() : machinePorts(ttyClassFolder);
    const auto extra = extraPorts();
    ports.insert(ports.end(), extra.begin(), extra.end());
    return ports;
}

}  // namespace platform
