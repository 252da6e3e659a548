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
        if (!isNew)
            form.LoadRecord(record);
        if (platform::RunModalDialog(form) != QDialog::Accepted)
            return;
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

}  // namespace tidewire::patient
