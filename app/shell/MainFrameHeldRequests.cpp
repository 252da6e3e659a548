// Requests that replace the open data or the view while a nested window runs. A device command ends on its
// worker thread and its request reaches the frame inside whatever event loop runs at that moment: a print
// preview, a context menu or a message box of the very view that the request would destroy. The frame keeps a
// copy of such a request (the sender is answered at once), and carries the held requests out in the order they
// came, from its own event loop level, as soon as the last nested window has ended. A request that comes at the
// program's own level while others still wait joins them at the end, so that one held while an earlier request
// shows its message never overtakes it. Only a newer open replaces a held open (and whatever was held before
// it); a newer view switch or reopen replaces an older one of its kind.
// Once closing has begun, nothing is carried out: the file of a held open is only listed among the recent files.
#include "DBClass.h"
#include "app/shell/MainFrame.h"

#include <algorithm>

namespace {

enum class RequestKind { Open, Reopen, ViewSwitch, Other };

RequestKind KindOf(uint32_t message, const _FrameRequest* request)
{
    if (message == WM_SWITCH_VIEW)
        return RequestKind::ViewSwitch;
    if (message != WM_FRAME_REQUEST || !request)
        return RequestKind::Other;
    if (request->code == FRAME_REQ_OPEN_FILE)
        return RequestKind::Open;
    if (request->code == FRAME_REQ_REOPEN)
        return RequestKind::Reopen;
    return RequestKind::Other;
}

}  // namespace

bool CMainFrame::ReplacesDataOrView(uint32_t message, intptr_t lParam)
{
    return KindOf(message, reinterpret_cast<const _FrameRequest*>(lParam)) != RequestKind::Other;
}

void CMainFrame::ForgetHeldRequestsReplacedBy(uint32_t message, intptr_t lParam)
{
    const RequestKind newer = KindOf(message, reinterpret_cast<const _FrameRequest*>(lParam));
    if (newer == RequestKind::Open) {
        m_heldRequests.clear();
        return;
    }
    std::erase_if(m_heldRequests, [newer](const HeldRequest& held) {
        return KindOf(held.message, &held.request) == newer;
    });
}

void CMainFrame::HoldRequest(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    HeldRequest held;
    held.message = message;
    held.wParam = wParam;
    if (message == WM_FRAME_REQUEST)
        held.request = *reinterpret_cast<const _FrameRequest*>(lParam);
    m_heldRequests.push_back(std::move(held));
    m_nestedWindows.Arm();
}

void CMainFrame::CarryOutHeldRequests()
{
    // A request carried out may open a nested window in which newer ones are held: they follow in turn.
    while (!m_heldRequests.empty() && !m_closing) {
        HeldRequest held = std::move(m_heldRequests.front());
        m_heldRequests.pop_front();
        if (held.message == WM_FRAME_REQUEST)
            OnFrameRequest(&held.request);
        else
            OnSwitchView(static_cast<int>(held.wParam));
    }
    if (m_heldRequests.empty())
        m_nestedWindows.Disarm();
}

void CMainFrame::ListHeldOpensAtClosing()
{
    for (const HeldRequest& held : m_heldRequests)
        if (KindOf(held.message, &held.request) == RequestKind::Open)
            ListFileOpenedAtClosing(held.request.path);
    m_heldRequests.clear();
    m_nestedWindows.Disarm();
}

// A file that was to be opened while the program closes (a download that has just ended) is not opened, and
// the stored row names no file to reopen; the file is listed among the recent files for the next start.
void CMainFrame::ListFileOpenedAtClosing(const QString& path)
{
    if (m_db && !path.isEmpty() && CheckDataFile(path).status == DataFileStatus::Ready) {
        QString listed = path;
        m_db->UpdateFile(&listed);
    }
}

intptr_t CMainFrame::OnMessageWhileClosing(uint32_t message, intptr_t lParam)
{
    const auto* request = reinterpret_cast<const _FrameRequest*>(lParam);
    if (KindOf(message, request) == RequestKind::Open)
        ListFileOpenedAtClosing(request->path);
    return 0;
}
