#pragma once
// The patient dialogs as the commands use them, from any thread: the registration form and the patient
// information. The windows are made and shown on the user-interface thread; the call blocks until they close.
// Other workflows (a download that confirms the patient) reach the form through the same interface.
#include "LanguageCopy.h"
#include "PatientFields.h"
#include "UserInfoDialog.h"

namespace tidewire {
class PluginUi;
}

namespace tidewire::patient {

class IPatientDialogs
{
public:
    virtual ~IPatientDialogs() = default;
    // The registration form on the record: a new patient starts with empty fields. True on OK, and the record
    // then holds the edited fields; false leaves the record as it was.
    virtual bool RunRegisterDialog(PatientBytes& record, bool isNew) = 0;
    virtual void ShowUserInfo(const UserInfoView& view) = 0;
};

class PatientDialogs final : public IPatientDialogs
{
public:
    PatientDialogs(PluginUi& ui, LanguageSnapshot language) : m_ui(ui), m_language(std::move(language)) {}
    bool RunRegisterDialog(PatientBytes& record, bool isNew) override;
    void ShowUserInfo(const UserInfoView& view) override;

private:
    PluginUi& m_ui;
    LanguageSnapshot m_language;
};

}  // namespace tidewire::patient
