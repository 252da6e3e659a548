/*
 * Starts the host: clears what an earlier start-up left, creates the system and database services,
 * shows the splash, and loads the language table and config files. It then builds the menu bar
 * from the system menus and the plug-ins. The splash is a local window that closes when StartHost
 * returns. ReleasePlugins also serves for shut-down: it shuts down the plug-ins in list order
 * before their libraries are unloaded.
 */
#include "host/StartUp.h"

#include "DBClass.h"
#include "Hearthkit.h"
#include "IKernelPluginLayer.h"
#include "LangObject.h"
#include "UiContext.h"
#include "host/HostState.h"
#include "host/PluginLoading.h"
#include "host/PluginSplash.h"
#include "host/QtLanguage.h"
#include "host/SystemMenus.h"
#include "host/config/ConfigFiles.h"
#include "host/config/LanguageChoice.h"
#include "host/config/LanguageLoader.h"
#include "platform/locale/SystemLanguage.h"
#include "platform/guard/CommandGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QTableWidget>

#include <QtDebug>

namespace {

constexpr int kFileNameColumnWidth = 512;
constexpr int kFileDateColumnWidth = 212;

void WarnIfMalformed(XmlReadOutcome outcome, const QString& path)
{
    // Only a malformed file is logged; a missing one gives an empty result without a warning.
    if (outcome == XmlReadOutcome::Malformed)
        qWarning().noquote() << "Not well-formed, not used:" << QDir::toNativeSeparators(path);
}

// A start-up after an earlier one in the same process begins from nothing again.
void ForgetEarlierStartUp()
{
    // Must run before gPlugins is cleared, since it walks the slots to shut down each created
    // object.
    ReleasePlugins();
    gPlugins.clear();
    gPluginCount = 0;
    gSystemMenu.clear();
    gHiddenMenuNames.clear();
    gToolbarBitmaps.clear();
    gMenuBar.clear();
    gCurrentLanguageId = 0;
    gHostLanguageMap.clear();
}

void LoadLanguage(UiContext* context, PluginSplash& splash)
{
    CreateLangObject(&gHostLangObject);
    QString chosenName;
    // The folder is used only to name the file in a warning.
    const QString languageFolder = gHostSystem ? QDir(gHostSystem->GetAppFolder()).filePath(kLanguageFolderName) : QString();
    WarnIfMalformed(LoadLanguageMap(gHostLangObject, &gHostLanguageMap, &chosenName, platform::systemLanguageId()),
                    QDir(languageFolder).filePath(chosenName));
    FollowLanguageInQtTexts(chosenName);
    SystemSettings settings;
    if (gHostDB)
        gHostDB->GetSystemSettings(&settings);
    // The context's language command changes only when the chosen file belongs to a language
    // command.
    if (const std::optional<int> command = LanguageCommandOfFile(chosenName))
        context->languageCommand = *command;
    SetUnknownUnit(&gHostLanguageMap, settings);
    context->languageMap = &gHostLanguageMap;
    // The splash gets its own copy after loading, so its later text uses the chosen language's
    // font.
    splash.Language() = gHostLanguageMap;
}

std::vector<PluginListEntry> ReadConfigFiles(const QString& programFolder)
{
    const QDir config(QDir(programFolder).filePath(kConfigFolderName));
    std::vector<PluginListEntry> plugins;
    const QString pluginPath = config.filePath(kPluginListFile);
    const QString menuPath = config.filePath(kSystemMenuFile);
    const QString hiddenPath = config.filePath(kHiddenMenuFile);
    WarnIfMalformed(ReadPluginList(pluginPath, &plugins), pluginPath);
    WarnIfMalformed(ReadSystemMenu(menuPath, &gSystemMenu), menuPath);
    WarnIfMalformed(ReadHiddenMenuNames(hiddenPath, &gHiddenMenuNames), hiddenPath);
    return plugins;
}

}  // namespace

void CaptionFileListColumns(QTableWidget* list, bool atStartUp)
{
    if (!list)
        return;
    // A list with fewer than two columns is widened; a wider list keeps its extra columns.
    if (list->columnCount() < 2)
        list->setColumnCount(2);
    const char* keys[] = {"OpenFileName", "OpenFileDate"};
    const int widths[] = {kFileNameColumnWidth, kFileDateColumnWidth};
    for (int column = 0; column < 2; ++column) {
        auto* header = new QTableWidgetItem(gHostLanguageMap[keys[column]]);
        header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        list->setHorizontalHeaderItem(column, header);
        // Later calls only recaption the columns and leave any widths the user set.
        if (atStartUp)
            list->setColumnWidth(column, widths[column]);
    }
}

void ReleasePlugins()
{
    // A negative count is taken as zero, and the count never exceeds the number of slots.
    const size_t count = std::min(gPlugins.size(), static_cast<size_t>(std::max(gPluginCount, 0)));
    for (size_t p = 0; p < count; ++p) {
        PluginSlot& slot = gPlugins[p];
        if (!slot.object)
            continue;
        // Each shut-down is guarded, so a throwing plug-in does not stop the others.
        platform::RunGuarded("shut-down of a plug-in", [&slot] {
            slot.object->Uninitialize();
            if (slot.free)
                slot.free(&slot.object);
        });
    }
    gPluginCommands.RemoveAllPluginItems();
    // Every slot is cleared, even past the count; replacing the module with an empty one comes
    // only after all objects are freed.
    for (PluginSlot& slot : gPlugins) {
        slot.object = nullptr;
        slot.create = nullptr;
        slot.free = nullptr;
        slot.module = platform::SharedLibrary();
    }
}

void StartHost(UiContext* context)
{
    if (!context)
        return;
    ForgetEarlierStartUp();
    gHostFrame = context->mainFrame;
    gHostFrameDC = context->dc;
    if (!gHostSystem)
        CreateSystemObject(&gHostSystem);
    if (!gHostDB)
        CreateDBObject(&gHostDB);
    const QString programFolder = gHostSystem ? gHostSystem->GetAppFolder() : QString();

    PluginSplash splash(programFolder);
    splash.show();
    splash.ShowText(QString());

    LoadLanguage(context, splash);
    CaptionFileListColumns(context->fileList, true);
    const std::vector<PluginListEntry> plugins = ReadConfigFiles(programFolder);
    // Without system menus, plug-ins or a frame, no menu bar is built and no plug-in is loaded.
    if (gSystemMenu.empty() || plugins.empty() || !gHostFrame)
        return;

    auto* bar = new QMenuBar(gHostFrame);
    BuildSystemMenus(bar, splash);
    LoadPlugins(plugins, context, bar, splash);
    gHostFrame->setMenuBar(bar);
    gMenuBar = bar;
}
