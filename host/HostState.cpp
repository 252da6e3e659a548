/*
 * Defines the host's shared state, all starting empty, null or zero; gPlugins is allocated once
 * and never freed, so no destructor runs for it at exit.
 */
#include "host/HostState.h"

QPointer<QMainWindow> gHostFrame;
QPaintDevice* gHostFrameDC = nullptr;
Hearthkit* gHostSystem = nullptr;
DBClass* gHostDB = nullptr;
LangObject* gHostLangObject = nullptr;
LanguageMap gHostLanguageMap;
std::vector<_MenuItem> gSystemMenu;
std::map<std::string, bool> gHiddenMenuNames;
PluginCommandTable gPluginCommands;
int gPluginCount = 0;
std::vector<PluginSlot>& gPlugins = *new std::vector<PluginSlot>;
std::vector<QImage> gToolbarBitmaps;
QPointer<QMenuBar> gMenuBar;
int gCurrentLanguageId = 0;
