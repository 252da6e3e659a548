/*
 * Builds a read-only dialog with two framed grids, one for the patient record and one for the
 * device facts, and an OK button that closes it. Each row comes from an InfoRows helper: a
 * translated label on the left and the value on the right. The helper keeps a reference to the
 * language table and its own row counter, so it is used only inside the constructor, where the
 * table outlives it. FormatDateText is a separate helper that produces the zero-filled date texts
 * the view carries.
 */
#include "UserInfoDialog.h"

#include "DialogUnits.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace tidewire::patient {

namespace {

// A group of rows, each a right-aligned "label:" and a value named by its id.
class InfoRows
{
public:
    // Passing the group box to the grid's constructor makes the grid that box's layout, so every
    // row added later appears inside the box.
    InfoRows(QGroupBox* group, const LanguageMap& language) : m_grid(new QGridLayout(group)), m_language(language) {}

    void add(const char* key, int id, const QString& value)
    {
        // The translated key gets a colon appended, so "Name" shows as its translation followed by
        // ':'.
        auto* label = new QLabel(languageText(m_language, key) + QLatin1Char(':'));
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        auto* shown = new QLabel(value);
        // The value's object name is the decimal id, so IDC_INFO_NAME gives the name "4079".
        shown->setObjectName(QString::number(id));
        // Wrapping lets a long address or note grow downwards instead of widening the dialog.
        shown->setWordWrap(true);
        m_grid->addWidget(label, m_row, 0);
        m_grid->addWidget(shown, m_row, 1);
        // Each call takes the next row, so rows appear in the order of the add calls.
        ++m_row;
    }

private:
    QGridLayout* m_grid;
    const LanguageMap& m_language;
    // The next free grid row.
    int m_row = 0;
};

}  // namespace

QString FormatDateText(int year, int month, int day)
{
    // The widths are minimums filled with '0', so (987, 3, 7) gives "0987-03-07".
    return QStringLiteral("%1-%2-%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

CUserInfomation::CUserInfomation(LanguageSnapshot language, const UserInfoView& view, QWidget* parent)
    : QDialog(parent)
{
    const LanguageMap& table = *language;
    setObjectName(QString::number(IDD_USER_INFO));
    setWindowTitle(languageText(table, "ShowUserTitle"));
    setMinimumSize(dialogUnitsX(454), dialogUnitsY(249));
    // The record is decoded once from the view's raw patient field, and every patient row reads
    // from that copy.
    const Patient patient = readPatient(view.patient);

    auto* patientGroup = new QGroupBox(languageText(table, "DDiffUser"), this);
    InfoRows patientRows(patientGroup, table);
    patientRows.add("Name", IDC_INFO_NAME, patient.name);
    // Shows the translation of "Women" when the female flag is set, and of "Man" otherwise.
    patientRows.add("Sex", IDC_INFO_SEX, languageText(table, patient.female ? "Women" : "Man"));
    patientRows.add("Birthday", IDC_INFO_BIRTHDAY, view.birthday);
    patientRows.add("Height", IDC_INFO_HEIGHT, patient.height);
    patientRows.add("Weight", IDC_INFO_WEIGHT, patient.weight);
    patientRows.add("Phone", IDC_INFO_PHONE, patient.phone);
    patientRows.add("Address", IDC_INFO_ADDRESS, patient.address);
    patientRows.add("Note", IDC_INFO_NOTE, patient.note);

    auto* deviceGroup = new QGroupBox(languageText(table, "DDiffDevice"), this);
    InfoRows deviceRows(deviceGroup, table);
    deviceRows.add("SerialNo", IDC_INFO_SERIAL, view.serial);
    deviceRows.add("TreatmentTimes", IDC_INFO_TREATMENTS, QString::number(view.treatments));
    // Integer division drops the leftover minutes, so 150 minutes shows as "2" followed by the
    // translated hour word.
    deviceRows.add("WorkTimes", IDC_INFO_WORK,
                   QString::number(view.workMinutes / 60) + QLatin1Char(' ') + languageText(table, "Hour"));
    deviceRows.add("Date", IDC_INFO_DATE, view.date);

    auto* ok = new QPushButton(languageText(table, "SettingButtonOK"), this);
    ok->setObjectName(QString::number(IDC_INFO_OK));
    // As the default button, OK is triggered by Enter.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(patientGroup, 0, 0);
    layout->addWidget(deviceGroup, 1, 0);
    layout->addWidget(ok, 2, 0, Qt::AlignRight);
}

}  // namespace tidewire::patient
