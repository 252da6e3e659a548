// View switching: every switch makes the view anew and destroys the one it replaces once the event being handled
// is over.
#include "app/globals/Globals.h"
#include "app/shell/MainFrame.h"
#include "app/shell/RecentFiles.h"

#include <QScrollArea>

void CMainFrame::SetViewFactory(int viewId, ViewFactory factory)
{
    m_viewFactories[viewId] = std::move(factory);
}

CView* CMainFrame::CreateView(int viewId)
{
    const auto factory = m_viewFactories.find(viewId);
    if (factory == m_viewFactories.end() || !factory->second)
        return nullptr;
    CView* view = factory->second(this);
    if (!view)
        return nullptr;
    view->setObjectName(QString::number(viewId));
    view->setGeometry(0, 0, kMinFrameWidth, kMinFrameHeight);
    return view;
}

int CMainFrame::OnSwitchView(int viewId)
{
    if (viewId == m_currentViewId)
        return 1;
    ShowNewView(viewId);
    return 0;
}

// Makes view `viewId` anew and shows it in place of the active one, also when that is a view of the same id.
void CMainFrame::ShowNewView(int viewId)
{
    if (m_viewFactories.find(viewId) == m_viewFactories.end())
        return;

    CView* oldView = m_activeView;
    if (viewId == VIEW_HOME) {
        StoreSettingsWithoutTempFile();
        FillRecentFiles();
    }
    CView* newView = CreateView(viewId);
    if (!newView)
        return;
    newView->OnInitialUpdate();

    if (viewId == VIEW_HOME) {
        ShowRecentFiles(gRecentFileList);
        if (gRecentFileList)
            gRecentFileList->show();
    } else if (gRecentFileList && gRecentFileList->parent() != newView) {
        gRecentFileList->hide();
    }

    if (oldView)
        RetireView(oldView);
    m_activeView = newView;
    newView->setObjectName(QString::number(AFX_IDW_PANE_FIRST));
    m_viewArea->setWidget(newView);
    newView->show();

    m_currentViewId = viewId;
    UpdatePluginCommands();
    newView->update();
}

// The switch may run inside one of the old view's own handlers (a click on the home page opens a file), which goes
// on using the view, and Qt the widget, once the switch has returned: the view leaves the frame at once and is
// destroyed when control is back in the event loop, or with the frame.
void CMainFrame::RetireView(CView* view)
{
    view->OnReplaced();
    view->hide();
    if (m_viewArea->widget() == view)
        m_viewArea->takeWidget();
    view->setParent(nullptr);
    std::erase_if(m_retiredViews, [](const QPointer<CView>& retired) { return retired.isNull(); });
    m_retiredViews.emplace_back(view);
    view->deleteLater();
}
