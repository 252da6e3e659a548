/*
 * StartSession runs the connect, the port open, an optional switch to the fast rate and the clock
 * check, arming a SessionEnd once the port is open so the session ends once on any return or
 * exception. The other functions read settings, compare file names, send the main frame its
 * requests, and show results and questions as message boxes; the progress classes only forward to
 * the dialogs.
 */
#include "DownloadSteps.h"

#include "CommandContext.h"
#include "DeviceCommands.h"

#include "platform/messaging/MessageTarget.h"
#include "platform/text/TypedFormat.h"

#include "DBClass.h"
#include "FrameRequest.h"
#include "Hearthkit.h"
#include "Serial.h"

#include <QFileInfo>
#include <QWidget>

#include <filesystem>

namespace tidewire {

SessionEnd::~SessionEnd()
{
    // Also reached while an exception leaves the run: the session still ends, and a failure to end it cannot
    // replace the error being reported.
    try {
        Now();
    } catch (...) {
    }
}

void SessionEnd::Now(const std::optional<UnsettledSwitch>& unsettled)
{
    // Disarming before EndSession makes a second call, or the destructor after an explicit Now, do
    // nothing, even when EndSession throws.
    if (!m_armed)
        return;
    m_armed = false;
    m_commands.EndSession(unsettled);
}

bool StartSession(CommandContext& context, DeviceCommands& commands, SessionEnd& end, const SessionStart& how)
{
    if (!commands.Connect())
        return false;
    if (!commands.OpenPort()) {
        // Turns automatic port detection on, so the next command searches the ports before it uses
        // these settings.
        if (context.services.db)
            context.services.db->SetAutoDetect(1);
        context.ui.Ask(context.Text(how.openFailedKey), context.Text(how.openFailedCaption),
                       platform::MessageButtons::Ok, how.openFailedIcon);
        return false;
    }
    // From here every return, including the failures below, ends the session.
    end.Arm();
    // Skipped when the fast rate is not asked, no port settings are known, or they already name
    // 115200.
    if (how.fastRate && context.port.settings && context.port.settings->baud != kDownloadBaud) {
        const RateSwitchOutcome rateSwitch = commands.SwitchDeviceRate(kDownloadBaud);
        switch (rateSwitch.result) {
        case RateSwitch::Switched: break;
        case RateSwitch::Unsettled:
            // The device is there but may have changed its rate: it is brought back before the user reads why
            // the download stopped.
            end.Now(rateSwitch.unsettled);
            context.Message("DownloadErr", "pTip");
            return false;
        // These return with the end still armed, so the SessionEnd's destructor sends the ordinary
        // session end.
        case RateSwitch::Unanswered:
        case RateSwitch::Refused: context.Message("AutoCheckConnect", "pTip"); return false;
        }
        // After Switched, the stored port settings are handed to the serial object again.
        context.services.serial->SetPortSettings(*context.port.settings);
    }
    // The clock check's result becomes the start's result; the end stays armed either way.
    return commands.CheckDeviceClock();
}

SystemSettings ReadSystemSettings(const CommandContext& context)
{
    SystemSettings settings;
    if (context.services.db)
        context.services.db->GetSystemSettings(&settings);
    return settings;
}

QString UserFileFolder(const CommandContext& context, const SystemSettings& settings)
{
    // A folder in the settings wins; without a system service the setting is returned as it is,
    // even when empty.
    if (!settings.dirpath.isEmpty() || !context.services.system)
        return settings.dirpath;
    return context.services.system->GetDataFolder();
}

std::optional<QString> OpenUserFile(const SystemSettings& settings)
{
    // A flag of 0 means no open file, even while tempFile still names the last one; an empty name
    // also gives none.
    if (settings.isOpenedFile == 0 || settings.tempFile.isEmpty())
        return std::nullopt;
    return settings.tempFile;
}

bool SameFile(const QString& a, const QString& b)
{
    std::error_code error;
    // equivalent reports an error when either path does not exist; then the texts alone decide.
    const bool same = std::filesystem::equivalent(a.toStdString(), b.toStdString(), error);
    return error ? a == b : same;
}

// Sent also while the plug-in shuts down: the program, closing then, lists the complete file among its recent
// files instead of opening it.
void SendOpenRequest(const CommandContext& context, const QString& path)
{
    if (!context.ui.MainFrame())
        return;
    // The request lives on this stack frame and is passed by address, which relies on the send
    // waiting for the main frame.
    _FrameRequest request;
    request.code = FRAME_REQ_OPEN_FILE;
    request.param1 = 1;
    request.param2 = 1;
    request.path = path;
    request.broker = context.services.broker;
    request.runNamed = 0;
    request.followUp = 1;
    // The device is released before the send, so the caller's device work must already be
    // finished.
    if (context.releaseDevice)
        context.releaseDevice();
    platform::SendMessage(static_cast<QObject*>(context.ui.MainFrame()), WM_FRAME_REQUEST, 0,
                          reinterpret_cast<intptr_t>(&request));
}

void SendShowHome(const CommandContext& context)
{
    // Unlike the open request, nothing is sent while the program is closing.
    if (context.ui.IsClosing() || !context.ui.MainFrame())
        return;
    platform::SendMessage(static_cast<QObject*>(context.ui.MainFrame()), WM_SWITCH_VIEW, VIEW_HOME, 0);
}

void ShowDownloadFailure(const CommandContext& context, const DownloadResult& result)
{
    switch (result.failure) {
    // None can still carry two notices, shown in this order.
    case DownloadFailure::None:
        // The days are saved; only the detail asked for is missing.
        if (result.detailFailed)
            context.Message("DownloadErr", "pTip");
        if (!result.nightsLeftIn.isEmpty())
            context.ui.Ask(platform::FormatText(context.Text("RepairLeftNightsOut"), {result.nightsLeftIn}),
                           context.Text("pTip"), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
        return;
    case DownloadFailure::DeviceRead:
        context.Message("DownloadErr", "pTip");
        return;
    case DownloadFailure::SystemError:
        context.ui.MessageBox(context.Text("SystemError") + result.message, context.Text("pTip"));
        return;
    case DownloadFailure::NotAnArchive:
        context.Message("OpenFile", "pTip");
        return;
    case DownloadFailure::LeavesNights:
    case DownloadFailure::DamagedDate:
        context.ui.Ask(context.Text("WriteLosesNights"), context.Text("pTip"), platform::MessageButtons::Ok,
                       platform::MessageIcon::Warning);
        return;
    case DownloadFailure::RepairFailed:
        context.ui.Ask(context.Text("RepairNotWhole"), context.Text("pTip"), platform::MessageButtons::Ok,
                       platform::MessageIcon::Warning);
        return;
    case DownloadFailure::WriteFailed:
        // A write failure's own message is shown when it has one, under the NotOpenFileTip
        // caption.
        context.ui.Ask(result.message.isEmpty() ? context.Text("DownloadErr") : result.message,
                       context.Text("NotOpenFileTip"), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
        return;
    }
}

bool TellPathIsFolder(const CommandContext& context, const QString& path)
{
    // Only an existing directory counts; a missing path or a regular file returns false with
    // nothing shown.
    if (!QFileInfo(path).isDir())
        return false;
    context.ui.Ask(platform::FormatText(context.Text("PathIsFolder"), {path}), context.Text("pTip"),
                   platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    return true;
}

void DownloadPromptBoxes::ShowNewDays(bool newFile, int count)
{
    // newFile picks between the total and the update text, and count fills its placeholder.
    const QString text = platform::FormatText(m_context.Text(newFile ? "TotalRecord" : "UpdateRecord"), {count});
    m_context.ui.Ask(text, m_context.Text("pTip"), platform::MessageButtons::Ok, platform::MessageIcon::Information);
}

bool DownloadPromptBoxes::AskForDetail()
{
    return AskYes(m_context, "DownloadRaw", "RawTitle");
}

void StepDialogProgress::Show(bool visible)
{
    // Each progress method forwards unchanged to the matching dialog call of the context's user
    // interface.
    m_context.ui.StepShow(visible);
}

void StepDialogProgress::Range(int sectors)
{
    m_context.ui.StepRange(sectors);
}

void StepDialogProgress::Phase(int phase)
{
    m_context.ui.StepPhase(phase);
}

void StepDialogProgress::Position(int sectors)
{
    m_context.ui.StepPosition(sectors);
}

void LoadDialogProgress::Show()
{
    m_context.ui.LoadShow(true);
}

void LoadDialogProgress::SetRange(int steps)
{
    m_context.ui.LoadRange(steps);
}

void LoadDialogProgress::SetPos(int step)
{
    m_context.ui.LoadPosition(step);
}

void LoadDialogProgress::Hide()
{
    m_context.ui.LoadShow(false);
}

bool AskYes(const CommandContext& context, const char* textKey, const char* captionKey, platform::MessageIcon icon)
{
    // Only IDYES counts; No or any other return gives false.
    return context.ui.Ask(context.Text(textKey), context.Text(captionKey), platform::MessageButtons::YesNo, icon) ==
           platform::IDYES;
}

bool AskOk(const CommandContext& context, const QString& text, const char* captionKey, platform::MessageIcon icon)
{
    // An empty caption key gives an empty caption without a lookup; the key must not be null. Only
    // IDOK counts.
    return context.ui.Ask(text, captionKey[0] ? context.Text(captionKey) : QString(),
                          platform::MessageButtons::OkCancel, icon) == platform::IDOK;
}

}  // namespace tidewire
