#pragma once
// "Download" for a device of the second family: the card file named after the device's serial number is
// created or brought up to date (asking first), and the program is asked to open it once it is complete.
// Runs on the command's thread; the device session ends on every way out.
namespace tidewire {

struct CommandContext;
class DeviceCommands;

void DownloadCard(CommandContext& context, DeviceCommands& commands);

}  // namespace tidewire
