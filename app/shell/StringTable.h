#pragma once
// The program's string table.
#include <QString>

inline constexpr int IDS_OLE_INIT_FAILED = 100;
inline constexpr int IDS_PLUGIN_NAME = 101;
inline constexpr int IDS_PLUGIN_VERSION = 102;
inline constexpr int IDS_ABOUT_TITLE_LINE = 103;
inline constexpr int IDS_ABOUT_SECOND_LINE = 104;
inline constexpr int IDS_ABOUT_CAPTION = 105;
inline constexpr int IDS_ABOUT_OK = 106;
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int AFX_IDS_APP_TITLE = 57344;

// The text of string `id`; an empty text when the table has no such string.
QString LoadStringResource(int id);
