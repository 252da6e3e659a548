// Opening a data file: the file is checked before anything of the open data changes (the source, the frame's
// file path, the stored row), the new source becomes the program's current one and opens, the stored row and the
// recent-file list follow, a file that opened incomplete says so, and an opened file gets its follow-up steps. An
// open whose nested window (a plug-in command's, a question) is up when closing begins goes no further once the
// window has ended: it opens nothing and asks nothing more.
#include "CIDataIO.h"
#include "DBClass.h"
#include "app/globals/Globals.h"
#include "app/globals/LanguageFormat.h"
#include "app/shell/DataFileCheck.h"
#include "app/shell/IncompleteFileNotice.h"
#include "app/shell/MainFrame.h"
#include "app/shell/RecentFiles.h"
#include "app/shell/RemovableBackup.h"
#include "app/shell/StoredSettings.h"
#include "platform/dialogs/MessageBox.h"

bool CMainFrame::OpenDataFile(_FrameRequest& request)
{
    ++m_openRequests;
    const int openRequestsBefore = m_openRequests;
    // A request without a path opens the current file again.
    const QString path = request.path.isEmpty() ? m_filePath : request.path;
    // A plug-in command that opens files (`runNamed`) opens this one, without asking for it in a file dialog.
    if (request.runNamed) {
        ChangeStoredSettings(m_db, [&path](SystemSettings& settings) {
            settings.isHideFileDialog = 1;
            settings.tempFile = path;
        });
        if (!request.name.empty())
            CallTransmitMsgString(request.name);
        StoreOpenFile();
    }
    // The command has sent its own open request for the file, which did the whole open.
    if (m_openRequests != openRequestsBefore)
        return true;
    // Closing began while the command's window was up: the file is only listed for the next start.
    if (m_closing) {
        ListFileOpenedAtClosing(path);
        return false;
    }

    // Until the file has passed the check, the open file, the frame's path and the stored row stay as they are.
    const DataFileCheck check = CheckDataFile(path);
    if (check.status == DataFileStatus::NotReadable) {
        platform::MessageBoxRequest box;
        box.text = check.systemError;
        box.caption = gLanguageMap["NotOpenFileTip"];
        box.icon = platform::MessageIcon::Warning;
        platform::ShowMessageBox(box);
        return false;
    }
    std::unique_ptr<CIDataIO> source = check.status == DataFileStatus::Ready ? m_makeSource(check.kind) : nullptr;
    if (!source) {
        platform::ShowMessageBox(gLanguageMap["FileError"]);
        return false;
    }

    // Every day of the new file loads; the backup copy of the old file is no longer the current file's.
    gSelectFrom = quillon::DateTime(1970, 1, 1);
    gSelectTo = quillon::DateTime(2127, 12, 31);
    gBackupSource.clear();
    gBackupPath.clear();
    if (gpData) {
        gpData->Close();
        delete gpData;
    }
    // The new source is the current one while it opens: the card's user file asks it for the model family.
    gpData = source.release();
    gIsSDCard = gpData->IsSDCard();
    m_filePath = path;
    if (!gpData->Open(m_filePath)) {
        request.followUp = 0;
        DropFailedSource();
        return true;
    }

    StoreOpenFile();
    if (m_db) {
        QString opened = m_filePath;
        m_db->UpdateFile(&opened);
    }
    RefillRecentFiles(m_db);
    ShowRecentFiles(gRecentFileList);
    // A file cut short opened with what it still holds: the user learns so once, here, and not at every reopen.
    if (gOpenFileMissing.Any()) {
        platform::ShowMessageBox(IncompleteFileText(gOpenFileMissing, gLanguageMap));
        if (m_closing)
            return true;
    }
    if (request.followUp)
        RunOpenFollowUps();
    return true;
}

void CMainFrame::ReopenDataFile()
{
    if (gpData) {
        gpData->Close();
        if (!gpData->Open(m_filePath))
            DropFailedSource();
    }
    if (m_activeView)
        m_activeView->update();
}

// A source that did not open never stays current: its file leaves the database and the recent list, the stored
// row names no open file, and the home view shows.
void CMainFrame::DropFailedSource()
{
    if (m_db)
        m_db->DeleteFile(m_filePath);
    ForgetRecentFile(m_filePath, gRecentFileList);
    delete gpData;
    gpData = nullptr;
    gIsSDCard = 0;
    StoreOpenFile();
    OnSwitchView(VIEW_HOME);
}

void CMainFrame::StoreOpenFile()
{
    const bool fileOpen = gpData != nullptr;
    const QString openFile = fileOpen ? m_filePath : QString();
    ChangeStoredSettings(m_db, [fileOpen, &openFile](SystemSettings& settings) {
        settings.isOpenedFile = fileOpen ? 1 : 0;
        settings.isHideFileDialog = 0;
        settings.tempFile = openFile;
    });
}

void CMainFrame::RunOpenFollowUps()
{
    // The device's settings and clock belong to the card, the device commands to an archive.
    const int card = gIsSDCard ? 1 : 0;
    SendMenuState("SettingDevice", card);
    SendMenuState("SettingWaveView", 1);
    SendMenuState("wavePrintSet", 1);
    SendMenuState("DeviceTime", 1 - card);
    SendMenuState("Download", 1 - card);
    SendMenuState("Time", 1 - card);

    gDailyPageGroup = 0;
    gDailyPage = 0;
    // The daily view is made anew also when it is shown, so that its pickers, period entry, first row and
    // selection state start from the new file's window, as they do for a view switched to.
    ShowNewView(VIEW_DAILY);

    if (gpData && gpData->GetPatientName().isEmpty()) {
        const QString question = gLanguageMap["CallNoRegisterInfo"];
        if (platform::ShowMessageBox(question, platform::MessageButtons::OkCancel) == platform::IDOK)
            platform::SendMessage(this, platform::WM_COMMAND, ID_REGISTER, 0);
    }

    // Closing may have begun while the question was up: from then on nothing more is asked.
    if (!m_closing)
        OfferBackupCopy();
}

void CMainFrame::SendMenuState(const char* name, int enable)
{
    _FrameRequest request;
    request.code = FRAME_REQ_ENABLE_COMMAND;
    request.param1 = 1;
    request.param2 = 1;
    request.name = name;
    request.enable = enable;
    platform::SendMessage(this, WM_FRAME_REQUEST, 0, reinterpret_cast<intptr_t>(&request));
}

void CMainFrame::OfferBackupCopy()
{
    if (!m_removableDrives.IsOnRemovableDrive(m_filePath) ||
        platform::ShowMessageBox(gLanguageMap["BakFile"], platform::MessageButtons::YesNo) != platform::IDYES)
        return;
    // An answer given once closing has begun copies nothing and tells nothing more.
    if (m_closing)
        return;
    SystemSettings stored = gSystemSettings;
    if (m_db)
        m_db->GetSystemSettings(&stored);
    const BackupOutcome outcome = MakeBackupCopy(m_filePath, stored.dirpath);
    if (outcome.error) {
        platform::ShowMessageBox(SubstituteNumber(gLanguageMap["ErrBakFile"], outcome.error));
        return;
    }
    platform::ShowMessageBox(gLanguageMap["SucBakFile"]);
    gBackupSource = m_filePath;
    gBackupPath = outcome.copyPath;
}
