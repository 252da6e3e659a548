// Requests that replace the open data or the view while a nested window runs. A device command ends on its
// worker thread and its request reaches the frame inside whatever event loop runs at that moment: a print
// preview, a context menu or a message box of the very view that the request would destroy. The frame keeps a
// copy of such a request (the sender is answered at once), and carries it out from its own event loop level as
// soon as the last nested window has ended. A newer request replaces a held one; nothing is held past closing.
#include "app/shell/MainFrame.h"

bool CMainFrame::ReplacesDataOrView(uint32_t message, intptr_t lParam)
{
    if (message == WM_SWITCH_VIEW)
        return true;
    if (message != WM_FRAME_REQUEST || !lParam)
        return false;
    const int code = reinterpret_cast<const _FrameRequest*>(lParam)->code;
    return code == FRAME_REQ_OPEN_FILE || code == FRAME_REQ_REOPEN;
}

void CMainFrame::HoldRequest(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    HeldRequest held;
    held.message = message;
    held.wParam = wParam;
    if (message == WM_FRAME_REQUEST)
        held.request = *reinterpret_cast<const _FrameRequest*>(lParam);
    m_heldRequest = std::move(held);
    m_nestedWindows.Arm();
}

void CMainFrame::CarryOutHeldRequest()
{
    if (!m_heldRequest)
        return;
    HeldRequest held = std::move(*m_heldRequest);
    m_heldRequest.reset();
    if (held.message == WM_FRAME_REQUEST)
        OnFrameRequest(&held.request);
    else
        OnSwitchView(static_cast<int>(held.wParam));
}

void CMainFrame::DropHeldRequest()
{
    m_heldRequest.reset();
    m_nestedWindows.Disarm();
}
