#pragma once
// Command ids the host handles itself, and the range its plug-in items are numbered in.
#include "FrameRequest.h"

inline constexpr unsigned ID_PAGE_SETUP = 57606;
inline constexpr unsigned ID_WAVE_SETTINGS = 57610;
// Plug-in items are numbered from ID_PLUGIN_FIRST up to, not including, the first language command.
inline constexpr unsigned kPluginIdsEnd = ID_LANGUAGE_FIRST;
inline constexpr unsigned kHostLanguageLast = 50512;
