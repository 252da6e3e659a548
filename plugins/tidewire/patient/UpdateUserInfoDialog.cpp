/*
 * Shows two patient records side by side and returns which one stays. MakeRecordChoiceView turns
 * both byte records into texts in the current language. The constructor builds one group per side
 * from the same row table, with an agreement mark between them and three radio buttons below. The
 * radio buttons' ids in the button group are the choice constants themselves, so Choice reads the
 * result straight from the group.
 */
#include "UpdateUserInfoDialog.h"

#include "ChoiceDialogParts.h"
#include "DialogUnits.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tidewire::patient {

namespace {

// The address value gets four lines; every other row in kValueRows gets one.
constexpr int kAddressLines = 4;

RecordTexts recordTextsOf(const PatientBytes& record, const LanguageMap& table)
{
    const Patient patient = readPatient(record);
    // The sex is the language's word for what readPatient gives, so any byte other than 'M' shows
    // as "Women".
    RecordTexts texts{patient.name,   languageText(table, patient.female ? "Women" : "Man"),
                      {},             patient.height,
                      patient.weight, patient.phone,
                      patient.address, patient.note};
    // The stored bytes as they are, also for a date that is no calendar day.
    if (record[kBirthYearAt] != kErased)
        texts.birthday = QStringLiteral("%1.%2.%3")
                             .arg(1900 + record[kBirthYearAt])
                             .arg(record[kBirthMonthAt])
                             .arg(record[kBirthDayAt]);
    return texts;
}

// One row of both sides: the language key of its label, the text, and the ids of the label and the value on
// the archive's side and on the device's.
struct RecordRow
{
    const char* key;
    // A pointer to a member of RecordTexts, so one table serves both sides: texts.*text picks the
    // value.
    QString RecordTexts::*text;
    int archiveLabel, archiveValue;
    int deviceLabel, deviceValue;
};

// The rows in display order; the note is kept apart because it is shown in a read-only text box
// rather than through addLabelledValue.
constexpr RecordRow kValueRows[] = {
    {"Name", &RecordTexts::name, 4041, IDC_UPDATE_ARCHIVE_NAME, 4042, IDC_UPDATE_DEVICE_NAME},
    {"Sex", &RecordTexts::sex, 4053, IDC_UPDATE_ARCHIVE_SEX, 4054, IDC_UPDATE_DEVICE_SEX},
    {"Birthday", &RecordTexts::birthday, 4055, IDC_UPDATE_ARCHIVE_BIRTHDAY, 4056, IDC_UPDATE_DEVICE_BIRTHDAY},
    {"Height", &RecordTexts::height, 4043, IDC_UPDATE_ARCHIVE_HEIGHT, 4044, IDC_UPDATE_DEVICE_HEIGHT},
    {"Weight", &RecordTexts::weight, 4046, IDC_UPDATE_ARCHIVE_WEIGHT, 4045, IDC_UPDATE_DEVICE_WEIGHT},
    {"Phone", &RecordTexts::phone, 4047, IDC_UPDATE_ARCHIVE_PHONE, 4048, IDC_UPDATE_DEVICE_PHONE},
    {"Address", &RecordTexts::address, 4049, IDC_UPDATE_ARCHIVE_ADDRESS, 4050, IDC_UPDATE_DEVICE_ADDRESS},
};
constexpr RecordRow kNoteRow{"Note", &RecordTexts::note, 4051, IDC_UPDATE_ARCHIVE_NOTE, 4052, IDC_UPDATE_DEVICE_NOTE};

enum class Side { Archive, Device };

QGroupBox* recordGroup(const LanguageMap& table, const RecordTexts& texts, Side side)
{
    const bool archive = side == Side::Archive;
    auto* group = new QGroupBox(languageText(table, archive ? "DDiffUser" : "DDiffDevice"));
    group->setObjectName(QString::number(archive ? IDC_UPDATE_ARCHIVE_GROUP : IDC_UPDATE_DEVICE_GROUP));
    auto* rows = new QGridLayout(group);
    for (const RecordRow& row : kValueRows) {
        // The address row is recognised by its text member, so the table needs no extra flag.
        const int lines = row.text == &RecordTexts::address ? kAddressLines : 1;
        addLabelledValue(*rows, languageText(table, row.key), archive ? row.archiveLabel : row.deviceLabel,
                         texts.*row.text, archive ? row.archiveValue : row.deviceValue, lines);
    }

    // rowCount() is the first free row after the value rows, so the note goes below them.
    const int last = rows->rowCount();
    auto* noteLabel = new QLabel(languageText(table, kNoteRow.key));
    noteLabel->setObjectName(QString::number(archive ? kNoteRow.archiveLabel : kNoteRow.deviceLabel));
    // Top alignment keeps the label level with the note box's first line.
    noteLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* note = new QPlainTextEdit(texts.*kNoteRow.text);
    note->setObjectName(QString::number(archive ? kNoteRow.archiveValue : kNoteRow.deviceValue));
    note->setReadOnly(true);
    rows->addWidget(noteLabel, last, 0);
    rows->addWidget(note, last, 1);
    // Only the value column grows when the dialog widens.
    rows->setColumnStretch(1, 1);
    return group;
}

}  // namespace

RecordChoiceView MakeRecordChoiceView(const PatientBytes& archive, const PatientBytes& device,
                                      const LanguageSnapshot& language)
{
    // Both sides use the same language table, so their words for sex match.
    return {recordTextsOf(archive, *language), recordTextsOf(device, *language)};
}

CUpdateUserInfo::CUpdateUserInfo(LanguageSnapshot language, const RecordChoiceView& view, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_choices(new QButtonGroup(this))
{
    const LanguageMap& table = *language;
    setObjectName(QString::number(IDD_UPDATE_USER_INFO));
    setWindowTitle(languageText(table, "UserUpdateTitle"));
    setMinimumSize(dialogUnitsX(472), dialogUnitsY(323));

    auto* choiceGroup = new QGroupBox(languageText(table, "DiffChoice"));
    choiceGroup->setObjectName(QString::number(IDC_UPDATE_CHOICE_GROUP));
    auto* choiceRows = new QVBoxLayout(choiceGroup);
    const struct
    {
        const char* key;
        int id;
        int choice;
    } records[] = {{"UserUpdateSelOne", IDC_UPDATE_CHOICE_ONE, kRecordChoiceArchive},
                   {"UserUpdateSelTwo", IDC_UPDATE_CHOICE_TWO, kRecordChoiceDevice},
                   {"UserUpdateSelThree", IDC_UPDATE_CHOICE_THREE, kRecordChoiceStop}};
    for (const auto& record : records) {
        auto* radio = new QRadioButton(languageText(table, record.key));
        radio->setObjectName(QString::number(record.id));
        // The group id is the choice constant, not the control id.
        m_choices->addButton(radio, record.choice);
        choiceRows->addWidget(radio);
    }
    // The archive record is preset, and in an exclusive group one button then stays checked.
    m_choices->button(kRecordChoiceArchive)->setChecked(true);

    auto* ok = new QPushButton(languageText(table, "SettingButtonOK"));
    ok->setObjectName(QString::number(IDC_UPDATE_OK));
    // OK is the default button, so Enter accepts with the checked choice.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Only ever shown for two records that differ, so the picture is the cross.
    auto* layout = new QGridLayout(this);
    layout->addWidget(recordGroup(table, view.archive, Side::Archive), 0, 0);
    layout->addWidget(new AgreementMark(false, this), 0, 1, Qt::AlignCenter);
    layout->addWidget(recordGroup(table, view.device, Side::Device), 0, 2);
    layout->addWidget(choiceGroup, 1, 0, 1, 3);
    layout->addWidget(ok, 2, 0, 1, 3, Qt::AlignRight);
    layout->setColumnStretch(0, 1);
    // The two record columns share the extra width equally; the mark's column keeps its size.
    layout->setColumnStretch(2, 1);
}

int CUpdateUserInfo::Choice() const
{
    // The id given to addButton for the checked radio button.
    return m_choices->checkedId();
}

}  // namespace tidewire::patient
