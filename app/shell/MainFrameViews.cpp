// View switching: every switch makes the view anew and destroys the one it replaces.
#include "app/globals/Globals.h"
#include "app/shell/MainFrame.h"
#include "app/shell/RecentFiles.h"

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
    if (m_viewFactories.find(viewId) == m_viewFactories.end())
        return 0;

    CView* oldView = m_activeView;
    if (viewId == VIEW_HOME) {
        StoreSettingsWithoutTempFile();
        FillRecentFiles();
    }
    CView* newView = CreateView(viewId);
    if (!newView)
        return 0;
    newView->OnInitialUpdate();

    if (viewId == VIEW_HOME) {
        ShowRecentFiles(gRecentFileList);
        if (gRecentFileList)
            gRecentFileList->show();
    } else if (gRecentFileList && gRecentFileList->parent() != newView) {
        gRecentFileList->hide();
    }

    if (oldView) {
        oldView->hide();
        takeCentralWidget();
        delete oldView;
    }
    m_activeView = newView;
    newView->setObjectName(QString::number(AFX_IDW_PANE_FIRST));
    setCentralWidget(newView);
    newView->show();

    m_currentViewId = viewId;
    UpdatePluginCommands();
    newView->update();
    return 0;
}
