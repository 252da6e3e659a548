// Start-up through the real main frame: the system menus, the plug-ins loaded in list order with their ids,
// menu entries, toolbars and tips, the command table, the recent-file columns and the language.
#include "HostFixture.h"

#include "app/globals/Globals.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

using HostStartUp = HostFixture;

QColor CentreOf(const QAction* action)
{
    // Draws the icon at 35x35 and samples pixel (17,17), its centre, so a single colour tells the
    // icons apart.
    return action->icon().pixmap(QSize(35, 35)).toImage().pixelColor(17, 17);
}

TEST_F(HostStartUp, PluginsAreCalledInContractOrderAndMissingOrBrokenLibrariesAreSkipped)
{
    Start();
    const std::vector<std::string> expected = {
        "probeA:CreateObject", "probeA:Initialize", "probeA:SetLanguage", "probeA:SetParent",  "probeA:GetInfo",
        "probeA:GetMenuInfo",  "probeA:GetBitmap",  "probeA:GetItem:0",   "probeA:GetItem:1",
        "probeB:CreateObject", "probeB:Initialize", "probeB:SetLanguage", "probeB:SetParent",  "probeB:GetInfo",
        "probeB:GetMenuInfo",  "probeB:GetBitmap",  "probeB:GetItem:0",   "probeB:GetItem:1",  "probeB:GetItem:2",
    };
    // Each plug-in goes through the whole sequence before the next is created, and GetItem is
    // called once per item: twice for probeA and three times for probeB.
    EXPECT_EQ(ProbeLogSinceCreation(), expected);
}

TEST_F(HostStartUp, MenusHoldTheSystemPopupsThenThePluginPopups)
{
    Start();
    QMenuBar* bar = qobject_cast<QMenuBar*>(m_frame->menuWidget());
    ASSERT_NE(bar, nullptr);
    QStringList tops;
    for (QAction* action : bar->actions())
        tops << action->text();
    // Settings and Options come from the system menu file, and Probe A comes from the plug-in with
    // a popup of its own.
    EXPECT_EQ(tops, (QStringList{"Settings", "Options", "Probe A"}));

    EXPECT_EQ(Captions(TopMenu(0)), (QStringList{"Wave settings", "-", "Page set-up"}));
    // The nested popup comes after the popup's own items, the "Option" plug-in last.
    EXPECT_EQ(Captions(TopMenu(1)), (QStringList{"Page set-up", "Language>", "Probe B>"}));
    QMenu* language = TopMenu(1)->actions()[1]->menu();
    // The fourth language entry has an empty caption.
    EXPECT_EQ(Captions(language), (QStringList{"English", "Deutsch", "Espanol", ""}));
    EXPECT_FALSE(language->actions()[3]->isSeparator());
    // It is neither a separator nor a command, since its id is 0.
    EXPECT_EQ(language->actions()[3]->data().toInt(), 0);
    EXPECT_EQ(Captions(TopMenu(1)->actions()[2]->menu()), (QStringList{"First", "Last"}));
    EXPECT_EQ(Captions(TopMenu(2)), (QStringList{"Open probe"}));

    // Ids run from 50000 over the plug-ins that loaded, one per item, in the menu or not.
    EXPECT_EQ(TopMenu(2)->actions()[0]->data().toInt(), 50000);
    // probeB's items follow probeA's two, so First is 50002. The hidden item takes 50003 without
    // an entry, and Last gets 50004.
    EXPECT_EQ(TopMenu(1)->actions()[2]->menu()->actions()[0]->data().toInt(), 50002);
    EXPECT_EQ(TopMenu(1)->actions()[2]->menu()->actions()[1]->data().toInt(), 50004);
    // The language commands keep their own ids, which lie outside the plug-in range.
    EXPECT_EQ(ActionNamed("LangGerman")->data().toInt(), 50505);
}

TEST_F(HostStartUp, OnlyThePluginWithAStripGetsAToolbarWithItsTiles)
{
    Start();
    UiContext& context = m_frame->Context();
    // Only probeA supplies a strip.
    EXPECT_EQ(context.toolBarCount, 1);
    QToolBar* bar = context.pluginToolBars[0];
    ASSERT_NE(bar, nullptr);
    // Slot 1 belongs to probeB, which has no strip; slots follow the plug-in order.
    EXPECT_EQ(context.pluginToolBars[1], nullptr);
    EXPECT_TRUE(bar->isVisible());
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->data().toInt(), 50000);
    EXPECT_EQ(bar->actions()[1]->data().toInt(), 50001);
    EXPECT_EQ(CentreOf(bar->actions()[0]), QColor(0, 200, 100));
    // The two tiles have different centre colours, so each button shows its own tile.
    EXPECT_EQ(CentreOf(bar->actions()[1]), QColor(40, 200, 100));
    EXPECT_EQ(bar->widgetForAction(bar->actions()[0])->size(), QSize(42, 42));
    EXPECT_EQ(bar->actions()[0]->toolTip(), QStringLiteral("Open probe"));
    EXPECT_EQ(bar->actions()[1]->toolTip(), QStringLiteral("Send probe"));
    // The command table holds exactly the toolbar's two ids with their item names, and none of
    // probeB's items.
    EXPECT_EQ(context.commandNames, (std::unordered_map<int, std::string>{{50000, "ProbeOpen"}, {50001, "ProbeSend"}}));
}

TEST_F(HostStartUp, TheLanguageTableReachesTheProgramAndTheRecentFileColumns)
{
    Start();
    const UiContext& context = m_frame->Context();
    // English is the language at start-up: the stored command 50502 and the global id agree.
    EXPECT_EQ(context.languageCommand, 50502);
    EXPECT_EQ(gLanguageId, 50502);
    EXPECT_EQ(gLanguageMap["probeA"], QStringLiteral("Probe A"));
    EXPECT_EQ(gLanguageMap["UnKnowUnit"], QStringLiteral("cmH2O"));
    ASSERT_NE(gRecentFileList, nullptr);
    EXPECT_EQ(gRecentFileList->horizontalHeaderItem(0)->text(), QStringLiteral("File name"));
    EXPECT_EQ(gRecentFileList->horizontalHeaderItem(1)->text(), QStringLiteral("Date"));
    EXPECT_TRUE(ActionNamed("LangEnglish")->isChecked());
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->windowType() == Qt::SplashScreen && window->isVisible());
}

TEST_F(HostStartUp, AnEmptyPluginListLeavesTheFrameWithoutHostMenus)
{
    WriteProgramFile(QStringLiteral("Config/Plugin.xml"), "<Plugins/>");
    Start();
    EXPECT_TRUE(ProbeLogSinceCreation().empty());
    const QMenuBar* bar = qobject_cast<QMenuBar*>(m_frame->menuWidget());
    // With no plug-in the frame has either no menu bar or an empty one, so the system popups are
    // not shown either.
    EXPECT_TRUE(!bar || bar->actions().isEmpty());
    EXPECT_EQ(m_frame->Context().toolBarCount, 0);
    // The language is still loaded, because the recent-file column is captioned.
    EXPECT_EQ(gRecentFileList->horizontalHeaderItem(0)->text(), QStringLiteral("File name"));
}

TEST_F(HostStartUp, WithOneSystemPopupTheOptionPluginGetsAPopupOfItsOwn)
{
    WriteProgramFile(QStringLiteral("Config/SystemMenu.xml"),
                     "<S><M><P name=\"Setting\"><I MSGID=\"57606\" name=\"wavePrintSet\"/></P></M></S>");
    // Only probeB is listed, and the list's element names differ from those of the shipped list.
    WriteProgramFile(QStringLiteral("Config/Plugin.xml"), "<P><p><l>" + ProbeLibrary("libProbeB.so") + "</l></p></P>");
    Start();
    QStringList tops;
    for (QAction* action : qobject_cast<QMenuBar*>(m_frame->menuWidget())->actions())
        tops << action->text();
    // With no Options popup to join, probeB gets a top-level popup of its own.
    EXPECT_EQ(tops, (QStringList{"Settings", "Probe B"}));
    // The popup holds only the two items that have menu entries; ProbeHidden has none.
    EXPECT_EQ(Captions(TopMenu(1)), (QStringList{"First", "Last"}));
}

TEST_F(HostStartUp, ASettingOfAFileOutsideTheLanguageFolderFallsBackToEnglish)
{
    WriteProgramFile(QStringLiteral("german.la"), kGermanFixture);
    // The setting points one folder up, outside the language folder.
    SeedLanguageSetting(QStringLiteral("../german.la"));
    Start();
    EXPECT_EQ(gLanguageMap["OpenFileName"], QStringLiteral("File name"));
    // The fallback also sets the command back to English's 50502.
    EXPECT_EQ(m_frame->Context().languageCommand, 50502);
}

TEST_F(HostStartUp, ItemIdsStopBelowTheLanguageCommands)
{
    // 260 objects of the two-item plug-in would need ids up to 50519.
    QByteArray list = "<Plugins>";
    // 260 objects of two items each make 520 items.
    for (int i = 0; i < 260; ++i)
        list += "<Plugin><Library>" + ProbeLibrary("libProbeA.so") + "</Library></Plugin>";
    WriteProgramFile(QStringLiteral("Config/Plugin.xml"), list + "</Plugins>");
    Start();
    // Id 50500 is still given out to an item.
    EXPECT_FALSE(ActionsWithId(50500).empty());
    for (QAction* action : m_frame->findChildren<QAction*>()) {
        const int id = action->data().toInt();
        // 50501 + 12 is the first id past the twelve language commands, so no Probe action may
        // carry an id from 50501 to 50512.
        EXPECT_FALSE(id > 50500 && id < 50501 + 12 && action->objectName().startsWith(QLatin1String("Probe")))
            << id;
    }
    ClearProbeLog();
    platform::SendMessage(m_frame, platform::WM_COMMAND, 50500, 0);
    // 50500 is item 0 of object 250 (counting from 0), because (50500 − 50000) / 2 = 250 with no
    // remainder. So it runs ProbeOpen.
    EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"probeA:SetLanguage", "probeA:Execute:ProbeOpen"}));
}

}  // namespace
