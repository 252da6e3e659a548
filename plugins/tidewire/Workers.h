#pragma once
// The bodies of the device items as they run on a command's own thread. Each takes the auto-detect step
// first (a port search when automatic detection is on), closes the port on every way out and turns any
// exception into the item's error message.
namespace tidewire {

struct CommandContext;

void DeviceTimeWorker(CommandContext& context);
void TimeWorker(CommandContext& context);
void DownloadWorker(CommandContext& context);
void CreateArchiveWorker(CommandContext& context);
// "UserInfo" and "Register" on a device of the first family ("NoFunction" for any other).
void UserInfoWorker(CommandContext& context);
void RegisterWorker(CommandContext& context);

}  // namespace tidewire
