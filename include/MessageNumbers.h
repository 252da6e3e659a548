#pragma once
// The message numbers that the program's own messages count from, shared by the program, the plug-in host,
// the plug-ins and the platform's message target.
#include <cstdint>

inline constexpr uint32_t WM_COMMAND = 0x0111;  // wParam: command id in the low 16 bits
inline constexpr uint32_t WM_USER = 0x0400;     // first message number free for the program's own use
