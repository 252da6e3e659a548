/*
 * Shows the wave-settings dialog with the host's language table.
 */
#include "host/WaveSettings.h"

#include "WaveSetDlgExport.h"
#include "host/HostState.h"

void RunWaveSettings()
{
    CWaveSetDlgExport dialog;
    dialog.languageMap = &gHostLanguageMap;
    dialog.WaveSetDlg();
}
