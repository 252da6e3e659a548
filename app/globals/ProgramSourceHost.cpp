/*
 * Implements the source host on top of the program's globals. The getters read those globals,
 * while OpenFinished and CursorReadoutChanged write them. The nested LoadingProgress forwards
 * progress to gLoadingDlg: it calls show and hide directly and sends the loading messages through
 * platform::SendMessage.
 */
#include "app/globals/ProgramSourceHost.h"

#include "CIDataIO.h"
#include "app/charts/PressureColorScale.h"
#include "app/globals/Globals.h"
#include "app/globals/LoadingData.h"
#include "platform/dialogs/MessageBox.h"

quillon::DateTime ProgramSourceHost::SelectFrom() const
{
    return gSelectFrom;
}

quillon::DateTime ProgramSourceHost::SelectTo() const
{
    return gSelectTo;
}

void ProgramSourceHost::OpenFinished(const OpenOutcome& outcome)
{
    if (!outcome.message.isEmpty()) {
        platform::MessageBoxRequest box;
        box.text = outcome.message;
        box.caption = outcome.caption;
        // The icon depends on the outcome: an opened file gets the information icon; a failed open
        // gets a warning when it has a caption and no icon when it has none.
        if (outcome.opened())
            box.icon = platform::MessageIcon::Information;
        else
            box.icon = outcome.caption.isEmpty() ? platform::MessageIcon::None : platform::MessageIcon::Warning;
        platform::ShowMessageBox(box);
    }
    // The outcome is handed on together with the program-wide date, period, bilevel and
    // missing-file globals, after any message box.
    TakeOverOpenedFile(outcome,
                       {gSelectFrom, gDataFirstDay, gDataLastDay, gShowFrom, gShowTo, gPeriodIndex, gIsBilevel,
                        gOpenFileMissing});
}

bool ProgramSourceHost::IsBilevel() const
{
    return gIsBilevel != 0;
}

QString ProgramSourceHost::LanguageText(const std::string& key) const
{
    return gLanguageMap[key];
}

IProgress& ProgramSourceHost::Progress()
{
    return m_progress;
}

void ProgramSourceHost::Notify(const std::string& languageKey)
{
    // The loading window is hidden first, so it is not left showing behind the message box.
    m_progress.Hide();
    platform::ShowMessageBox(gLanguageMap[languageKey]);
}

bool ProgramSourceHost::DropDeletedDays() const
{
    // Follows the settings row's isShowInvalid flag; any nonzero value counts as set.
    return gSystemSettings.isShowInvalid != 0;
}

BackupCopy ProgramSourceHost::CurrentBackupCopy() const
{
    return {gBackupSource, gBackupPath};
}

QString ProgramSourceHost::CurrentModelFamily() const
{
    // Empty unless a data source is open and IsSDCard reports a card.
    return gpData && gpData->IsSDCard() ? gpData->GetModelFamilyText() : QString();
}

uint32_t ProgramSourceHost::PressureColor(int unit) const
{
    return gPressureColorScale[unit].GetColor();
}

DayListColumns ProgramSourceHost::DayListLayout() const
{
    return {gDailyPanelWidth, gDailyColumns};
}

void ProgramSourceHost::CursorReadoutChanged(const CursorReadout& readout)
{
    gCursorPressureText = readout.pressure;
    gCursorLeakText = readout.leak;
    gCursorSnoreText = readout.snore;
    gCursorTimeText = readout.time;
    gCursorSpO2Text = readout.spo2;
    gCursorTidalVolumeText = readout.tidalVolume;
    gCursorRespRateText = readout.respRate;
    gCursorPulseRateText = readout.pulseRate;
}

void ProgramSourceHost::LoadingProgress::Show()
{
    if (gLoadingDlg)
        gLoadingDlg->show();
}

void ProgramSourceHost::LoadingProgress::SetRange(int steps)
{
    // The step count travels in lParam with wParam 0, which is how CLoadingData::OnMessage reads
    // it.
    platform::SendMessage(gLoadingDlg, WM_LOADING_RANGE, 0, steps);
}

void ProgramSourceHost::LoadingProgress::SetPos(int step)
{
    platform::SendMessage(gLoadingDlg, WM_LOADING_POS, 0, step);
}

void ProgramSourceHost::LoadingProgress::Hide()
{
    if (gLoadingDlg)
        gLoadingDlg->hide();
}
