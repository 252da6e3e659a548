#pragma once
// The menu bar's system popups, built from the menu tree read from SystemMenu.xml.
class PluginSplash;
class QMenuBar;

// Appends one popup per top-level entry of gSystemMenu, its children in tree order: nested popups (every
// item a command, id 0 included), separators and commands; each command entry is announced on the splash.
void BuildSystemMenus(QMenuBar* bar, PluginSplash& splash);
