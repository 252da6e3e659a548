#pragma once
// The block that the main frame shares with the plug-in host: the frame passes its address to CreateUI
// and TransmitMsg, and both sides read and write it in place.
// Every action of the host's menu bar and toolbars carries its command id as QAction::data(); the frame
// passes the ids 50000 to 60000 to TransmitMsg when an action is triggered, enables them on its command
// update (an action whose id the host set to 0 stays grey) and checks the current language's entry.
#include "DisplayMode.h"
#include "LanguageMap.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

class QMainWindow;
class QObject;
class QPaintDevice;
class QTableWidget;
class QToolBar;

inline constexpr int kMaxPluginToolBars = 1024;

struct UiContext
{
    QObject* app = nullptr;                  // the running application; set by the frame before every TransmitMsg
    QMainWindow* mainFrame = nullptr;        // parent of the host's menu, toolbars, dialogs and splash
    QPaintDevice* dc = nullptr;              // the frame as a drawing surface, handed on to the plug-ins
    QTableWidget* fileList = nullptr;        // the recent-file list; the host sets its two column captions
    std::array<QToolBar*, kMaxPluginToolBars> pluginToolBars{};  // created by the host, children of mainFrame
    int toolBarCount = 0;                    // toolbars created in pluginToolBars
    LanguageMap* languageMap = nullptr;      // the host's language table, valid until the process ends
    uint8_t languageChanged = 0;             // the host switched the language during the last TransmitMsg
    int languageCommand = 0;                 // the current language command (50501 to 50513)
    std::unordered_map<int, std::string> commandNames;  // toolbar command id -> plug-in item name
    DisplayMode savedMode;                   // the display mode at start-up, restored by the host at shut-down
    uint8_t displayChanged = 0;              // the frame switched the display at start-up
};

struct _MenuItemState;

// The plug-in host's exports, bound by name by the main frame (all plain C calling convention).
extern "C" {
void CreateUI(UiContext* context);
void TransmitMsg(unsigned commandId, UiContext* context);
void TransmitMsgString(std::string itemName);
void ChangeUI(_MenuItemState* state);
}
