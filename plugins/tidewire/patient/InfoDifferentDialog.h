#pragma once
// Asked during a download into an existing archive when the device's identity (serial number, patient name,
// birthday) is not the archive's: both identities side by side, a tick or a cross, and four ways to go on.
// The first way is shown but can never be chosen. Each control's object name is its id.
#include "LanguageCopy.h"
#include "PatientFields.h"

#include <QDialog>

class QButtonGroup;

namespace tidewire::patient {

inline constexpr int IDD_INFO_DIFFERENT = 4002;
inline constexpr int IDC_DIFF_DEVICE_GROUP = 4000;
inline constexpr int IDC_DIFF_ARCHIVE_GROUP = 4001;
inline constexpr int IDC_DIFF_CHOICE_GROUP = 4002;
inline constexpr int IDC_DIFF_OK = 4003;
inline constexpr int IDC_DIFF_CANCEL = 4040;
inline constexpr int IDC_DIFF_DEVICE_SERIAL_LABEL = 4005;
inline constexpr int IDC_DIFF_DEVICE_NAME_LABEL = 4006;
inline constexpr int IDC_DIFF_DEVICE_BIRTHDAY_LABEL = 4007;
inline constexpr int IDC_DIFF_ARCHIVE_SERIAL_LABEL = 4008;
inline constexpr int IDC_DIFF_ARCHIVE_NAME_LABEL = 4009;
inline constexpr int IDC_DIFF_ARCHIVE_BIRTHDAY_LABEL = 4010;
inline constexpr int IDC_DIFF_CHOICE_ONE = 4011;
inline constexpr int IDC_DIFF_CHOICE_TWO = 4012;
inline constexpr int IDC_DIFF_CHOICE_THREE = 4013;
inline constexpr int IDC_DIFF_CHOICE_FOUR = 4020;
inline constexpr int IDC_DIFF_DEVICE_SERIAL = 4014;
inline constexpr int IDC_DIFF_DEVICE_NAME = 4015;
inline constexpr int IDC_DIFF_DEVICE_BIRTHDAY = 4016;
inline constexpr int IDC_DIFF_ARCHIVE_SERIAL = 4017;
inline constexpr int IDC_DIFF_ARCHIVE_NAME = 4018;
inline constexpr int IDC_DIFF_ARCHIVE_BIRTHDAY = 4019;

// The ways to go on, as the dialog's choice gives them.
inline constexpr int kArchiveChoiceMatching = 0;  // update the archive that matches the device (never offered)
inline constexpr int kArchiveChoiceNew = 1;       // a new archive (preset)
inline constexpr int kArchiveChoiceOpen = 2;      // the data go into the archive that is open
inline constexpr int kArchiveChoiceStop = 3;      // stop; also any ending but OK

// One side's identity as texts: the serial number, the name and the birthday "YYYY-MM-DD" (empty when none).
struct IdentityTexts
{
    QString serial;
    QString name;
    QString birthday;
};

struct ArchiveChoiceView
{
    IdentityTexts device;
    IdentityTexts archive;
    bool sameIdentity = false;  // all three texts equal on both sides
};

ArchiveChoiceView MakeArchiveChoiceView(const PatientBytes& devicePatient, const QString& deviceSerial,
                                        const PatientBytes& archivePatient, const QString& archiveSerial);

class CInfoDiffirent final : public QDialog
{
public:
    CInfoDiffirent(LanguageSnapshot language, const ArchiveChoiceView& view, QWidget* parent);
    // The way checked: kArchiveChoiceNew .. kArchiveChoiceStop.
    int Choice() const;

private:
    QButtonGroup* m_choices;
};

}  // namespace tidewire::patient
