#pragma once
// "UserInfo" and "Register" on a device of the first family, run in a command's worker.
namespace tidewire {
struct CommandContext;
class DeviceCommands;
}

namespace tidewire::patient {

class IPatientDialogs;

// Reads the serial number, the device facts and the patient record, stores them in the settings database and
// shows them; "GetUsrErr" when the device does not answer or holds no patient.
void ShowDeviceUserInfo(CommandContext& context, DeviceCommands& commands, IPatientDialogs& dialogs);
// Reads the patient record, lets the user edit it (asking before a registered patient is replaced) and
// writes it to the device, which reads it back to confirm.
void RegisterOnDevice(CommandContext& context, DeviceCommands& commands, IPatientDialogs& dialogs);

}  // namespace tidewire::patient
