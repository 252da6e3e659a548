#pragma once
// Asked during a download that updates an archive in place when the patient record on the device is not the
// archive's: both records side by side, with a cross, and which of them stays, or stop. There is only an OK
// button and no window menu; Escape still closes the dialog without a choice. Each control's object name is
// its id.
#include "LanguageCopy.h"
#include "PatientFields.h"

#include <QDialog>

class QButtonGroup;

namespace tidewire::patient {

inline constexpr int IDD_UPDATE_USER_INFO = 4007;
inline constexpr int IDC_UPDATE_ARCHIVE_GROUP = 4000;
inline constexpr int IDC_UPDATE_DEVICE_GROUP = 4001;
inline constexpr int IDC_UPDATE_CHOICE_GROUP = 4002;
inline constexpr int IDC_UPDATE_OK = 4003;
inline constexpr int IDC_UPDATE_CHOICE_ONE = 4011;
inline constexpr int IDC_UPDATE_CHOICE_TWO = 4012;
inline constexpr int IDC_UPDATE_CHOICE_THREE = 4013;
// The values, archive on the left and device on the right.
inline constexpr int IDC_UPDATE_ARCHIVE_NAME = 4057;
inline constexpr int IDC_UPDATE_ARCHIVE_SEX = 4058;
inline constexpr int IDC_UPDATE_ARCHIVE_BIRTHDAY = 4059;
inline constexpr int IDC_UPDATE_ARCHIVE_WEIGHT = 4060;
inline constexpr int IDC_UPDATE_ARCHIVE_HEIGHT = 4061;
inline constexpr int IDC_UPDATE_ARCHIVE_PHONE = 4062;
inline constexpr int IDC_UPDATE_ARCHIVE_ADDRESS = 4063;
inline constexpr int IDC_UPDATE_ARCHIVE_NOTE = 4074;
inline constexpr int IDC_UPDATE_DEVICE_NAME = 4067;
inline constexpr int IDC_UPDATE_DEVICE_SEX = 4068;
inline constexpr int IDC_UPDATE_DEVICE_BIRTHDAY = 4069;
inline constexpr int IDC_UPDATE_DEVICE_HEIGHT = 4070;
inline constexpr int IDC_UPDATE_DEVICE_WEIGHT = 4071;
inline constexpr int IDC_UPDATE_DEVICE_PHONE = 4072;
inline constexpr int IDC_UPDATE_DEVICE_ADDRESS = 4073;
inline constexpr int IDC_UPDATE_DEVICE_NOTE = 4075;

// Which record stays, as the dialog's choice gives them.
inline constexpr int kRecordChoiceArchive = 0;  // the archive's record is written to the device (preset)
inline constexpr int kRecordChoiceDevice = 1;   // the device's record goes into the archive
inline constexpr int kRecordChoiceStop = 2;     // the download stops

// One record as texts: the birthday "Y.M.D" (empty when none), the sex as the language's word.
struct RecordTexts
{
    QString name;
    QString sex;
    QString birthday;
    QString height;
    QString weight;
    QString phone;
    QString address;
    QString note;
};

struct RecordChoiceView
{
    RecordTexts archive;
    RecordTexts device;
};

RecordChoiceView MakeRecordChoiceView(const PatientBytes& archive, const PatientBytes& device,
                                      const LanguageSnapshot& language);

class CUpdateUserInfo final : public QDialog
{
public:
    CUpdateUserInfo(LanguageSnapshot language, const RecordChoiceView& view, QWidget* parent);
    // The record checked: kRecordChoiceArchive .. kRecordChoiceStop.
    int Choice() const;

private:
    QButtonGroup* m_choices;
};

}  // namespace tidewire::patient
