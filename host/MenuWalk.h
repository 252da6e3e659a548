#pragma once
// Finding the host's menu entries again: the frame's menu bar is walked together with gSystemMenu, top-level
// position i with entry i; inside a popup an entry's position is the number of earlier children that have
// a place in the menu. Walks only the menu bar the host built, and no further than the tree reaches.
#include "host/config/MenuTree.h"

#include <functional>

class QAction;

// Each entry below the top level with its action: nested popups (their menu action) and their items,
// separators and commands, in menu order.
void ForEachMenuEntry(const std::function<void(const _MenuItem&, QAction*)>& visit);
// Each top-level entry with its menu action.
void ForEachTopMenu(const std::function<void(const _MenuItem&, QAction*)>& visit);

// Re-captions the whole menu bar after a language switch: captions from the host's table; a command entry
// that is disabled keeps disabled with command id 0, any other gets enabled with its own id.
void RecaptionMenuBar();

// ChangeUI: every entry named `name` (top-level entries excepted) gets its caption from the table, is
// greyed, and gets command id 0 (`enable` false) or its own id back (`enable` true).
void ChangeMenuEntries(const std::string& name, bool enable);
