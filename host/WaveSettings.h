#pragma once
// The wave-settings command: the Setting library's dialog, reading its texts in the host's table.
void RunWaveSettings();
