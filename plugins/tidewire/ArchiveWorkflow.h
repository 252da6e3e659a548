#pragma once
// "Download" and "CreateArchive" for a device of the first family: whether the device's days go into a new
// archive or into the archive of the same device and patient (while the program has a file open, the archive
// it has open; asking where that is not clear), the download itself, and the request that shows the archive in
// the program once it is complete. Runs on the command's thread; the device session ends on every way out.
namespace tidewire {

struct ArchiveDocument;
struct CommandContext;
class DeviceCommands;

namespace patient {
class IPatientDialogs;
}

void DownloadArchive(CommandContext& context, DeviceCommands& commands, ArchiveDocument& document,
                     patient::IPatientDialogs& dialogs);
void CreateArchiveFromDevice(CommandContext& context, DeviceCommands& commands, ArchiveDocument& document,
                             patient::IPatientDialogs& dialogs);

}  // namespace tidewire
