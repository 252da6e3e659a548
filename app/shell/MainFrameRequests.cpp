// WM_FRAME_REQUEST: what the home view, the report views, the plug-ins and the frame itself ask of it.
#include "DBClass.h"
#include "IRelaymint.h"
#include "app/globals/Globals.h"
#include "app/shell/MainFrame.h"

intptr_t CMainFrame::OnFrameRequest(_FrameRequest* request)
{
    if (!request)
        return 0;
    if (!m_broker && request->broker) {
        m_broker = request->broker;
        m_broker->GetDBObject(&m_db);
    }
    // Every request, a reload among them, takes the stored settings afresh.
    if (m_db)
        m_db->GetSystemSettings(&gSystemSettings);
    // An open takes its file as the frame's only once the file has opened.
    if (!request->path.isEmpty() && request->code != FRAME_REQ_OPEN_FILE)
        m_filePath = request->path;

    switch (request->code) {
    case FRAME_REQ_REOPEN:
        if (m_broker && !m_filePath.isEmpty())
            ReopenDataFile();
        break;
    case FRAME_REQ_OPEN_FILE:
        if (!OpenDataFile(*request))
            return 0;
        break;
    case FRAME_REQ_SELECT_COMMAND:
        OnPluginCommand(static_cast<unsigned>(request->commandId));
        CallChangeUI("SettingView", 0);
        break;
    case FRAME_REQ_CREATE_ARCHIVE:
    case FRAME_REQ_DOWNLOAD:
    case FRAME_REQ_SETTING_COMMU:
    case FRAME_REQ_OPEN_ARCHIVE:
        if (request->runNamed)
            CallTransmitMsgString(request->name);
        break;
    case FRAME_REQ_ENABLE_COMMAND:
        CallChangeUI(request->name, request->enable);
        break;
    default:
        // Reloading the settings and redrawing are done for every request.
        break;
    }
    OnRedrawView();
    return 0;
}
