#pragma once
// The patient record and a few device facts (serial number, treatments, working hours, a date), shown
// read-only. Each value's object name is its id.
#include "LanguageCopy.h"
#include "PatientFields.h"

#include <QDialog>

namespace tidewire::patient {

inline constexpr int IDD_USER_INFO = 4013;
inline constexpr int IDC_INFO_OK = 4003;
inline constexpr int IDC_INFO_NAME = 4079;
inline constexpr int IDC_INFO_SEX = 4081;
inline constexpr int IDC_INFO_BIRTHDAY = 4083;
inline constexpr int IDC_INFO_HEIGHT = 4085;
inline constexpr int IDC_INFO_WEIGHT = 4087;
inline constexpr int IDC_INFO_ADDRESS = 4088;
inline constexpr int IDC_INFO_NOTE = 4090;
inline constexpr int IDC_INFO_SERIAL = 4093;
inline constexpr int IDC_INFO_PHONE = 4095;
inline constexpr int IDC_INFO_TREATMENTS = 4096;
inline constexpr int IDC_INFO_WORK = 4098;
inline constexpr int IDC_INFO_DATE = 4100;

// What the dialog shows: the record and the device facts, with the dates already as texts.
struct UserInfoView
{
    PatientBytes patient{};
    QString serial;
    int workMinutes = 0;
    int treatments = 0;
    QString birthday;
    QString date;
};

// "YYYY-MM-DD", zero-filled.
QString FormatDateText(int year, int month, int day);

class CUserInfomation final : public QDialog
{
public:
    CUserInfomation(LanguageSnapshot language, const UserInfoView& view, QWidget* parent);
};

}  // namespace tidewire::patient
