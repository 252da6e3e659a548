#include "Workers.h"

#include "ArchiveWorkflow.h"
#include "CardWorkflow.h"
#include "ClockCommands.h"
#include "CommandContext.h"
#include "DeviceCommands.h"
#include "DeviceSession.h"
#include "patient/DevicePatient.h"
#include "patient/PatientDialogs.h"

#include "DBClass.h"
#include "Serial.h"

#include <functional>

namespace tidewire {

namespace {

// Searches the ports first when automatic detection is on; false ends the command (the search dialog has
// shown why).
bool AutoDetectStep(CommandContext& context, DeviceCommands& commands)
{
    DBClass* db = context.services.db;
    if (!db)
        return false;
    if (db->GetAutoDetect() == 0)
        return true;
    if (!commands.ProbePorts())
        return false;
    db->SetAutoDetect(0);
    return true;
}

// The device's identity. When nothing answers at the stored port, the ports are searched at once, with the
// search dialog (which ends with "AutoCheckConnect" when no device answers anywhere), and the identity is asked
// again where the device was found; when that device does not tell it either, "AutoCheckConnect" is shown. 0
// when no device tells its identity, and the user has been told.
uint32_t IdentityOrSearch(CommandContext& context, DeviceCommands& commands)
{
    const uint32_t identity = commands.ReadDeviceId();
    if (identity != 0 || context.stop.stop_requested() || !context.services.db)
        return identity;
    if (Serial* serial = context.services.serial) {
        serial->Purge();
        serial->Close();
    }
    if (!commands.ProbePorts())
        return 0;
    context.services.db->SetAutoDetect(0);
    const uint32_t found = commands.ReadDeviceId();
    if (found == 0 && !context.stop.stop_requested())
        context.Message("AutoCheckConnect", "pTip");
    return found;
}

// Runs the body with the port closed behind it and any exception reported under errorKey.
void Guarded(CommandContext& context, const char* errorKey, const std::function<void(DeviceCommands&)>& body)
{
    DeviceSession session(context.services);
    DeviceCommands commands(context);
    try {
        if (AutoDetectStep(context, commands))
            body(commands);
    } catch (...) {
        context.Message(errorKey, "");
    }
}

}  // namespace

void DeviceTimeWorker(CommandContext& context)
{
    Guarded(context, "GetDeivceTimeErr", [&](DeviceCommands& commands) {
        if (IdentityOrSearch(context, commands) != 0)
            ShowDeviceTime(context, commands);
    });
}

void TimeWorker(CommandContext& context)
{
    Guarded(context, "SynchronizationTimeErr", [&](DeviceCommands& commands) {
        if (IdentityOrSearch(context, commands) != 0)
            SyncDeviceTime(context, commands);
    });
}

void DownloadWorker(CommandContext& context, ArchiveDocument& archive)
{
    Guarded(context, "DownloadErr", [&](DeviceCommands& commands) {
        uint32_t identity = IdentityOrSearch(context, commands);
        if (identity != 0 && identity != FAMILY_B_ID)
            identity = IdentityOrSearch(context, commands);  // a first-family device is asked twice
        switch (identity) {
        case 0: return;  // the user has been told that no device answers
        case FAMILY_A_ID: {
            patient::PatientDialogs dialogs(context.ui, context.language);
            DownloadArchive(context, commands, archive, dialogs);
            return;
        }
        case FAMILY_B_ID: DownloadCard(context, commands); return;
        default: context.Message("NoFunction", ""); return;
        }
    });
}

void CreateArchiveWorker(CommandContext& context, ArchiveDocument& archive)
{
    Guarded(context, "DownloadErr", [&](DeviceCommands& commands) {
        const uint32_t identity = IdentityOrSearch(context, commands);
        if (identity == 0)
            return;  // the user has been told that no device answers
        if (identity != FAMILY_A_ID) {
            context.Message("NoFunction", "");
            return;
        }
        patient::PatientDialogs dialogs(context.ui, context.language);
        CreateArchiveFromDevice(context, commands, archive, dialogs);
    });
}

namespace {

using PatientBody = void (*)(CommandContext&, DeviceCommands&, patient::IPatientDialogs&);

void PatientItem(CommandContext& context, PatientBody body)
{
    Guarded(context, "NoFunction", [&](DeviceCommands& commands) {
        const uint32_t identity = IdentityOrSearch(context, commands);
        if (identity == 0)
            return;  // the user has been told that no device answers
        if (identity != FAMILY_A_ID) {
            context.Message("NoFunction", "");
            return;
        }
        patient::PatientDialogs dialogs(context.ui, context.language);
        body(context, commands, dialogs);
    });
}

}  // namespace

void UserInfoWorker(CommandContext& context)
{
    PatientItem(context, &patient::ShowDeviceUserInfo);
}

void RegisterWorker(CommandContext& context)
{
    PatientItem(context, &patient::RegisterOnDevice);
}

}  // namespace tidewire
