#pragma once
// What the patient tests share: the test language with the patient keys, and one answerer for the plug-in's
// modal windows that fills in the registration form (or cancels it) after reading its birthday field, reads the patient information dialog and
// answers message boxes by their text, recording all of them.
#include "RegisterForm.h"
#include "TidewireTestLanguage.h"
#include "UserInfoDialog.h"

#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/ModalDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <map>
#include <mutex>
#include <optional>
#include <vector>

inline LanguageMap PatientTestLanguage()
{
    LanguageMap table = TidewireTestLanguage();
    for (const char* key : {"GetUsrErr", "OpenComFail", "ReplaceUser", "CallNoRegisterInfo", "ERROR", "Man", "Women",
                            "Hour", "NullNameTip", "ErrorPhone"})
        table[key] = QString::fromLatin1(key);
    return table;
}

class PatientWindows
{
public:
    // What the registration form gets: none cancels it.
    struct FormEntry
    {
        QString name;
        QString phone;
        int sex = 0;
        QDate birthday{1980, 2, 29};
    };
    std::optional<FormEntry> form = FormEntry{QStringLiteral("Ana Lee"), QStringLiteral("(010)1234-5678")};
    std::map<QString, int> answers;  // a box's text -> its answer (OK when not listed)

    std::vector<QString> boxes() const
    {
        std::lock_guard lock(m_mutex);
        return m_boxes;
    }
    int formsShown = 0;
    std::vector<QString> birthdaysShown;  // the birthday field's text as each registration form opened
    std::vector<std::map<int, QString>> infoShown;  // the values of each patient information dialog by id

private:
    int answerDialog(QDialog& dialog)
    {
        if (auto* register_ = dynamic_cast<tidewire::patient::CRegisterUserInfo*>(&dialog)) {
            ++formsShown;
            using tidewire::patient::IDC_REG_BIRTHDAY;
            birthdaysShown.push_back(register_->findChild<QDateEdit*>(QString::number(IDC_REG_BIRTHDAY))->text());
            if (!form)
                return QDialog::Rejected;
            using namespace tidewire::patient;
            register_->findChild<QLineEdit*>(QString::number(IDC_REG_NAME))->setText(form->name);
            register_->findChild<QLineEdit*>(QString::number(IDC_REG_PHONE))->setText(form->phone);
            register_->findChild<QComboBox*>(QString::number(IDC_REG_SEX))->setCurrentIndex(form->sex);
            register_->findChild<QDateEdit*>(QString::number(IDC_REG_BIRTHDAY))->setDate(form->birthday);
            register_->findChild<QPushButton*>(QString::number(IDC_REG_OK))->click();
            return register_->result();
        }
        std::map<int, QString> values;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (bool numbered = false; label->objectName().toInt(&numbered), numbered)
                values[label->objectName().toInt()] = label->text();
        infoShown.push_back(values);
        return QDialog::Accepted;
    }

    mutable std::mutex m_mutex;
    std::vector<QString> m_boxes;
    platform::ScopedModalDialogAnswerer m_dialogs{[this](QDialog& dialog) { return answerDialog(dialog); }};
    platform::ScopedMessageBoxAnswerer m_messages{[this](const platform::MessageBoxRequest& request) {
        std::lock_guard lock(m_mutex);
        m_boxes.push_back(request.text);
        const auto answer = answers.find(request.text);
        return answer == answers.end() ? platform::IDOK : answer->second;
    }};
};
