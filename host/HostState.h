#pragma once
// What the host keeps from start-up to shut-down: the service objects, the language table, the menu tree,
// the loaded plug-ins by their Plugin.xml position, the command table and the menu bar it made.
#include "LanguageMap.h"
#include "host/PluginCommands.h"
#include "host/config/MenuTree.h"
#include "platform/library/SharedLibrary.h"

#include <QImage>
#include <QMenuBar>
#include <QPointer>
#include <QMainWindow>

#include <map>
#include <string>
#include <vector>

class DBClass;
class Hearthkit;
class IKernelPluginLayer;
class QPaintDevice;
struct LangObject;

using CreateObjectFunction = void(IKernelPluginLayer**);
using FreeObjectFunction = void(IKernelPluginLayer**);

// One Plugin.xml position: its library (when it loaded), its object (when created) and its two exports.
struct PluginSlot
{
    platform::SharedLibrary module;
    IKernelPluginLayer* object = nullptr;
    CreateObjectFunction* create = nullptr;
    FreeObjectFunction* free = nullptr;
};

extern QPointer<QMainWindow> gHostFrame;
extern QPaintDevice* gHostFrameDC;
extern Hearthkit* gHostSystem;
extern DBClass* gHostDB;
extern LangObject* gHostLangObject;
extern LanguageMap gHostLanguageMap;
extern std::vector<_MenuItem> gSystemMenu;
extern std::map<std::string, bool> gHiddenMenuNames;
extern PluginCommandTable gPluginCommands;
extern int gPluginCount;
// By Plugin.xml position. Never destroyed: the libraries are unloaded only by the shut-down command, never
// under objects that their code made while the process ends another way.
extern std::vector<PluginSlot>& gPlugins;
extern std::vector<QImage> gToolbarBitmaps;   // by toolbar index
extern QPointer<QMenuBar> gMenuBar;           // belongs to the frame once set
extern int gCurrentLanguageId;                // the last language command run; 0 before the first
