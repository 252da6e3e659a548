#pragma once
// The plug-in toolbars' buttons say what their item's menu entry says: where ChangeUI greys an item's entry, it
// greys the item's button too, so that a command the menu refuses is not run from the toolbar.
#include <string>

// Every toolbar button of the plug-in item `name` is greyed and gets command id 0 (`enable` false), or gets its
// item's id back (`enable` true) for the frame's update to enable; its tip takes the item's current text.
void ChangeToolButtons(const std::string& name, bool enable);
