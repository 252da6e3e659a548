#pragma once
// The bodies of "DeviceTime" (show the device's clock) and "Time" (set it from the computer's clock).
#include <array>
#include <cstdint>

#include <QString>

class QDateTime;

namespace tidewire {

class DeviceCommands;
struct CommandContext;

void ShowDeviceTime(CommandContext& context, DeviceCommands& commands);
void SyncDeviceTime(CommandContext& context, DeviceCommands& commands);

// The clock text: the date through the language text (year + 0x2000, month, day as stored, BCD) and the
// time as hh:mm:ss in BCD digits.
QString deviceClockText(const QString& dateFormat, const std::array<uint8_t, 6>& bcd);
// The clock payload for a local time: BCD year - 2000, month, day, hour, minute, second. False for a year
// the device cannot hold (outside 2000 .. 2099).
bool clockPayload(const QDateTime& now, std::array<uint8_t, 6>& payload);

}  // namespace tidewire
