#pragma once
// Loading the plug-ins of Plugin.xml: each library in list order, its object, its menu entries, toolbar
// and command ids (from 50000, one per item, below the language commands).
#include "host/config/ConfigFiles.h"

#include <vector>

class PluginSplash;
class QMenuBar;
struct UiContext;

void LoadPlugins(const std::vector<PluginListEntry>& list, UiContext* context, QMenuBar* bar, PluginSplash& splash);
