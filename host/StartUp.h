#pragma once
// Host start-up: services, splash, language table, recent-file columns, the Config files, the system
// menus, the plug-ins, and the menu bar set on the frame.
struct UiContext;
class QTableWidget;

void StartHost(UiContext* context);

// The recent-file list's two column captions ("OpenFileName", "OpenFileDate"); at start-up also their
// widths (512 and 212 pixels) and left alignment.
void CaptionFileListColumns(QTableWidget* list, bool atStartUp);

// Uninitialize and FreeObject for every created plug-in in list order, the command table emptied, then
// every library unloaded.
void ReleasePlugins();
