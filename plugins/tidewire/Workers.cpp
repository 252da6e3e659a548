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
    Guarded(context, "GetDeivceTimeErr", [&](DeviceCommands& commands) { ShowDeviceTime(context, commands); });
}

void TimeWorker(CommandContext& context)
{
    Guarded(context, "SynchronizationTimeErr",
            [&](DeviceCommands& commands) { SyncDeviceTime(context, commands); });
}

void DownloadWorker(CommandContext& context, ArchiveDocument& archive)
{
    Guarded(context, "DownloadErr", [&](DeviceCommands& commands) {
        uint32_t identity = commands.ReadDeviceId();
        if (identity == FAMILY_B_ID) {
            DownloadCard(context, commands);
            return;
        }
        identity = commands.ReadDeviceId();
        if (identity == FAMILY_A_ID) {
            patient::PatientDialogs dialogs(context.ui, context.language);
            DownloadArchive(context, commands, archive, dialogs);
        }
    });
}

void CreateArchiveWorker(CommandContext& context, ArchiveDocument& archive)
{
    Guarded(context, "DownloadErr", [&](DeviceCommands& commands) {
        if (commands.ReadDeviceId() != FAMILY_A_ID) {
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
        if (commands.ReadDeviceId() != FAMILY_A_ID) {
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
