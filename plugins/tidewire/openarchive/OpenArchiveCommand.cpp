/*
 * Runs the open-archive command. It picks the dialog's starting folder and shows the dialog. When
 * the dialog is accepted, it records the chosen folder in the shared state and the chosen file in
 * the settings, then sends the file to the main frame. SendOpenRequest is the only way a path
 * leaves this file, both with and without the dialog.
 */
#include "plugins/tidewire/openarchive/OpenArchiveCommand.h"

#include "plugins/tidewire/openarchive/OpenArchiveDialog.h"
#include "plugins/tidewire/openarchive/RemovableArchiveDrive.h"

#include "platform/dialogs/ModalDialog.h"
#include "platform/messaging/MessageTarget.h"

#include "FrameRequest.h"

#include <QWidget>

namespace openarchive {

namespace {

void SendOpenRequest(const OpenArchiveCommand& command, const QString& path)
{
    _FrameRequest request;
    request.code = FRAME_REQ_OPEN_FILE;
    request.param1 = 1;
    request.param2 = 1;
    request.path = path;
    request.broker = command.broker;
    request.runNamed = 0;
    request.followUp = 1;
    platform::SendMessage(static_cast<QObject*>(command.mainFrame), WM_FRAME_REQUEST, 0,
                          reinterpret_cast<intptr_t>(&request));
}

QString StartFolder(const OpenArchiveCommand& command, const OpenArchiveState& state)
{
    // After the first accepted open, the dialog starts in the last folder used. Before that, a
    // drive found by FindRemovableArchiveDrive among the mounted roots takes precedence over the
    // configured dirpath.
    if (!state.firstUse)
        return state.lastFolder;
    const QStringList roots = command.mountedRoots ? command.mountedRoots() : QStringList();
    if (const auto drive = FindRemovableArchiveDrive(roots, command.isRemovable))
        return *drive;
    return command.settings ? command.settings->dirpath : QString();
}

}  // namespace

void RunOpenArchive(const OpenArchiveCommand& command, OpenArchiveState& state)
{
    // Without settings, nothing is shown or sent.
    if (!command.settings)
        return;
    SystemSettings& settings = *command.settings;
    if (settings.isHideFileDialog) {
        if (!settings.tempFile.isEmpty())
            SendOpenRequest(command, settings.tempFile);
        return;
    }
    OpenArchiveSetup setup;
    setup.text = command.text;
    setup.indexPath = command.indexPath;
    setup.initialFolder = StartFolder(command, state);
    setup.openFilePath = settings.tempFile;
    if (!command.deviceTypeListPath.isEmpty())
        setup.deviceTypes.Load(command.deviceTypeListPath);
    setup.isRemovable = command.isRemovable;
    setup.busyTimeout = command.busyTimeout;

    COpenNewFileDlg dialog(std::move(setup), state, command.mainFrame);
    // Cancelling, or accepting with an empty path, changes nothing: state and tempFile are updated
    // only for an accepted choice.
    if (platform::RunModalDialog(dialog) != QDialog::Accepted || dialog.GetFilePath().isEmpty())
        return;
    state.lastFolder = dialog.GetFolder();
    state.firstUse = false;
    settings.tempFile = dialog.GetFilePath();
    SendOpenRequest(command, settings.tempFile);
}

}  // namespace openarchive
