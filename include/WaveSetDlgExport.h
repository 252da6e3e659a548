#pragma once
// The wave-settings dialog of the Setting library (libSetting.so), as the plug-in host opens it for its
// wave-settings command: construct, point `languageMap` at the host's table (the dialog takes its texts
// there), call WaveSetDlg (it returns when the dialog has closed), destroy.
#include "LanguageMap.h"

class CWaveSetDlgExport
{
public:
    LanguageMap* languageMap = nullptr;
    void WaveSetDlg();
};
