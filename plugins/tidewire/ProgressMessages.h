#pragma once
// The messages that a device command sends to the plug-in's progress dialogs and to its message bridge.
// Every one is delivered on the user-interface thread; the value travels in lParam.
#include "MessageNumbers.h"

#include <cstdint>

namespace tidewire {

inline constexpr uint32_t WM_STEP_RANGE = 0x4CA;  // the number of steps
inline constexpr uint32_t WM_STEP_POS = 0x4CB;    // the current step
inline constexpr uint32_t WM_STEP_PHASE = 0x4CC;  // 1 updating, 2 scanning, 3 reading, other writing
inline constexpr uint32_t WM_LOAD_RANGE = 0x4CE;  // the number of records
inline constexpr uint32_t WM_LOAD_POS = 0x4CF;    // the current record
inline constexpr uint32_t WM_STEP_SHOW = 0x4D8;   // wParam 1 shows the step dialog, 0 hides it
inline constexpr uint32_t WM_SEARCH_STATUS = 0x4D9;  // wParam 1 good, 0 bad; lParam: const QString*
inline constexpr uint32_t WM_SEARCH_HIDE = 0x4DA;
inline constexpr uint32_t WM_PLUGIN_MESSAGE_BOX = 0x4DB;  // lParam: platform::MessageBoxRequest*
inline constexpr uint32_t WM_STEP_LANGUAGE = 0x4DC;  // lParam: const LanguageSnapshot*
inline constexpr uint32_t WM_LOAD_SHOW = 0x4DD;      // wParam 1 shows the read-back dialog centred, 0 hides it
inline constexpr uint32_t WM_PLUGIN_RUN = 0x4DE;     // lParam: const std::function<void()>* run on the thread

}  // namespace tidewire
