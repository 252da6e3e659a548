#include "app/shell/MainFrame.h"
#include "app/views/daily/CCDiaily.h"

#include "DBClass.h"
#include "IRelaymint.h"
#include "app/detailview/CDetail.h"
#include "app/globals/Globals.h"
#include "app/globals/LanguageHyphenation.h"
#include "platform/hyphen/Hyphenation.h"
#include "app/globals/LoadingData.h"
#include "app/shell/DisplayOffer.h"
#include "app/shell/QuillonApplication.h"
#include "app/shell/QuillonPlatformView.h"
#include "app/shell/RecentFiles.h"
#include "app/shell/SourceFactory.h"
#include "app/shell/StoredSettings.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/WidgetFace.h"
#include "platform/guard/CommandGuard.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QToolBar>

#include <algorithm>

namespace {

const QString kFrameTitle = QStringLiteral("Quillon KvPAP Data Analysis Software");

quillon::DateTime Now()
{
    const QDateTime now = platform::CurrentDateTime();
    return quillon::DateTime(now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                             now.time().minute(), now.time().second());
}

bool IsPluginCommand(unsigned id) { return id >= ID_PLUGIN_FIRST && id <= ID_PLUGIN_LAST; }
bool IsLanguageCommand(unsigned id) { return id >= ID_LANGUAGE_FIRST && id <= ID_LANGUAGE_LAST; }
// The report views' print commands: print, print direct, print preview.
bool IsViewPrintCommand(unsigned id) { return id >= ID_FILE_PRINT && id <= ID_FILE_PRINT_PREVIEW; }

unsigned CommandIdOf(const QAction* action) { return action->data().toUInt(); }

// The broker and what it hands out live as long as the process; a frame made later takes the same one.
IRelaymint*& ProcessBroker()
{
    static IRelaymint* broker = nullptr;
    return broker;
}

}  // namespace

CMainFrame::CMainFrame(std::string hostLibrary)
    : QMainWindow(nullptr), platform::MessageTarget(this), m_hostLibrary(std::move(hostLibrary)),
      m_makeSource([this](DataFileKind kind) { return MakeDataSource(kind, m_broker); }),
      m_nestedWindows([this] { CarryOutHeldRequests(); })
{
    setMinimumSize(kMinFrameWidth, kMinFrameHeight);
    m_viewArea = MakeViewArea();
    setCentralWidget(m_viewArea);
    m_viewFactories[VIEW_HOME] = [](QWidget* frame) { return new CQuillonPlatformView(frame); };
    m_viewFactories[VIEW_DAILY] = [this](QWidget* frame) {
        return new CCDiaily(frame, DailyFrameLink{this, [this] { return m_filePath; }, m_broker, &m_printers});
    };
    m_viewFactories[VIEW_DETAIL] = [this](QWidget* frame) { return new CDetail(frame, COperateXML(), &m_printers); };
    // A paint never waits for a language's patterns: a word they had to break broke nowhere until they arrive,
    // and the view is drawn once more then.
    platform::Hyphenation::SetPatternsArrivalListener([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_activeView)
                    m_activeView->update();
            },
            Qt::QueuedConnection);
    });
}

CMainFrame::~CMainFrame()
{
    platform::Hyphenation::SetPatternsArrivalListener({});
    if (gLoadingDlg == m_loadingDialog.get())
        gLoadingDlg = nullptr;
    // Views replaced since control was last in the event loop have no parent that would take them along.
    for (const QPointer<CView>& view : m_retiredViews)
        delete view.data();
}

bool CMainFrame::OnCreate()
{
    // The home view comes first: it makes the recent-file list that the host is given.
    m_activeView = CreateView(VIEW_HOME);
    if (!m_activeView)
        return false;
    m_viewArea->setWidget(m_activeView);

    m_uiContext.app = nullptr;
    m_uiContext.mainFrame = nullptr;
    m_uiContext.dc = nullptr;
    m_uiContext.displayChanged = 0;
    OfferDisplayMode(true);

    setWindowTitle(kFrameTitle);
    gSelectTo = Now();

    m_mainToolBar = new QToolBar(this);
    m_mainToolBar->setObjectName(QString::number(AFX_IDW_TOOLBAR));
    m_mainToolBar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, m_mainToolBar);
    m_mainToolBar->hide();

    m_loadingDialog = std::make_unique<CLoadingData>();
    gLoadingDlg = m_loadingDialog.get();

    CreateInstanceObject(&ProcessBroker());
    m_broker = ProcessBroker();
    if (m_broker)
        m_broker->GetDBObject(&m_db);

    if (m_db)
        ChangeStoredSettings(m_db, [](SystemSettings& settings) { settings.isOpenedFile = 0; });
    FillRecentFiles();

    m_uiContext.mainFrame = this;
    BindHost();
    return true;
}

void CMainFrame::BindHost()
{
    const bool bound = m_host.Load(m_hostLibrary);
    m_uiContext.dc = this;
    m_uiContext.fileList = gRecentFileList;
    if (!bound)
        return;

    m_host.CallCreateUI(&m_uiContext);
    gLanguageId = m_uiContext.languageCommand;
    ReadHyphenationAhead(gLanguageId);
    DockPluginToolBars();
    CopyLanguageTable();
    ConnectCommandSources();
    AssignCommandKeys();
    UpdatePluginCommands();
    RefreshToolTips();
}

void CMainFrame::InitialUpdateFrame()
{
    // The loop that takes over once the frame is up is the program's own; deeper ones are nested windows'.
    m_nestedWindows.LearnOwnLoopLevel();
    if (m_activeView)
        m_activeView->OnInitialUpdate();
}

void CMainFrame::OfferDisplayMode(bool atStart)
{
    if (!atStart) {
        if (m_uiContext.displayChanged)
            platform::ChangeDisplayMode(m_savedMode);
        return;
    }
    m_savedMode = platform::CurrentDisplayMode();
    m_uiContext.savedMode = m_savedMode;
    if (!ShouldOfferDisplaySwitch(m_savedMode.width, m_savedMode.height))
        return;
    if (platform::ShowMessageBox(QStringLiteral("Low resolution. Do you want a more suitable screen resolution?"),
                                 platform::MessageButtons::OkCancel) != platform::IDOK)
        return;
    platform::DisplayMode wanted = m_savedMode;
    wanted.width = kOfferedWidth;
    wanted.height = kOfferedHeight;
    const int result = platform::ChangeDisplayMode(wanted);
    if (result != platform::DISP_CHANGE_SUCCESSFUL)
        platform::ShowMessageBox(QStringLiteral("Resolution adjustment failed! error code: %1").arg(result));
    else
        m_uiContext.displayChanged = 1;
}

// The plug-in toolbars stand in their order to the left of the (hidden) main toolbar.
void CMainFrame::DockPluginToolBars()
{
    for (QToolBar* bar : PluginToolBars()) {
        insertToolBar(m_mainToolBar, bar);
        bar->show();
    }
}

// The toolbars the host made, in its order, without empty slots.
QList<QToolBar*> CMainFrame::PluginToolBars() const
{
    QList<QToolBar*> bars;
    for (int i = 0; i < std::clamp(m_uiContext.toolBarCount, 0, kMaxPluginToolBars); ++i)
        if (QToolBar* bar = m_uiContext.pluginToolBars[static_cast<size_t>(i)])
            bars << bar;
    return bars;
}

// Every action of the menu bar (two levels deep) and of the plug-in toolbars.
QList<QAction*> CMainFrame::CommandActions() const
{
    QList<QAction*> actions;
    auto add = [&actions](const QList<QAction*>& more) {
        for (QAction* action : more)
            if (!actions.contains(action))
                actions << action;
    };
    if (QMenuBar* bar = qobject_cast<QMenuBar*>(menuWidget())) {
        for (QAction* entry : bar->actions()) {
            add({entry});
            if (QMenu* menu = entry->menu()) {
                add(menu->actions());
                for (QAction* item : menu->actions())
                    if (item->menu())
                        add(item->menu()->actions());
            }
        }
    }
    for (QToolBar* bar : PluginToolBars())
        add(bar->actions());
    return actions;
}

// A command goes to the active view first; those in the host's range that it leaves go to the host.
// A command that fails is reported by the guard and changes nothing further.
void CMainFrame::OnCommand(unsigned commandId)
{
    platform::RunGuarded([commandId] { return "command " + std::to_string(commandId); },
                         [&] {
                             if (m_activeView && m_activeView->OnCommand(commandId))
                                 return;
                             if (IsPluginCommand(commandId))
                                 OnPluginCommand(commandId);
                         },
                         &TellUserCommandFailed);
}

// Menu and toolbar actions carry their command id.
void CMainFrame::ConnectCommandSources()
{
    for (QAction* action : CommandActions()) {
        connect(action, &QAction::triggered, this, [this, action] { OnCommand(CommandIdOf(action)); });
        if (QMenu* menu = action->menu())
            connect(menu, &QMenu::aboutToShow, this, [this] { UpdatePluginCommands(); });
    }
}

// Ctrl+P prints: the key belongs to the print entry the host made from the system menus.
void CMainFrame::AssignCommandKeys()
{
    for (QAction* action : CommandActions())
        if (CommandIdOf(action) == ID_FILE_PRINT)
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
}

// What the command update does for the host's commands: every command with an id in the range is
// enabled (an entry the host took the id from stays grey), the print commands only while the active view
// has a report to print, and the current language is checked.
void CMainFrame::UpdatePluginCommands()
{
    for (QAction* action : CommandActions()) {
        const unsigned id = CommandIdOf(action);
        if (!IsPluginCommand(id))
            continue;
        action->setEnabled(!IsViewPrintCommand(id) || (m_activeView && m_activeView->PrintsReport()));
        if (IsLanguageCommand(id)) {
            action->setCheckable(true);
            action->setChecked(static_cast<int>(id) == m_uiContext.languageCommand);
        }
    }
}

void CMainFrame::RefreshToolTips()
{
    for (QToolBar* bar : PluginToolBars()) {
        for (QAction* action : bar->actions()) {
            const auto name = m_uiContext.commandNames.find(static_cast<int>(CommandIdOf(action)));
            if (name != m_uiContext.commandNames.end())
                action->setToolTip(gLanguageMap[name->second]);
        }
    }
}

void CMainFrame::CopyLanguageTable()
{
    if (!m_uiContext.languageMap)
        return;
    gLanguageMap = *m_uiContext.languageMap;
    const auto face = gLanguageMap.find("SystemFont");
    if (face != gLanguageMap.end())
        platform::UseWidgetFace(face->second);
}

void CMainFrame::OnPluginCommand(unsigned commandId)
{
    if (IsLanguageCommand(commandId)) {
        m_uiContext.languageCommand = static_cast<int>(commandId);
        gLanguageId = static_cast<int32_t>(commandId);
        ReadHyphenationAhead(gLanguageId);
    }
    if (!m_host.IsBound())
        return;
    m_uiContext.languageChanged = 0;
    m_uiContext.app = QCoreApplication::instance();
    m_uiContext.savedMode = m_savedMode;
    // The host keeps the command id of an entry it re-captions only while the entry is enabled: the
    // frame's own greying of the print commands is lifted for the call and put back by the update.
    for (QAction* action : CommandActions())
        if (IsViewPrintCommand(CommandIdOf(action)))
            action->setEnabled(true);
    m_host.CallTransmitMsg(commandId, &m_uiContext);
    CopyLanguageTable();
    RefreshAfterCommand();
}

void CMainFrame::RefreshAfterCommand()
{
    UpdatePluginCommands();
    // What a host command changed (the wave settings the detail view reads at every paint, for one) shows at once.
    if (m_activeView)
        m_activeView->update();
    if (!m_uiContext.languageChanged)
        return;
    RefreshToolTips();
    if (m_activeView)
        m_activeView->OnLanguageChanged();
}

void CMainFrame::CallTransmitMsgString(std::string itemName)
{
    m_host.CallTransmitMsgString(itemName);
}

void CMainFrame::CallChangeUI(std::string name, int enable)
{
    if (!m_host.IsBound())
        return;
    _MenuItemState state;
    state.name = std::move(name);
    state.enable = enable;
    m_host.CallChangeUI(&state);
    UpdatePluginCommands();
}

void CMainFrame::FillRecentFiles()
{
    RefillRecentFiles(m_db);
}

intptr_t CMainFrame::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // From the moment closing begins, no request opens a file, switches a view or runs a command: the host
    // shuts the plug-ins down and lets events through while their commands end.
    if (m_closing)
        return OnMessageWhileClosing(message, lParam);
    if (ReplacesDataOrView(message, lParam)) {
        ForgetHeldRequestsReplacedBy(message, lParam);
        // A request waits while a nested window runs, and behind the requests that came before it and still
        // wait: one of those may show a message, in which newer requests arrive and are held behind this one.
        if (m_nestedWindows.InsideNestedWindow() || !m_heldRequests.empty()) {
            HoldRequest(message, wParam, lParam);
            if (!m_nestedWindows.InsideNestedWindow())
                CarryOutHeldRequests();
            return 0;
        }
    }
    switch (message) {
    case WM_FRAME_REQUEST:
        return OnFrameRequest(reinterpret_cast<_FrameRequest*>(lParam));
    case WM_SWITCH_VIEW:
        return OnSwitchView(static_cast<int>(wParam));
    case WM_REDRAW_VIEW:
        return OnRedrawView();
    case platform::WM_COMMAND:
        OnCommand(static_cast<unsigned>(wParam & 0xFFFF));
        return 0;
    default:
        return 0;
    }
}

intptr_t CMainFrame::OnRedrawView()
{
    if (m_activeView)
        m_activeView->update();
    return 0;
}

void CMainFrame::StoreSettingsWithoutTempFile()
{
    ChangeStoredSettings(m_db, [](SystemSettings& settings) { settings.tempFile.clear(); });
}

void CMainFrame::OnClose()
{
    StoreSettingsWithoutTempFile();
    OfferDisplayMode(false);
    m_host.CallTransmitMsg(ID_SHUTDOWN, &m_uiContext);
}

// The frame always closes, with or without the host: the window goes and the event loop ends with it.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    m_closing = true;
    ListHeldOpensAtClosing();
    OnClose();
    event->accept();
}
