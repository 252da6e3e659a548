// A plug-in host for the shell's tests: a menu with two language entries and one command, three toolbars
// with one command each, a small language table, and a log of every call.
#include "FrameRequest.h"
#include "TestHostLog.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QToolBar>

namespace {

// These live at namespace scope in the library, so they keep their values across every call the
// shell makes; the test reaches gLog through TestHostLogOf.
TestHostLog gLog;
// Handed to the shell by pointer in CreateUI. FillTable rewrites its entries in place, so that
// pointer stays valid across language changes.
LanguageMap gTable;
unsigned gCurrentLanguage = 0;

// The command id travels as the action's data.
QAction* CommandAction(QObject* parent, const QString& text, unsigned id)
{
    auto* action = new QAction(text, parent);
    action->setData(id);
    return action;
}

void FillTable(unsigned languageCommand)
{
    // Any command other than the English one fills the second language's texts; DownloadDataTip is
    // the same in both.
    const bool english = languageCommand == kTestLanguageEnglish;
    gTable["SystemFont"] = english ? QStringLiteral("DejaVu Sans") : QStringLiteral("Arial");
    gTable["Simplenew"] = english ? QStringLiteral("New") : QStringLiteral("Neu");
    gTable["TipCommand0"] = english ? QStringLiteral("First tool") : QStringLiteral("Erstes Werkzeug");
    gTable["DownloadDataTip"] = QStringLiteral("Download from the device");
}

}  // namespace

extern "C" {

TestHostLog* TestHostLogOf() { return &gLog; }

void CreateUI(UiContext* context)
{
    ++gLog.createUiCalls;
    gLog.frameSeen = context->mainFrame;
    gLog.fileListSeen = context->fileList;

    // The bar is parented to the frame and installed with setMenuBar, which replaces any bar the
    // frame had.
    auto* bar = new QMenuBar(context->mainFrame);
    QMenu* language = bar->addMenu(QStringLiteral("Language"));
    language->addAction(CommandAction(language, QStringLiteral("English"), kTestLanguageEnglish));
    language->addAction(CommandAction(language, QStringLiteral("Second"), kTestLanguageSecond));
    QMenu* tools = bar->addMenu(QStringLiteral("Tools"));
    tools->addAction(CommandAction(tools, QStringLiteral("First"), kTestFirstCommand));
    context->mainFrame->setMenuBar(bar);

    // Toolbar i carries command kTestFirstCommand + i and the tip key TipCommand followed by i.
    // For example, the third bar gets 50002 and TipCommand2. Only TipCommand0 has text in the
    // table.
    for (int i = 0; i < kTestToolBarCount; ++i) {
        auto* toolBar = new QToolBar(context->mainFrame);
        toolBar->setObjectName(QStringLiteral("plugin%1").arg(i));
        toolBar->addAction(CommandAction(toolBar, QStringLiteral("T%1").arg(i), kTestFirstCommand + i));
        context->pluginToolBars[static_cast<size_t>(i)] = toolBar;
        context->commandNames[static_cast<int>(kTestFirstCommand) + i] = "TipCommand" + std::to_string(i);
    }
    context->toolBarCount = kTestToolBarCount;

    gCurrentLanguage = kTestLanguageEnglish;
    FillTable(gCurrentLanguage);
    context->languageMap = &gTable;
    context->languageCommand = static_cast<int>(kTestLanguageEnglish);
    // A null file list is allowed; the headers are set only when the shell passes one.
    if (context->fileList)
        context->fileList->setHorizontalHeaderLabels({QStringLiteral("File"), QStringLiteral("Date")});
}

void TransmitMsg(unsigned commandId, UiContext* context)
{
    // The entry stores languageChanged as it was on arrival, before this call may set it, so a
    // test can see whether the shell cleared the flag between calls.
    gLog.transmitted.push_back({commandId, context->languageChanged, context->app != nullptr});
    // Only an id in this range that differs from the current language refills the table and raises
    // languageChanged. Sending 50501 again right after CreateUI leaves the context untouched.
    if (commandId >= kTestLanguageEnglish && commandId <= 50512 && commandId != gCurrentLanguage) {
        gCurrentLanguage = commandId;
        FillTable(commandId);
        context->languageChanged = 1;
        context->languageCommand = static_cast<int>(commandId);
    }
}

void TransmitMsgString(std::string itemName)
{
    gLog.namedItems.push_back(itemName);
    // The item is logged first, then handed to the test's action if one is set.
    if (gLog.runItem)
        gLog.runItem(itemName);
}

void ChangeUI(_MenuItemState* state)
{
    // Records the name and the enable value as a pair, in call order.
    gLog.menuStates.emplace_back(state->name, state->enable);
}

}  // extern "C"
