#pragma once
// "Download" for a device of the second family: the card file named after the device's serial number is
// created, brought up to date or, when it lacks what it names, repaired (asking first), and the program is asked
// to open it once it is complete. A card file that a download replaces without carrying all of its days over (a
// damaged one, or one of another device under that name) is kept under a dated name no later download takes.
// Runs on the command's thread; the device session ends on every way out.
namespace tidewire {

struct CommandContext;
class DeviceCommands;

void DownloadCard(CommandContext& context, DeviceCommands& commands);

}  // namespace tidewire
