/*
 * Both label paths cut the serial number at its first NUL, so padding after the text never changes
 * the label.
 */
#include "plugins/tidewire/archiveindex/ModelLabels.h"

#include "plugins/tidewire/archiveindex/DeviceTypeList.h"

namespace {

constexpr size_t kModelCharacterIndex = 4;
constexpr size_t kIdCodeLength = 3;

// The serial number as the text it holds: everything before its first NUL.
std::string_view SerialText(std::string_view serialNumber)
{
    // With no NUL, find gives npos and substr keeps the whole view.
    return serialNumber.substr(0, serialNumber.find('\0'));
}

}  // namespace

QString GetModelLabel(std::string_view serialNumber)
{
    const std::string_view serial = SerialText(serialNumber);
    // A serial whose NUL sits before its fifth byte counts as short.
    if (serial.size() <= kModelCharacterIndex)
        return {};
    // Example: "ABCD5" has '5' at index 4 and gives "Q6"; case matters, so 'd' gives nothing.
    switch (serial[kModelCharacterIndex]) {
    case '1': case '2': case '3': case '4': return QStringLiteral("VLK-510");
    case '5': return QStringLiteral("Q6");
    case '6': return QStringLiteral("Q6A");
    case '7': return QStringLiteral("Q6T");
    case '8': return QStringLiteral("Q8T");
    case 'D': return QStringLiteral("VLK-410");
    case 'J': case 'K': return QStringLiteral("VLK-420");
    case 'L': return QStringLiteral("Q4S");
    case 'M': return QStringLiteral("Q4A");
    case 'N': return QStringLiteral("Q4T");
    case 'T': case 'U': case 'V': case 'W': return QStringLiteral("VLK-520");
    default: return {};
    }
}

QString DeviceTypeLabel(uint32_t version, std::string_view serialNumber, const CDeviceTypeList& deviceTypes)
{
    if (version < kCardVersionMin)
        return {};
    if (version <= kCardVersionMax)
        return GetModelLabel(serialNumber);
    // A serial under three characters is looked up whole, as substr clamps its count.
    return deviceTypes.FindLabel(SerialText(serialNumber).substr(0, kIdCodeLength)).value_or(QString());
}
