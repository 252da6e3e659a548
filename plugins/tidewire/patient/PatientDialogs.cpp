/*
 * Each call builds its dialog inside a lambda run by RunOnUiThread, parented to the main frame,
 * and passes the result out through a local captured by reference. That local's starting value is
 * what the caller gets when the lambda does not run.
 */
#include "PatientDialogs.h"

#include "PluginUi.h"
#include "RegisterForm.h"

#include "platform/dialogs/ModalDialog.h"

namespace tidewire::patient {

bool PatientDialogs::RunRegisterDialog(PatientBytes& record, bool isNew)
{
    bool accepted = false;
    m_ui.RunOnUiThread([&] {
        CRegisterUserInfo form(m_language, m_ui.MainFrame());
        // A new patient skips LoadRecord, so the form keeps its own defaults.
        if (!isNew)
            form.LoadRecord(record);
        if (platform::RunModalDialog(form) != QDialog::Accepted)
            return;
        // The record is written only after an accepted dialog, so a cancelled form leaves it
        // untouched.
        form.StoreRecord(record);
        accepted = true;
    });
    return accepted;
}

void PatientDialogs::ShowUserInfo(const UserInfoView& view)
{
    m_ui.RunOnUiThread([&] {
        CUserInfomation dialog(m_language, view, m_ui.MainFrame());
        platform::RunModalDialog(dialog);
    });
}

int PatientDialogs::RunInfoDifferentDialog(const ArchiveChoiceView& view)
{
    int choice = kArchiveChoiceStop;
    m_ui.RunOnUiThread([&] {
        CInfoDiffirent dialog(m_language, view, m_ui.MainFrame());
        if (platform::RunModalDialog(dialog) == QDialog::Accepted)
            choice = dialog.Choice();
    });
    return choice;
}

std::optional<int> PatientDialogs::RunUpdateUserInfoDialog(const RecordChoiceView& view)
{
    // Starts at stop for when the lambda never runs; Escape or any other non-OK ending resets it
    // to none, which the caller can tell apart from stop.
    std::optional<int> choice = kRecordChoiceStop;
    m_ui.RunOnUiThread([&] {
        CUpdateUserInfo dialog(m_language, view, m_ui.MainFrame());
        if (platform::RunModalDialog(dialog) == QDialog::Accepted)
            choice = dialog.Choice();
        else
            choice.reset();
    });
    return choice;
}

}  // namespace tidewire::patient
