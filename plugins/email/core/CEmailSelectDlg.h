#pragma once
// The mail-client choice dialog: the system's mail client or the built-in sender, and whether to keep the
// choice without asking. OK writes the choice to the profile; Cancel writes nothing.
#include "LanguageMap.h"
#include "plugins/email/core/EmailProfile.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace email {

class CEmailSelectDlg : public QDialog
{
public:
    CEmailSelectDlg(LanguageMap language, EmailProfile profile, QWidget* parent);

    // 0 (system client) or 1 (built-in sender) after OK; 0 until then.
    int chosenClient() const { return m_chosenClient; }

    void accept() override;  // OnOK

private:
    void OnInitDialog();

    int m_chosenClient = kClientSystem;
    LanguageMap m_language;
    EmailProfile m_profile;
    QRadioButton* m_systemClient;
    QRadioButton* m_builtInSender;
    QCheckBox* m_setAsDefault;
};

}  // namespace email
