#pragma once
// The main frame's messages and their records, shared by the program, the plug-in host and the plug-ins.
// A request is always sent synchronously (platform::SendMessage); the record belongs to the sender and
// lives on its stack for the duration of the send.
#include "MessageNumbers.h"

#include <QString>

#include <cstdint>
#include <string>

class IRelaymint;

// Message numbers, in the program's own range.
inline constexpr uint32_t WM_FRAME_REQUEST = WM_USER + 5;  // wParam 0, lParam the address of a _FrameRequest
inline constexpr uint32_t WM_SWITCH_VIEW = WM_USER + 6;    // wParam the view id; result 1 when already shown
inline constexpr uint32_t WM_REDRAW_VIEW = WM_USER + 8;    // redraws the active view

// View ids (wParam of WM_SWITCH_VIEW).
inline constexpr int VIEW_DAILY = 1;
inline constexpr int VIEW_DETAIL = 2;
inline constexpr int VIEW_HOME = 3;

// Request codes (_FrameRequest::code).
inline constexpr int FRAME_REQ_RELOAD_SETTINGS = 0;
inline constexpr int FRAME_REQ_REOPEN = 1;
inline constexpr int FRAME_REQ_OPEN_FILE = 2;
inline constexpr int FRAME_REQ_REDRAW = 3;
inline constexpr int FRAME_REQ_SELECT_COMMAND = 4;
inline constexpr int FRAME_REQ_CREATE_ARCHIVE = 5;
inline constexpr int FRAME_REQ_DOWNLOAD = 6;
inline constexpr int FRAME_REQ_SETTING_COMMU = 7;
inline constexpr int FRAME_REQ_OPEN_ARCHIVE = 8;
inline constexpr int FRAME_REQ_ENABLE_COMMAND = 9;

// Command identifiers the frame and the host agree on.
inline constexpr unsigned ID_PLUGIN_FIRST = 50000;  // first command the host numbers
inline constexpr unsigned ID_PLUGIN_LAST = 60000;   // last command the frame passes to the host
inline constexpr unsigned ID_REGISTER = 50006;      // the device plug-in's patient registration
inline constexpr unsigned ID_SHUTDOWN = 60000;      // the host shuts the plug-ins down
inline constexpr unsigned ID_LANGUAGE_FIRST = 50501;
inline constexpr unsigned ID_LANGUAGE_LAST = 50513;

// Every field starts zeroed or empty; each sender sets what the handler reads for its code.
struct _FrameRequest
{
    int32_t code = 0;
    int32_t param1 = 0;          // set to 1 by every sender; not read
    int32_t param2 = 0;          // set to 1 by every sender; not read
    QString path;                // a data file path; empty when the request names none
    IRelaymint* broker = nullptr;  // the sender's broker object, or null
    uint8_t runNamed = 0;        // run the plug-in command named in `name`
    std::string name;            // a plug-in item name or a menu entry name
    uint8_t followUp = 0;        // after opening, run the follow-up steps
    int32_t commandId = 0;       // a command identifier (code 4)
    int32_t enable = 0;          // 0 grey the menu entry, 1 restore it (code 9)
};

// The argument of the host's ChangeUI: a menu entry by name and what to do with it.
struct _MenuItemState
{
    std::string name;
    int32_t enable = 0;  // 0 grey it and take its command id; 1 give the id back; other values do nothing
};
