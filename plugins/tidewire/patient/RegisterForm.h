#pragma once
// The patient registration form: name, sex, birthday, height, weight, phone, address and note, each checked
// when the user leaves its field (unless for the cancel button) and all together, in a fixed order, on OK.
// A failed check shows a warning balloon beside its field and keeps the form open. Each control's object name
// is its id.
#include "LanguageCopy.h"
#include "PatientChecks.h"
#include "PatientFields.h"

#include <QDateTime>
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tidewire::patient {

inline constexpr int IDD_REGISTER = 4003;
inline constexpr int IDC_REG_OK = 4003;
inline constexpr int IDC_REG_CANCEL = 4004;
inline constexpr int IDC_REG_NAME = 4017;
inline constexpr int IDC_REG_HEIGHT = 4020;
inline constexpr int IDC_REG_WEIGHT = 4021;
inline constexpr int IDC_REG_PHONE = 4022;
inline constexpr int IDC_REG_ADDRESS = 4023;
inline constexpr int IDC_REG_NOTE = 4024;
inline constexpr int IDC_REG_SEX = 4026;
inline constexpr int IDC_REG_BIRTHDAY = 4027;

class CRegisterUserInfo final : public QDialog
{
public:
    CRegisterUserInfo(LanguageSnapshot language, QWidget* parent);
    ~CRegisterUserInfo() override;

    // Fills the fields from an existing record (a new patient loads nothing: empty fields, "Man", today).
    void LoadRecord(const PatientBytes& record);
    // After OK: the checked, trimmed texts into the record's fields.
    void StoreRecord(PatientBytes& record) const;

    int sexIndex = 0;
    QDateTime birthday;

    void OnOK();
    void accept() override { OnOK(); }  // the Enter key runs the same checks as the button

private:
    void OnInitDialog();
    void OnFocusChanged(QWidget* old, QWidget* now);
    bool RunCheck(QWidget* control);
    void ShowTip(QWidget* control, const std::string& key, bool atRightEdge);
    QString Trimmed(QWidget* control) const;
    QString Text(const char* key) const { return languageText(*m_language, key); }

    LanguageSnapshot m_language;
    QLineEdit* m_name;
    QLineEdit* m_height;
    QLineEdit* m_weight;
    QLineEdit* m_phone;
    QPlainTextEdit* m_address;
    QPlainTextEdit* m_note;
    QComboBox* m_sex;
    QDateEdit* m_birthday;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    Patient m_accepted;
    QMetaObject::Connection m_focusWatch;
};

}  // namespace tidewire::patient
