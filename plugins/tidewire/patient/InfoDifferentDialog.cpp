/*
 * Builds the dialog that asks how to go on when the device's identity and the archive's differ.
 * MakeArchiveChoiceView turns both patient records and serial numbers into texts and compares
 * them. The dialog shows each side in a group box with the agreement mark between them, the four
 * ways as radio buttons in one button group, and OK and Cancel. Choice reads the checked button's
 * group id, which is the way's constant.
 */
#include "InfoDifferentDialog.h"

#include "ChoiceDialogParts.h"
#include "DialogUnits.h"
#include "UserInfoDialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tidewire::patient {

namespace {

IdentityTexts identityOf(const PatientBytes& patient, const QString& serial)
{
    // The birthday starts empty and is set only when the year byte is not erased.
    IdentityTexts texts{serial, readUtf8Field(fieldOf(patient, kNameField)), {}};
    if (patient[kBirthYearAt] != kErased)
        texts.birthday = FormatDateText(1900 + patient[kBirthYearAt], patient[kBirthMonthAt], patient[kBirthDayAt]);
    return texts;
}

// Holds the ids for one side's group, its three captions and its three values, so one builder
// serves both sides.
struct IdentityIds
{
    int group;
    int serialLabel, nameLabel, birthdayLabel;
    int serial, name, birthday;
};

constexpr IdentityIds kDeviceIds{IDC_DIFF_DEVICE_GROUP,  IDC_DIFF_DEVICE_SERIAL_LABEL, IDC_DIFF_DEVICE_NAME_LABEL,
                                 IDC_DIFF_DEVICE_BIRTHDAY_LABEL, IDC_DIFF_DEVICE_SERIAL, IDC_DIFF_DEVICE_NAME,
                                 IDC_DIFF_DEVICE_BIRTHDAY};
constexpr IdentityIds kArchiveIds{IDC_DIFF_ARCHIVE_GROUP, IDC_DIFF_ARCHIVE_SERIAL_LABEL, IDC_DIFF_ARCHIVE_NAME_LABEL,
                                  IDC_DIFF_ARCHIVE_BIRTHDAY_LABEL, IDC_DIFF_ARCHIVE_SERIAL, IDC_DIFF_ARCHIVE_NAME,
                                  IDC_DIFF_ARCHIVE_BIRTHDAY};

QGroupBox* identityGroup(const LanguageMap& table, const char* titleKey, const IdentityTexts& texts,
                         const IdentityIds& ids)
{
    auto* group = new QGroupBox(languageText(table, titleKey));
    group->setObjectName(QString::number(ids.group));
    auto* rows = new QGridLayout(group);
    addLabelledValue(*rows, languageText(table, "SerialNo"), ids.serialLabel, texts.serial, ids.serial);
    addLabelledValue(*rows, languageText(table, "Name"), ids.nameLabel, texts.name, ids.name);
    addLabelledValue(*rows, languageText(table, "Birthday"), ids.birthdayLabel, texts.birthday, ids.birthday);
    // Column 1 takes the spare width, so long values wrap there. The stretch on the row after the
    // last one keeps the rows at the top.
    rows->setColumnStretch(1, 1);
    rows->setRowStretch(rows->rowCount(), 1);
    return group;
}

QPushButton* namedButton(const QString& text, int id)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QString::number(id));
    return button;
}

}  // namespace

ArchiveChoiceView MakeArchiveChoiceView(const PatientBytes& devicePatient, const QString& deviceSerial,
                                        const PatientBytes& archivePatient, const QString& archiveSerial)
{
    ArchiveChoiceView view{identityOf(devicePatient, deviceSerial), identityOf(archivePatient, archiveSerial)};
    // Texts are compared exactly, so a difference in any of the three, even in letter case or
    // spacing, shows a cross.
    view.sameIdentity = view.device.serial == view.archive.serial && view.device.name == view.archive.name &&
                        view.device.birthday == view.archive.birthday;
    return view;
}

CInfoDiffirent::CInfoDiffirent(LanguageSnapshot language, const ArchiveChoiceView& view, QWidget* parent)
    : QDialog(parent), m_choices(new QButtonGroup(this))
{
    const LanguageMap& table = *language;
    setObjectName(QString::number(IDD_INFO_DIFFERENT));
    setWindowTitle(languageText(table, "DialogDiff"));
    setMinimumSize(dialogUnitsX(412), dialogUnitsY(249));

    auto* choiceGroup = new QGroupBox(languageText(table, "DiffChoice"));
    choiceGroup->setObjectName(QString::number(IDC_DIFF_CHOICE_GROUP));
    auto* choiceRows = new QVBoxLayout(choiceGroup);
    // Each way's radio button gets its control id as object name and its way constant as group id,
    // so checkedId returns the way directly.
    const struct
    {
        const char* key;
        int id;
        int choice;
    } ways[] = {{"DiffChoiceone", IDC_DIFF_CHOICE_ONE, kArchiveChoiceMatching},
                {"DiffChoicetwo", IDC_DIFF_CHOICE_TWO, kArchiveChoiceNew},
                {"DiffChoicethree", IDC_DIFF_CHOICE_THREE, kArchiveChoiceOpen},
                {"DiffChoicefour", IDC_DIFF_CHOICE_FOUR, kArchiveChoiceStop}};
    for (const auto& way : ways) {
        auto* radio = new QRadioButton(languageText(table, way.key));
        radio->setObjectName(QString::number(way.id));
        m_choices->addButton(radio, way.choice);
        choiceRows->addWidget(radio);
    }
    // The matching way is disabled and the new-archive way is preset, so Choice returns one of the
    // other three ways.
    m_choices->button(kArchiveChoiceMatching)->setEnabled(false);
    m_choices->button(kArchiveChoiceNew)->setChecked(true);

    auto* ok = namedButton(languageText(table, "SettingButtonOK"), IDC_DIFF_OK);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = namedButton(languageText(table, "DlgCancel"), IDC_DIFF_CANCEL);
    // Cancel is kept off auto-default, so Enter goes to OK as the default button.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QGridLayout(this);
    layout->addWidget(identityGroup(table, "DDiffDevice", view.device, kDeviceIds), 0, 0);
    // The mark sits in the middle column between the two identity groups, which share the spare
    // width equally through stretch 1 on columns 0 and 2.
    layout->addWidget(new AgreementMark(view.sameIdentity, this), 0, 1, Qt::AlignCenter);
    layout->addWidget(identityGroup(table, "DDiffUser", view.archive, kArchiveIds), 0, 2);
    layout->addWidget(choiceGroup, 1, 0, 1, 3);
    layout->addLayout(buttons, 2, 0, 1, 3);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
}

int CInfoDiffirent::Choice() const
{
    return m_choices->checkedId();
}

}  // namespace tidewire::patient
