/*
 * Turns host commands into actions. RouteCommand checks the host's own ids first (shut-down, page
 * set-up, wave settings, the language range) and only then looks the id up in the plug-in command
 * table; an item run by id writes a command-log row, one run by name does not. Each plug-in run
 * gets the current language table, then executes inside a guard that shows a warning box if it
 * fails. ChangeMenuState applies an enable flag to the menu entries and toolbar buttons of one
 * name.
 */
#include "host/CommandRouting.h"

#include "DBClass.h"
#include "Hearthkit.h"
#include "IKernelPluginLayer.h"
#include "LogRecord.h"
#include "UiContext.h"
#include "host/HostCommands.h"
#include "host/HostState.h"
#include "host/LanguageSwitch.h"
#include "host/LogText.h"
#include "host/MenuWalk.h"
#include "host/PageSetUp.h"
#include "host/StartUp.h"
#include "host/ToolButtons.h"
#include "host/WaveSettings.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/display/Display.h"
#include "platform/guard/CommandGuard.h"
#include "platform/process/ProcessExit.h"

#include <cstdio>

namespace {

// Plug-ins are released before the display mode is restored and the process ends; all output
// streams are flushed so nothing buffered is lost at the immediate exit.
[[noreturn]] void ShutDown(UiContext* context)
{
    ReleasePlugins();
    if (context && context->displayChanged)
        platform::ChangeDisplayMode(context->savedMode);
    std::fflush(nullptr);
    if (gHostSystem)
        gHostSystem->TerminateSelf();
    platform::exitProcessNow(0);
}

void WriteCommandLog(const PluginItem& item)
{
    if (!gHostDB)
        return;
    LogRecord record;
    record.LogType = item.pluginCaption;
    // Captions go in through FillTextValues, so a '%' in a caption is never read as a format.
    record.LogContent = FillTextValues(gHostLanguageMap["logcontent5"], {item.pluginCaption, item.itemCaption});
    record.StartTime = platform::CurrentDateTime().toSecsSinceEpoch();
    record.EndTime = 0;
    gHostDB->AddLog(&record);  // a command runs also when its row cannot be written
}

void TellUserCommandFailed()
{
    platform::MessageBoxRequest request;
    request.owner = gHostFrame;
    request.text = gHostLanguageMap["CommandFailed"];
    request.icon = platform::MessageIcon::Warning;
    platform::ShowMessageBox(request);
}

// A plug-in whose command throws is reported here; the program goes on.
void RunItem(const PluginItem& item, bool logged)
{
    IKernelPluginLayer* plugin = item.plugin;
    const std::string name = item.itemName;
    platform::RunGuarded(name,
                         [&] {
                             // The log row is written inside the guard, before Execute.
                             plugin->SetLanguage(&gHostLanguageMap);
                             if (logged)
                                 WriteCommandLog(item);
                             plugin->Execute(name);
                         },
                         &TellUserCommandFailed);
}

}  // namespace

void RouteCommand(unsigned commandId, UiContext* context)
{
    // ShutDown does not return.
    if (commandId == ID_SHUTDOWN)
        ShutDown(context);
    if (commandId == ID_PAGE_SETUP) {
        RunPageSetUp(context);
    } else if (commandId == ID_WAVE_SETTINGS) {
        RunWaveSettings();
    } else if (commandId >= ID_LANGUAGE_FIRST && commandId <= kHostLanguageLast) {
        SwitchLanguage(commandId, context);
    } else if (const PluginItem* item = gPluginCommands.FindPluginItemById(static_cast<int>(commandId))) {
        RunItem(*item, true);
    }
}

void RunPluginItemByName(const std::string& itemName)
{
    if (itemName.empty())
        return;
    if (const PluginItem* item = gPluginCommands.FindPluginItemByName(itemName))
        RunItem(*item, false);
}

void ChangeMenuState(const _MenuItemState* state)
{
    // Only enable values 0 and 1 act; null or any other value is ignored.
    if (!state || (state->enable != 0 && state->enable != 1))
        return;
    ChangeMenuEntries(state->name, state->enable == 1);
    ChangeToolButtons(state->name, state->enable == 1);
}
