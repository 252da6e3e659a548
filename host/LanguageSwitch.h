#pragma once
// The language commands 50501 to 50512: the setting names the command's file, the table is read again
// (not emptied first), Qt's own texts follow the file read, and the menu bar and the recent-file columns are
// re-captioned.
struct UiContext;

void SwitchLanguage(unsigned commandId, UiContext* context);
