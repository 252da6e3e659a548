#pragma once
// The bodies of the device items as they run on a command's own thread. Each takes the auto-detect step
// first (a port search when automatic detection is on), closes the port on every way out and turns any
// exception into the item's error message. A device that does not tell its identity is searched for on every
// port, with the search dialog, and "AutoCheckConnect" when none answers.
namespace tidewire {

struct ArchiveDocument;
struct CommandContext;

void DeviceTimeWorker(CommandContext& context);
void TimeWorker(CommandContext& context);
// "Download" on either device family and "CreateArchive" on the first; both work on the plug-in's archive.
void DownloadWorker(CommandContext& context, ArchiveDocument& archive);
void CreateArchiveWorker(CommandContext& context, ArchiveDocument& archive);
// "UserInfo" and "Register" on a device of the first family ("NoFunction" for any other).
void UserInfoWorker(CommandContext& context);
void RegisterWorker(CommandContext& context);

}  // namespace tidewire
