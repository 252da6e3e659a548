#pragma once
// The three files of the Config folder beside the program: Plugin.xml (the plug-in libraries, in load
// order), SystemMenu.xml (the system menus) and HideMenu.xml (a list of entry names). Element names are
// never tested; only nesting, order, attributes and texts count. A missing or malformed file gives an
// empty result.
#include "host/config/MenuTree.h"
#include "host/config/XmlFile.h"

#include <QString>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

inline constexpr const char* kConfigFolderName = "Config";
inline constexpr const char* kPluginListFile = "Plugin.xml";
inline constexpr const char* kSystemMenuFile = "SystemMenu.xml";
inline constexpr const char* kHiddenMenuFile = "HideMenu.xml";
inline constexpr size_t kMaxPlugins = 1024;

struct PluginListEntry
{
    std::string library;  // handed as written to the library loader; empty loads nothing
    std::string second;   // kept with the entry, not used
};

// One entry per child of the root, in document order, at most kMaxPlugins: the texts of its first two
// child elements (a missing one is empty).
XmlReadOutcome ReadPluginList(const QString& path, std::vector<PluginListEntry>* list);

// The root's first child holds the top entries: name = first attribute, parent = last attribute when
// there are two or more; items: id from "MSGID" (0 when missing or not a command number), name = last
// attribute. An entry naming an earlier top-level entry as parent nests under it. A top entry without
// attributes is skipped with its items; an item without attributes is a separator.
XmlReadOutcome ReadSystemMenu(const QString& path, std::vector<_MenuItem>* tree);

// The names of root -> first child -> first child -> each child's "name", up to the first empty one.
XmlReadOutcome ReadHiddenMenuNames(const QString& path, std::map<std::string, bool>* names);

// A "MSGID" value as a command id: the decimal number cut toward zero; 0 when missing, not a number, not
// finite or outside 0..65535.
int CommandIdOfMsgId(const char* text);
