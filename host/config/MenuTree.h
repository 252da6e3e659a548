#pragma once
// The menu tree: the system menus read from SystemMenu.xml, then one entry per plug-in. A top-level entry
// is a popup of the menu bar; a child with a parent name is a nested popup; a child with no parent and id
// 0 is a separator; every other child is a command. Entries are values: a copy copies the subtree.
#include <string>
#include <vector>

struct _MenuItem
{
    int id = 0;              // command id of a command entry; 0 for separators and popups
    std::string name;        // language key of the caption; also the name ChangeUI matches
    std::string parent;      // the top-level entry this entry nests under; empty for items
    bool inMenu = true;      // the entry has a place in the menu
    bool onToolbar = false;  // the entry has a toolbar button (plug-in items)
    std::vector<_MenuItem> children;

    bool IsNestedPopup() const { return !parent.empty(); }
    bool IsSeparator() const { return parent.empty() && id == 0; }
};

// The index of the first top-level entry named exactly `name`; -1 for an empty name or none.
int FindTopMenuIndex(const std::string& name, const std::vector<_MenuItem>* tree);
