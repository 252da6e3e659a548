#pragma once
// The patient dialogs as the commands use them, from any thread: the registration form, the patient
// information, and the two choices of a download (which archive, which patient record). The windows are made
// and shown on the user-interface thread; the call blocks until they close. Other workflows (a download that
// confirms the patient) reach the form through the same interface.
#include "InfoDifferentDialog.h"
#include "LanguageCopy.h"
#include "PatientFields.h"
#include "UpdateUserInfoDialog.h"
#include "UserInfoDialog.h"

#include <optional>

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
    // How a download goes on when the device's identity is not the archive's: the way chosen on OK
    // (kArchiveChoiceNew .. kArchiveChoiceStop), kArchiveChoiceStop on any other ending or when not shown.
    virtual int RunInfoDifferentDialog(const ArchiveChoiceView& view) = 0;
    // Which patient record stays when the device's differs from the archive's: the record chosen on OK
    // (kRecordChoiceArchive .. kRecordChoiceStop); none when the dialog was closed otherwise (Escape);
    // kRecordChoiceStop when it could not be shown (the plug-in is shutting down).
    virtual std::optional<int> RunUpdateUserInfoDialog(const RecordChoiceView& view) = 0;
};

class PatientDialogs final : public IPatientDialogs
{
public:
    PatientDialogs(PluginUi& ui, LanguageSnapshot language) : m_ui(ui), m_language(std::move(language)) {}
    bool RunRegisterDialog(PatientBytes& record, bool isNew) override;
    void ShowUserInfo(const UserInfoView& view) override;
    int RunInfoDifferentDialog(const ArchiveChoiceView& view) override;
    std::optional<int> RunUpdateUserInfoDialog(const RecordChoiceView& view) override;

private:
    PluginUi& m_ui;
    LanguageSnapshot m_language;
};

}  // namespace tidewire::patient
