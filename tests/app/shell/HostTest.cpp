// Start-up with a plug-in host: CreateUI, the toolbars, commands passed to TransmitMsg, the language
// check marks and tool tips, the home page's requests, and the shut-down command on close.
#include "ShellFixture.h"
#include "TestHostLog.h"

#include "app/globals/Globals.h"
#include "app/shell/MainFrame.h"
#include "app/shell/QuillonPlatformApp.h"
#include "platform/library/SharedLibrary.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolBar>

namespace {

// This is the test plug-in host; the fixture and the app both load it by this name.
constexpr const char* kTestHost = "libQuillonTestHost.so";

class HostTest : public ShellTest
{
protected:
    // Members are built before this body runs, so the app already exists here. The log is still
    // reset before SetUp calls InitInstance, so counts such as createUiCalls cover only this
    // test's start-up.
    HostTest()
    {
        m_library = platform::SharedLibrary::load(kTestHost);
        auto* logOf = m_library.function<TestHostLog*()>("TestHostLogOf");
        if (logOf) {
            m_log = logOf();
            *m_log = TestHostLog{};
        }
    }

    void SetUp() override
    {
        // A null log means the library or its TestHostLogOf function did not load, and the
        // library's error text says why.
        ASSERT_NE(m_log, nullptr) << m_library.error();
        ASSERT_TRUE(m_app.InitInstance({}));
        m_frame = m_app.MainFrame();
        ASSERT_TRUE(m_frame->IsHostBound());
    }

    // Language and command actions carry their id in data(). The first action holding the id is
    // returned, or nullptr if none does.
    QAction* ActionOf(unsigned id) const
    {
        for (QAction* action : m_frame->findChildren<QAction*>())
            if (action->data().toUInt() == id)
                return action;
        return nullptr;
    }
    QToolBar* PluginToolBar(int index) const
    {
        return m_frame->Context().pluginToolBars[static_cast<size_t>(index)];
    }
    // The press goes to whichever view is active at the time.
    void ClickHome(QPoint point)
    {
        QWidget* view = m_frame->ActiveView();
        QMouseEvent press(QEvent::MouseButtonPress, point, view->mapToGlobal(point), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
    }

    // Members are destroyed in reverse order, so m_app is torn down while m_library still holds
    // its handle.
    platform::SharedLibrary m_library;
    TestHostLog* m_log = nullptr;
    CQuillonPlatformApp m_app{kTestHost};
    CMainFrame* m_frame = nullptr;
};

TEST_F(HostTest, CreateUiSeesTheFrameAndTheListAndItsToolBarsStandInOrder)
{
    // CreateUI is called exactly once and receives both the frame and the recent-file list, whose
    // first column is headed File.
    EXPECT_EQ(m_log->createUiCalls, 1);
    EXPECT_EQ(m_log->frameSeen, m_frame);
    ASSERT_NE(m_log->fileListSeen, nullptr);
    EXPECT_EQ(m_log->fileListSeen, gRecentFileList.data());
    EXPECT_EQ(gRecentFileList->horizontalHeaderItem(0)->text(), QStringLiteral("File"));

    // Activating the layout places the toolbars now, so their x positions can be compared.
    m_frame->layout()->activate();
    // Each toolbar must start further right than the one before, which puts them on one line in
    // the host's order.
    int previousRight = -1;
    for (int i = 0; i < kTestToolBarCount; ++i) {
        QToolBar* bar = PluginToolBar(i);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(m_frame->toolBarArea(bar), Qt::TopToolBarArea);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_GT(bar->x(), previousRight) << "toolbar " << i;
        previousRight = bar->x();
    }
    // The frame's own main toolbar stays hidden while the host's bars are shown.
    EXPECT_FALSE(m_frame->MainToolBar()->isVisible());

    EXPECT_EQ(gLanguageId, static_cast<int32_t>(kTestLanguageEnglish));
    EXPECT_EQ(gLanguageMap["TipCommand0"], QStringLiteral("First tool"));
    // The first tool's tip is taken from the language map entry TipCommand0.
    EXPECT_EQ(PluginToolBar(0)->actions().front()->toolTip(), QStringLiteral("First tool"));
}

TEST_F(HostTest, TheHomeViewGreysTheDeviceSettingsAndRestoresTheDeviceCommands)
{
    const std::vector<std::pair<std::string, int>> expected = {
        {"SettingDevice", 0}, {"SettingWaveView", 0}, {"wavePrintSet", 0},
        {"DeviceTime", 1},    {"Download", 1},        {"Time", 1},
    };
    // The home view's six menu states reach the host in this order: the device settings greyed,
    // the device commands enabled.
    EXPECT_EQ(m_log->menuStates, expected);
}

TEST_F(HostTest, ACommandInRangeReachesTransmitMsgWithTheContextPrepared)
{
    // languageChanged is 7 before the trigger but 0 when the host is entered, so the frame resets
    // it on the way in; appSet must also be true on entry.
    m_frame->Context().languageChanged = 7;
    PluginToolBar(1)->actions().front()->trigger();
    ASSERT_FALSE(m_log->transmitted.empty());
    const TransmitCall call = m_log->transmitted.back();
    EXPECT_EQ(call.commandId, kTestFirstCommand + 1);
    EXPECT_EQ(call.languageChangedOnEntry, 0);
    EXPECT_TRUE(call.appSet);

    const size_t before = m_log->transmitted.size();
    // A WM_COMMAND whose wParam is in the plug-in range also reaches TransmitMsg.
    platform::SendMessage(m_frame, platform::WM_COMMAND, kTestFirstCommand, 0);
    ASSERT_EQ(m_log->transmitted.size(), before + 1);
    EXPECT_EQ(m_log->transmitted.back().commandId, kTestFirstCommand);
}

// A view that prints: the print command stops at the view and never reaches the host.
class PrintingView : public CView
{
public:
    using CView::CView;
    // Only kTestFirstCommand + 2 is handled and counted. Returning true keeps it from the host;
    // false lets every other command pass on.
    bool OnCommand(unsigned commandId) override
    {
        handled += commandId == kTestFirstCommand + 2;
        return commandId == kTestFirstCommand + 2;
    }
    int handled = 0;
};

TEST_F(HostTest, TheActiveViewSeesACommandBeforeTheHost)
{
    m_frame->SetViewFactory(VIEW_DAILY, [](QWidget* frame) { return new PrintingView(frame); });
    ASSERT_EQ(m_frame->OnSwitchView(VIEW_DAILY), 0);
    auto* view = dynamic_cast<PrintingView*>(m_frame->ActiveView());
    ASSERT_NE(view, nullptr);
    m_log->transmitted.clear();

    // The view takes command + 2, so the host gets nothing for it. Command + 1 is refused by the
    // view and reaches the host once.
    PluginToolBar(2)->actions().front()->trigger();
    EXPECT_EQ(view->handled, 1);
    EXPECT_TRUE(m_log->transmitted.empty());
    PluginToolBar(1)->actions().front()->trigger();
    ASSERT_EQ(m_log->transmitted.size(), 1u);
    EXPECT_EQ(m_log->transmitted.front().commandId, kTestFirstCommand + 1);
}

// The language actions act as one checked group: triggering the second unchecks English.
TEST_F(HostTest, SwitchingTheLanguageMovesTheCheckMarkAndRenewsTheTexts)
{
    QAction* english = ActionOf(kTestLanguageEnglish);
    QAction* second = ActionOf(kTestLanguageSecond);
    ASSERT_TRUE(english && second);
    EXPECT_TRUE(english->isChecked());
    EXPECT_FALSE(second->isChecked());

    second->trigger();
    // The language command is passed to the host as well, and the map is reloaded, so the tool tip
    // changes with it.
    EXPECT_EQ(m_log->transmitted.back().commandId, kTestLanguageSecond);
    EXPECT_EQ(gLanguageId, static_cast<int32_t>(kTestLanguageSecond));
    EXPECT_FALSE(english->isChecked());
    EXPECT_TRUE(second->isChecked());
    EXPECT_EQ(gLanguageMap["TipCommand0"], QStringLiteral("Erstes Werkzeug"));
    EXPECT_EQ(PluginToolBar(0)->actions().front()->toolTip(), QStringLiteral("Erstes Werkzeug"));
}

TEST_F(HostTest, TheWidgetsDrawInTheFaceOfTheLanguage)
{
    // English draws with DejaVu Sans. Switching language replaces the application font, and menus
    // and message boxes made afterwards take it up.
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("DejaVu Sans"));
    QAction* second = ActionOf(kTestLanguageSecond);
    ASSERT_TRUE(second);
    second->trigger();
    // The second language names Arial, which this machine draws with its stand-in of the same metrics.
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("Liberation Sans"));
    const QMenu menu;
    const QMessageBox box;
    EXPECT_EQ(menu.font().family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(box.font().family(), QStringLiteral("Liberation Sans"));
    // Switching back to English restores DejaVu Sans.
    ActionOf(kTestLanguageEnglish)->trigger();
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("DejaVu Sans"));
}

// Along y = 290 the areas run left to right. x 120 and 140 lie between the first two areas, 50,250
// is still inside CreateArchive, and 85,330 is below it. A null item means no named run is
// expected.
TEST_F(HostTest, TheHomePageAreasRunTheirPluginItemsByName)
{
    const struct
    {
        QPoint point;
        const char* item;  // null: no area there
    } clicks[] = {
        {{85, 290}, "CreateArchive"}, {{195, 290}, "OpenArchive"}, {{360, 290}, "SettingCommu"},
        {{500, 290}, "Download"},     {{140, 290}, nullptr},       {{120, 290}, nullptr},
        {{50, 250}, "CreateArchive"}, {{85, 330}, nullptr},
    };
    for (const auto& click : clicks) {
        m_log->namedItems.clear();
        ClickHome(click.point);
        if (click.item)
            EXPECT_EQ(m_log->namedItems, std::vector<std::string>{click.item}) << click.point.x();
        else
            EXPECT_TRUE(m_log->namedItems.empty()) << click.point.x() << "," << click.point.y();
    }
}

// There is one row per request code. SELECT_COMMAND passes its commandId and records SettingView
// at 0. CREATE_ARCHIVE with runNamed runs its item by name, while SETTING_COMMU without runNamed
// runs nothing. ENABLE_COMMAND records Download at 2, and REDRAW and the unknown code 42 reach the
// host in no way. Every request returns 0.
TEST_F(HostTest, FrameRequestsRunCommandsByNumberAndByNameAndSetMenuStates)
{
    struct Case
    {
        int code;
        uint8_t runNamed;
        std::string name;
        int commandId;
        int enable;
        std::vector<unsigned> transmitted;
        std::vector<std::string> named;
        std::vector<std::pair<std::string, int>> menuStates;
    };
    const Case cases[] = {
        {FRAME_REQ_SELECT_COMMAND, 0, "", 50003, 0, {50003}, {}, {{"SettingView", 0}}},
        {FRAME_REQ_CREATE_ARCHIVE, 1, "CreateArchive", 0, 0, {}, {"CreateArchive"}, {}},
        {FRAME_REQ_SETTING_COMMU, 0, "SettingCommu", 0, 0, {}, {}, {}},
        {FRAME_REQ_ENABLE_COMMAND, 0, "Download", 0, 2, {}, {}, {{"Download", 2}}},
        {FRAME_REQ_REDRAW, 1, "Download", 0, 1, {}, {}, {}},
        {42, 1, "Download", 0, 1, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // The log is cleared for each row, so only that request's effects are compared.
        m_log->transmitted.clear();
        m_log->namedItems.clear();
        m_log->menuStates.clear();
        _FrameRequest request;
        request.code = c.code;
        request.param1 = request.param2 = 1;
        request.runNamed = c.runNamed;
        request.name = c.name;
        request.commandId = c.commandId;
        request.enable = c.enable;
        EXPECT_EQ(platform::SendMessage(m_frame, WM_FRAME_REQUEST, 0, reinterpret_cast<intptr_t>(&request)), 0);

        std::vector<unsigned> transmitted;
        for (const TransmitCall& call : m_log->transmitted)
            transmitted.push_back(call.commandId);
        EXPECT_EQ(transmitted, c.transmitted) << "code " << c.code;
        EXPECT_EQ(m_log->namedItems, c.named) << "code " << c.code;
        EXPECT_EQ(m_log->menuStates, c.menuStates) << "code " << c.code;
    }
}

// Closing passes ID_SHUTDOWN to the host after every other command and hides the frame.
TEST_F(HostTest, ClosingSendsTheShutDownCommandLast)
{
    m_frame->close();
    ASSERT_FALSE(m_log->transmitted.empty());
    EXPECT_EQ(m_log->transmitted.back().commandId, ID_SHUTDOWN);
    EXPECT_FALSE(m_frame->isVisible());
}

}  // namespace
