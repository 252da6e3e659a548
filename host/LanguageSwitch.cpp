/*
 * Switching language records the command in the context even when it is the current one; only a
 * different command saves the setting, reloads the table, refreshes Qt's texts and re-captions the
 * menus and the file list.
 */
#include "host/LanguageSwitch.h"

#include "DBClass.h"
#include "UiContext.h"
#include "host/HostState.h"
#include "host/MenuWalk.h"
#include "host/QtLanguage.h"
#include "host/StartUp.h"
#include "host/config/LanguageChoice.h"
#include "host/config/LanguageLoader.h"
#include "platform/locale/SystemLanguage.h"

namespace {

SystemSettings ReadSettings()
{
    SystemSettings settings;
    if (gHostDB)
        gHostDB->GetSystemSettings(&settings);
    return settings;
}

}  // namespace

void SwitchLanguage(unsigned commandId, UiContext* context)
{
    const std::optional<QString> file = LanguageFileOfCommand(commandId);
    if (!file || !context)
        return;
    context->languageChanged = 1;
    SystemSettings settings = ReadSettings();
    context->languageCommand = static_cast<int>(commandId);
    // A repeat of the current command stops here, after the context was marked.
    if (static_cast<int>(commandId) == gCurrentLanguageId)
        return;
    gCurrentLanguageId = static_cast<int>(commandId);

    settings.language = *file;
    if (gHostDB)
        gHostDB->SetSystemSettings(settings);
    QString chosenName;
    LoadLanguageMap(gHostLangObject, &gHostLanguageMap, &chosenName, platform::systemLanguageId());
    FollowLanguageInQtTexts(chosenName);
    // Settings are read again after saving, so the unknown unit follows the stored ones.
    SetUnknownUnit(&gHostLanguageMap, ReadSettings());
    context->languageMap = &gHostLanguageMap;
    CaptionFileListColumns(context->fileList, false);
    RecaptionMenuBar();
}
