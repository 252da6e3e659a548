#pragma once
// The program's single frame window. It owns the broker, the settings database object and the block it
// shares with the plug-in host; it binds the host, passes the commands 50000 to 60000 to it, switches
// between the views, keeps the recent-file list and answers the frame messages.
#include "FrameRequest.h"
#include "UiContext.h"
#include "app/shell/DataFileCheck.h"
#include "app/shell/FrameFit.h"
#include "app/shell/HostBinding.h"
#include "app/shell/NestedWindowWatch.h"
#include "app/shell/View.h"
#include "platform/display/Display.h"
#include "platform/display/FrameExtentsWatch.h"
#include "platform/drives/RemovableDrives.h"
#include "platform/printing/PrinterCatalog.h"
#include "platform/messaging/MessageTarget.h"

#include <QMainWindow>
#include <QList>
#include <QPointer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CIDataIO;
class CLoadingData;
class DBClass;
class IRelaymint;
class QAction;
class QScrollArea;
class QToolBar;

inline constexpr int AFX_IDW_TOOLBAR = 0xE800;
inline constexpr int AFX_IDW_PANE_FIRST = 0xE900;
inline constexpr int kMinFrameWidth = 1024;
inline constexpr int kMinFrameHeight = 768;

class CMainFrame : public QMainWindow, public platform::MessageTarget
{
public:
    // `hostLibrary` names the plug-in host library to bind.
    explicit CMainFrame(std::string hostLibrary = kHostLibrary);
    ~CMainFrame() override;

    // Builds the frame: home view, display offer, loading dialog, broker and database, settings, recent
    // files, the host's menus and toolbars. False when the frame cannot be built.
    bool OnCreate();
    // The first view's initial update; runs once after OnCreate.
    void InitialUpdateFrame();

    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    // Shows view `viewId`: 1 when it is already shown, else 0 (also when no view exists for the id).
    int OnSwitchView(int viewId);
    intptr_t OnRedrawView();
    intptr_t OnFrameRequest(_FrameRequest* request);
    void OnCommand(unsigned commandId);
    void OnPluginCommand(unsigned commandId);
    void FillRecentFiles();

    QString GetFilePath() const { return m_filePath; }
    void GetInstanceObject(IRelaymint** broker) const { *broker = m_broker; }

    // Which view a view id makes; the home view is there from the start.
    void SetViewFactory(int viewId, ViewFactory factory);
    CView* ActiveView() const { return m_activeView; }
    int CurrentViewId() const { return m_currentViewId; }

    bool IsHostBound() const { return m_host.IsBound(); }
    UiContext& Context() { return m_uiContext; }
    QToolBar* MainToolBar() const { return m_mainToolBar; }

    void CallTransmitMsgString(std::string itemName);
    void CallChangeUI(std::string name, int enable);

    // How the frame tells a file on a removable drive, whose backup copy it offers after opening it.
    void SetRemovableDrives(platform::RemovableDrives drives) { m_removableDrives = std::move(drives); }
    // What makes the data source for a kind of file (by default the program's own sources).
    using SourceMaker = std::function<std::unique_ptr<CIDataIO>(DataFileKind)>;
    void SetSourceMaker(SourceMaker maker) { m_makeSource = std::move(maker); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;  // least size and fitting into the screen

private:
    void OfferDisplayMode(bool atStart);
    void BindHost();
    void DockPluginToolBars();
    QList<QToolBar*> PluginToolBars() const;
    QList<QAction*> CommandActions() const;
    void ConnectCommandSources();
    void AssignCommandKeys();
    void UpdatePluginCommands();
    void RefreshToolTips();
    void RefreshAfterCommand();
    void CopyLanguageTable();
    void StoreSettingsWithoutTempFile();
    CView* CreateView(int viewId);
    void ShowNewView(int viewId);
    void RetireView(CView* view);
    QScrollArea* MakeViewArea();
    void ApplyLeastSize();
    void FitIntoTheScreen();
    void FitToTheDecorations();
    void OnClose();

    // A request that replaces the open data or the view (open, reopen, view switch) waits while a nested
    // window runs: the frame keeps a copy, answers the sender at once and carries the held requests out in the
    // order they came once the last nested window has ended (MainFrameHeldRequests.cpp).
    struct HeldRequest
    {
        uint32_t message = 0;
        uintptr_t wParam = 0;
        _FrameRequest request;  // for WM_FRAME_REQUEST
    };
    static bool ReplacesDataOrView(uint32_t message, intptr_t lParam);
    void ForgetHeldRequestsReplacedBy(uint32_t message, intptr_t lParam);
    void HoldRequest(uint32_t message, uintptr_t wParam, intptr_t lParam);
    void CarryOutHeldRequests();
    // Once closing has begun: a file to be opened is only listed among the recent files.
    void ListHeldOpensAtClosing();
    void ListFileOpenedAtClosing(const QString& path);
    intptr_t OnMessageWhileClosing(uint32_t message, intptr_t lParam);

    // Opening a data file (request code 2) and opening it again (code 1). False when the request ends
    // without the closing redraw.
    bool OpenDataFile(_FrameRequest& request);
    void ReopenDataFile();
    void DropFailedSource();
    // The stored row names the open file (or none) and the file dialog is shown again.
    void StoreOpenFile();
    void RunOpenFollowUps();
    void SendMenuState(const char* name, int enable);
    void OfferBackupCopy();

    int m_currentViewId = VIEW_HOME;
    QToolBar* m_mainToolBar = nullptr;
    UiContext m_uiContext;
    std::string m_hostLibrary;
    HostBinding m_host;
    IRelaymint* m_broker = nullptr;
    QString m_filePath;
    DBClass* m_db = nullptr;
    platform::RemovableDrives m_removableDrives;
    platform::CupsPrinterCatalog m_printers;
    SourceMaker m_makeSource;
    FrameFit m_frameFit{QSize(kMinFrameWidth, kMinFrameHeight)};
    // The decorations may change after the new state and size that go with them.
    platform::FrameExtentsWatch m_frameExtentsWatch{this, [this] { FitToTheDecorations(); }};
    int m_openRequests = 0;  // open requests that got as far as the file; tells a nested open

    platform::DisplayMode m_savedMode;
    std::unique_ptr<CLoadingData> m_loadingDialog;
    std::map<int, ViewFactory> m_viewFactories;
    QScrollArea* m_viewArea = nullptr;  // the frame's inside, holding the active view
    QPointer<CView> m_activeView;
    std::vector<QPointer<CView>> m_retiredViews;  // replaced views waiting for the end of the event being handled
    std::deque<HeldRequest> m_heldRequests;
    bool m_closing = false;  // from the close event on
    NestedWindowWatch m_nestedWindows;
};
