#pragma once
// What the host does with a command: shut-down, page set-up, wave settings, a language switch, or the
// plug-in item of that id (with a row in the command log).
#include <string>

struct UiContext;
struct _MenuItemState;

void RouteCommand(unsigned commandId, UiContext* context);
void RunPluginItemByName(const std::string& itemName);
void ChangeMenuState(const _MenuItemState* state);
