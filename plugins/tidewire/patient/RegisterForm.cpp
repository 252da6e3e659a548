/*
 * Builds the registration form in code and runs its field checks on two paths: an application-wide
 * focus watch checks the field just left, and OnOK checks all fields in order before copying the
 * trimmed texts into m_accepted. StoreRecord writes only m_accepted, so it gives the edited
 * patient only after an accepted dialog; before that m_accepted is a default Patient. LoadRecord
 * is called after construction and overrides the defaults that OnInitDialog set from sexIndex and
 * birthday.
 */
#include "RegisterForm.h"

#include "DialogUnits.h"

#include "platform/dialogs/BalloonTip.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tidewire::patient {

namespace {

QLineEdit* lineEdit(QWidget* parent, int id, int limit)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    // setMaxLength counts characters while the checks count UTF-8 bytes: a 31-character name of
    // three-byte characters (93 bytes) fits the edit but fails CheckName.
    edit->setMaxLength(limit);
    return edit;
}

QPlainTextEdit* textEdit(QWidget* parent, int id)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QString::number(id));
    // Tab moves the focus instead of inserting a tab, so leaving the address or note by Tab also
    // runs its check.
    edit->setTabChangesFocus(true);
    return edit;
}

QLabel* requiredMark(QWidget* parent)
{
    auto* mark = new QLabel(QStringLiteral("*"), parent);
    mark->setStyleSheet(QStringLiteral("color: red; background: transparent"));
    return mark;
}

}  // namespace

// birthday starts as now, so a new patient's date edit shows today.
CRegisterUserInfo::CRegisterUserInfo(LanguageSnapshot language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint),
      birthday(QDateTime::currentDateTime()),
      m_language(std::move(language)),
      m_name(lineEdit(this, IDC_REG_NAME, 31)),
      m_height(lineEdit(this, IDC_REG_HEIGHT, 5)),
      m_weight(lineEdit(this, IDC_REG_WEIGHT, 5)),
      m_phone(lineEdit(this, IDC_REG_PHONE, 23)),
      m_address(textEdit(this, IDC_REG_ADDRESS)),
      m_note(textEdit(this, IDC_REG_NOTE)),
      m_sex(new QComboBox(this)),
      m_birthday(new QDateEdit(this)),
      m_ok(new QPushButton(this)),
      m_cancel(new QPushButton(this))
{
    setObjectName(QString::number(IDD_REGISTER));
    setFixedSize(dialogUnitsX(350), dialogUnitsY(199));
    m_sex->setObjectName(QString::number(IDC_REG_SEX));
    m_birthday->setObjectName(QString::number(IDC_REG_BIRTHDAY));
    m_birthday->setCalendarPopup(true);
    // As the hint under the label says, in every language and whatever the system's own date format.
    m_birthday->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_ok->setObjectName(QString::number(IDC_REG_OK));
    // With autoDefault off, a focused button does not become the default.
    m_ok->setAutoDefault(false);
    m_cancel->setObjectName(QString::number(IDC_REG_CANCEL));
    m_cancel->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    const auto label = [&](const char* key) { return new QLabel(Text(key), this); };
    // Column 2 holds the red marks of the three required fields (name, sex, birthday); the
    // optional fields sit in columns 3 and 4.
    grid->addWidget(label("Name"), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(requiredMark(this), 0, 2);
    grid->addWidget(label("Weight"), 0, 3);
    grid->addWidget(m_weight, 0, 4);
    grid->addWidget(label("Sex"), 1, 0);
    grid->addWidget(m_sex, 1, 1);
    grid->addWidget(requiredMark(this), 1, 2);
    grid->addWidget(label("Phone"), 1, 3);
    grid->addWidget(m_phone, 1, 4);
    grid->addWidget(label("Birthday"), 2, 0);
    grid->addWidget(m_birthday, 2, 1);
    grid->addWidget(requiredMark(this), 2, 2);
    grid->addWidget(label("Height"), 2, 3);
    grid->addWidget(m_height, 2, 4);
    // The format hint has a row of its own, under the birthday.
    grid->addWidget(label("Format"), 3, 0);
    grid->addWidget(label("Address"), 4, 0);
    grid->addWidget(m_address, 4, 1, 1, 4);
    grid->addWidget(label("Note"), 5, 0);
    grid->addWidget(m_note, 5, 1, 1, 4);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 6, 0, 1, 5);

    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Watching qApp sees every focus change; OnFocusChanged then drops those of other windows.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget* old, QWidget* now) { OnFocusChanged(old, now); });
    // The form opens with no control focused: the form itself holds the focus, so that the first check runs only
    // after the user has entered a field and left it.
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
    OnInitDialog();
}

CRegisterUserInfo::~CRegisterUserInfo()
{
    // The controls go after this object: their focus changes must no longer reach it.
    disconnect(m_focusWatch);
    // No balloon from ShowTip is left once the form is gone.
    platform::HideBalloonTip();
}

void CRegisterUserInfo::OnInitDialog()
{
    setWindowTitle(Text("RegisterDlg"));
    m_ok->setText(Text("SettingButtonOK"));
    m_cancel->setText(Text("DlgCancel"));
    m_sex->addItem(Text("Man"));
    m_sex->addItem(Text("Women"));
    // The edit allows 1900-01-01 through today, a narrower span than CheckBirthday's 1900 .. 2154.
    m_birthday->setDateRange(QDate(1900, 1, 1), QDate::currentDate());
    m_birthday->setDate(birthday.date());
    // Any nonzero sexIndex selects the second item, "Women".
    m_sex->setCurrentIndex(sexIndex != 0 ? 1 : 0);
}

void CRegisterUserInfo::LoadRecord(const PatientBytes& record)
{
    const Patient patient = readPatient(record);
    m_name->setText(patient.name);
    m_height->setText(patient.height);
    m_weight->setText(patient.weight);
    m_phone->setText(patient.phone);
    m_address->setPlainText(patient.address);
    m_note->setPlainText(patient.note);
    // sexIndex and birthday follow the controls; a record without a birthday leaves today in the
    // edit.
    sexIndex = patient.female ? 1 : 0;
    m_sex->setCurrentIndex(sexIndex);
    if (patient.birthday) {
        birthday = QDateTime(*patient.birthday, QTime(0, 0));
        m_birthday->setDate(*patient.birthday);
    }
}

void CRegisterUserInfo::StoreRecord(PatientBytes& record) const
{
    writePatient(m_accepted, record);
}

QString CRegisterUserInfo::Trimmed(QWidget* control) const
{
    // Any other control (sex, birthday) gives an empty text; the birthday is checked from its date
    // instead.
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return line->text().trimmed();
    if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        return text->toPlainText().trimmed();
    return {};
}

bool CRegisterUserInfo::RunCheck(QWidget* control)
{
    CheckFailure failure;
    bool atRightEdge = false;
    // Name, address and note aim the balloon at the right edge, the others at the centre; a
    // control with no check here (sex, the buttons) passes.
    if (control == m_name) {
        failure = CheckName(Trimmed(control));
        atRightEdge = true;
    } else if (control == m_weight) {
        failure = CheckWeight(Trimmed(control));
    } else if (control == m_phone) {
        failure = CheckPhone(Trimmed(control));
    } else if (control == m_height) {
        failure = CheckHeight(Trimmed(control));
    } else if (control == m_birthday) {
        failure = CheckBirthday(m_birthday->date());
    } else if (control == m_address) {
        failure = CheckAddress(Trimmed(control));
        atRightEdge = true;
    } else if (control == m_note) {
        failure = CheckNote(Trimmed(control));
        atRightEdge = true;
    }
    if (failure)
        ShowTip(control, *failure, atRightEdge);
    return !failure;
}

void CRegisterUserInfo::OnFocusChanged(QWidget* old, QWidget* now)
{
    // No check when the focus came from nowhere, when it moves onto Cancel (so cancelling shows no
    // tip), or when the widget left belongs to another window.
    if (!old || now == m_cancel || old->window() != this)
        return;
    RunCheck(old);
}

void CRegisterUserInfo::ShowTip(QWidget* control, const std::string& key, bool atRightEdge)
{
    const QRect area = control->rect();
    const QPoint local = atRightEdge ? QPoint(area.right(), area.center().y()) : area.center();
    platform::BalloonTipRequest request;
    request.owner = this;
    request.text = languageText(*m_language, key);
    request.icon = platform::BalloonIcon::Warning;
    request.screenPoint = control->mapToGlobal(local);
    platform::ShowBalloonTip(request);
}

void CRegisterUserInfo::OnOK()
{
    // Read before the checks, so sexIndex is current even when a check fails.
    sexIndex = m_sex->currentIndex();
    // The first failing field shows its tip and ends OnOK, so at most one balloon appears and the
    // dialog stays open.
    for (QWidget* control : std::initializer_list<QWidget*>{m_name, m_weight, m_phone, m_height, m_birthday,
                                                             m_address, m_note})
        if (!RunCheck(control))
            return;
    birthday = QDateTime(m_birthday->date(), QTime(0, 0));
    // The texts are trimmed exactly as the checks saw them, so what is stored is what passed.
    m_accepted.name = Trimmed(m_name);
    m_accepted.female = sexIndex != 0;
    m_accepted.birthday = m_birthday->date();
    m_accepted.height = Trimmed(m_height);
    m_accepted.weight = Trimmed(m_weight);
    m_accepted.phone = Trimmed(m_phone);
    m_accepted.address = Trimmed(m_address);
    m_accepted.note = Trimmed(m_note);
    done(QDialog::Accepted);
}

}  // namespace tidewire::patient
