/*
 * Runs the wave-settings dialog over the configuration the store holds, parented to the active
 * window. Cancel leaves the stored configuration untouched. Accepting writes the edited
 * configuration back, and a warning is shown whenever the store does not report it as stored.
 */
#include "WaveSetDlgExport.h"

#include "OperateXML.h"
#include "WaveSetDialog.h"
#include "WaveSetTexts.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/ModalDialog.h"

#include <QApplication>

void CWaveSetDlgExport::WaveSetDlg()
{
    const setting::WaveSetTexts texts = setting::LoadWaveSetTexts(languageMap);
    const COperateXML store;
    setting::WaveSetDialog dialog(store.ReadWaveConfig(), texts, QApplication::activeWindow());
    if (platform::RunModalDialog(dialog) != QDialog::Accepted)
        return;
    if (store.ChangeWaveConfig(dialog.config()) != WaveStoreOutcome::Stored) {
        platform::MessageBoxRequest request;
        request.owner = QApplication::activeWindow();
        request.text = texts.saveFailed;
        request.caption = texts.caption;
        request.icon = platform::MessageIcon::Warning;
        platform::ShowMessageBox(request);
    }
}
