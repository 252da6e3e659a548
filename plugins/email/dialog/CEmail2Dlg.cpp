/*
 * Builds the built-in sender dialog in code: a sender group (name, account, password, server, and
 * port with an Edit/Save button), a mail group (recipient, subject, body, and attachment list with
 * Add) and Send/Cancel buttons. The constructor prepares the mail store paths and the connection's
 * timeout and security, then builds the controls, fills them and watches application-wide focus
 * changes. Saved mode locks the sender fields, and Edit/Save toggles it after checking them. Each
 * check shows a balloon tip beside its control and returns 0, or returns 1 when the value passes;
 * the tip is hidden when the dialog moves, closes or is cancelled.
 */
#include "plugins/email/dialog/CEmail2Dlg.h"

#include "Hearthkit.h"
#include "platform/dialogs/MessageBox.h"
#include "plugins/email/core/EmailProfile.h"
#include "plugins/email/core/LanguageText.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace email {
namespace {

// Maximum characters for text fields and for the port; 100000 ms is a 100-second connection
// timeout.
constexpr int kFieldLimit = 100;
constexpr int kPortLimit = 10;
constexpr int kConnectionTimeoutMs = 100000;

template <typename Widget>
Widget* Named(Widget* widget, const char* id)
{
    widget->setObjectName(QString::fromLatin1(id));
    return widget;
}

QLabel* Label(QWidget* parent, const char* id, const QString& text)
{
    return Named(new QLabel(text, parent), id);
}

QComboBox* EditableBox(QWidget* parent, const char* id)
{
    auto* box = Named(new QComboBox(parent), id);
    box->setEditable(true);
    // NoInsert keeps typed text out of the drop-down list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setMaxLength(kFieldLimit);
    return box;
}

QLineEdit* LimitedEdit(QWidget* parent, const char* id, int limit = kFieldLimit)
{
    auto* edit = Named(new QLineEdit(parent), id);
    edit->setMaxLength(limit);
    return edit;
}

}  // namespace

// system must not be null: it is used in the initializer list.
CEmail2Dlg::CEmail2Dlg(LanguageMap language, Hearthkit* system, QWidget* parent)
    : QDialog(parent),
      m_language(std::move(language)),
      m_system(system),
      m_store(emailstore::MailStorePathsFor(system->GetUserDataFolder(), system->GetAppFolder()))
{
    m_connection.setTimeout(kConnectionTimeoutMs);
    m_connection.setSecurity(EmailProfile(system->GetUserDataFolder()).security());
    // Controls are built before OnInitDialog fills them, and the size is fixed only after both.
    BuildControls();
    OnInitDialog();
    setFixedSize(sizeHint());
    // The connection is kept so the destructor can cut it.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget* old, QWidget* now) { OnFocusChanged(old, now); });
}

CEmail2Dlg::~CEmail2Dlg()
{
    // The controls still change focus while they are destroyed, after this class has ended.
    disconnect(m_focusWatch);
    platform::HideBalloonTip();
}

QString CEmail2Dlg::Text(const char* key) const
{
    return LanguageText(m_language, key);
}

void CEmail2Dlg::BuildControls()
{
    setObjectName(QStringLiteral("23003"));
    auto* layout = new QVBoxLayout(this);

    auto* sender = Named(new QGroupBox(Text("EmailConfig"), this), "23015");
    auto* senderGrid = new QGridLayout(sender);
    m_nameEdit = LimitedEdit(sender, "23017");
    m_accountEdit = LimitedEdit(sender, "23018");
    m_passwordEdit = LimitedEdit(sender, "23019");
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_serverBox = EditableBox(sender, "23023");
    m_portEdit = LimitedEdit(sender, "23021", kPortLimit);
    // Allows only digits, including an empty text, so ControlsToFields still has to reject a port
    // it cannot parse.
    m_portEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_portEdit));
    m_editSaveButton = Named(new QPushButton(sender), "23022");
    m_editSaveButton->setAutoDefault(false);
    senderGrid->addWidget(Label(sender, "23030", Text("EmailSender")), 0, 0);
    senderGrid->addWidget(m_nameEdit, 0, 1);
    senderGrid->addWidget(Label(sender, "23031", Text("EmailSendFrom")), 1, 0);
    senderGrid->addWidget(m_accountEdit, 1, 1);
    senderGrid->addWidget(Label(sender, "23032", Text("EmailPassword")), 2, 0);
    senderGrid->addWidget(m_passwordEdit, 2, 1);
    senderGrid->addWidget(Label(sender, "23033", Text("EmailHost")), 3, 0);
    senderGrid->addWidget(m_serverBox, 3, 1);
    senderGrid->addWidget(Label(sender, "23034", Text("EmailPort")), 4, 0);
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(m_portEdit);
    portRow->addWidget(m_editSaveButton);
    senderGrid->addLayout(portRow, 4, 1);
    layout->addWidget(sender);

    auto* mail = Named(new QGroupBox(QString(), this), "23016");
    auto* mailGrid = new QGridLayout(mail);
    m_recipientBox = EditableBox(mail, "23029");
    m_subjectEdit = LimitedEdit(mail, "23025");
    m_bodyEdit = Named(new QPlainTextEdit(mail), "23026");
    m_attachmentList = Named(new QListWidget(mail), "23027");
    m_attachmentList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_addButton = Named(new QPushButton(Text("EmailAdd"), mail), "23028");
    m_addButton->setAutoDefault(false);
    mailGrid->addWidget(Label(mail, "23035", Text("EmailSendTo")), 0, 0);
    mailGrid->addWidget(m_recipientBox, 0, 1);
    mailGrid->addWidget(Label(mail, "23006", Text("EmailSubject1")), 1, 0);
    mailGrid->addWidget(m_subjectEdit, 1, 1);
    mailGrid->addWidget(Label(mail, "23036", Text("EmailBody")), 2, 0, Qt::AlignTop);
    mailGrid->addWidget(m_bodyEdit, 2, 1);
    mailGrid->addWidget(Label(mail, "23037", Text("EmailAttachment")), 3, 0, Qt::AlignTop);
    auto* attachmentRow = new QHBoxLayout;
    attachmentRow->addWidget(m_attachmentList);
    attachmentRow->addWidget(m_addButton, 0, Qt::AlignTop);
    mailGrid->addLayout(attachmentRow, 3, 1);
    layout->addWidget(mail);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_sendButton = Named(new QPushButton(Text("EmailSend1"), this), "23038");
    m_sendButton->setDefault(true);
    m_cancelButton = Named(new QPushButton(Text("EmailCancel"), this), "2");
    m_cancelButton->setAutoDefault(false);
    buttons->addWidget(m_sendButton);
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons);

    connect(m_editSaveButton, &QPushButton::clicked, this, [this] { OnEditSave(); });
    connect(m_addButton, &QPushButton::clicked, this, [this] { OnAddAttachment(); });
    connect(m_sendButton, &QPushButton::clicked, this, [this] { OnSend(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_attachmentList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { OnContextMenu(at); });
    // User choices only: filling the boxes from code never runs these.
    connect(m_serverBox, &QComboBox::activated, this, [this](int index) { OnServerSelChange(index); });
    connect(m_recipientBox, &QComboBox::activated, this, [this](int index) { OnRecipientSelChange(index); });
}

void CEmail2Dlg::OnInitDialog()
{
    setWindowTitle(Text("EmailText"));
    LoadMailSettings();
    m_nameEdit->setText(m_senderName);
    m_accountEdit->setText(m_account);
    m_passwordEdit->setText(m_password);
    m_portEdit->setText(QString::number(m_port));
    // The sender counts as stored only when account, password and server are all present; the
    // fields then start locked, and focus goes to the subject when there is also a recipient entry
    // to pick.
    const bool senderStored = !m_account.isEmpty() && !m_password.isEmpty() && !m_serverBox->currentText().isEmpty();
    SetSavedMode(senderStored);
    if (senderStored && m_recipientBox->count() >= 1)
        m_subjectEdit->setFocus();
}

void CEmail2Dlg::SetSavedMode(bool saved)
{
    m_savedMode = saved;
    // Saved mode disables exactly these five sender controls; the button then reads Edit,
    // otherwise Save.
    for (QWidget* control : {static_cast<QWidget*>(m_nameEdit), static_cast<QWidget*>(m_accountEdit),
                             static_cast<QWidget*>(m_passwordEdit), static_cast<QWidget*>(m_serverBox),
                             static_cast<QWidget*>(m_portEdit)})
        control->setEnabled(!saved);
    m_editSaveButton->setText(Text(saved ? "EmailEdit" : "EmailSave"));
}

bool CEmail2Dlg::ControlsToFields()
{
    m_senderName = m_nameEdit->text();
    m_account = m_accountEdit->text();
    m_password = m_passwordEdit->text();
    m_subject = m_subjectEdit->text();
    m_body = m_bodyEdit->toPlainText();
    // The text fields are copied before the port is parsed, so a bad port still leaves them
    // updated; the message is shown and focus returns to the port.
    const auto port = emailstore::ParseWholeNumber(m_portEdit->text());
    if (!port) {
        platform::MessageBoxRequest request;
        request.owner = this;
        request.text = QStringLiteral("Enter an integer.");
        request.icon = platform::MessageIcon::Warning;
        platform::ShowMessageBox(request);
        m_portEdit->setFocus();
        return false;
    }
    m_port = *port;
    return true;
}

void CEmail2Dlg::OnEditSave()
{
    platform::HideBalloonTip();
    // In saved mode the button only unlocks the fields; nothing is checked or written.
    if (m_savedMode) {
        SetSavedMode(false);
        return;
    }
    if (!ControlsToFields())
        return;
    // Checks run in the order account, password, server, port and stop at the first failure, so
    // only one balloon is shown.
    if (!CheckAccount() || !CheckPassword() || !CheckServer() || !CheckPort())
        return;
    // A password that could not be stored leaves the fields open: the sender is not saved as a whole.
    if (SaveMailSettings() == emailstore::MailSave::PasswordNotSealed) {
        m_passwordEdit->setFocus();
        return;
    }
    SetSavedMode(true);
}

int CEmail2Dlg::ShowCheck(const std::optional<FieldTip>& tip, QWidget* control)
{
    // No tip means the value passed. Otherwise the tip points at the middle of the control's right
    // edge: for a 200 x 24 control, local point (200, 12).
    if (!tip)
        return 1;
    platform::BalloonTipRequest request;
    request.owner = this;
    request.text = Text(tip->key);
    request.icon = tip->icon;
    request.screenPoint = control->mapToGlobal(QPoint(control->width(), control->height() / 2));
    platform::ShowBalloonTip(request);
    return 0;
}

int CEmail2Dlg::CheckAccount()
{
    return ShowCheck(CheckAccountText(m_accountEdit->text(), *m_system), m_accountEdit);
}

int CEmail2Dlg::CheckPassword()
{
    return ShowCheck(CheckPasswordText(m_passwordEdit->text()), m_passwordEdit);
}

int CEmail2Dlg::CheckServer()
{
    return ShowCheck(CheckServerText(m_serverBox->currentText()), m_serverBox);
}

int CEmail2Dlg::CheckPort()
{
    return ShowCheck(CheckPortText(m_portEdit->text()), m_portEdit);
}

int CEmail2Dlg::CheckRecipient()
{
    return ShowCheck(CheckRecipientText(m_recipientBox->currentText(), *m_system), m_recipientBox);
}

void CEmail2Dlg::OnFocusChanged(QWidget* old, QWidget* now)
{
    // Focus also changes while the dialog is being built or torn down; only a visible dialog
    // checks.
    if (!isVisible())
        return;
    // isAncestorOf counts focus leaving a child of the control, such as the line edit inside an
    // editable combo box.
    const auto left = [old](QWidget* control) { return old && (old == control || control->isAncestorOf(old)); };
    const bool toCancel = now == m_cancelButton;
    // Only the first matching control is checked; moving to Cancel checks nothing, and leaving the
    // recipient for Edit/Save does not check it either.
    if (left(m_accountEdit) && !toCancel)
        CheckAccount();
    else if (left(m_passwordEdit) && !toCancel)
        CheckPassword();
    else if (left(m_serverBox) && !toCancel)
        CheckServer();
    else if (left(m_recipientBox) && !toCancel && now != m_editSaveButton)
        CheckRecipient();
    // Entering the port field shows a hint, whichever field was left.
    if (now == m_portEdit) {
        platform::BalloonTipRequest request;
        request.owner = this;
        request.text = Text("EmailPortTip");
        request.icon = platform::BalloonIcon::Information;
        request.screenPoint = m_portEdit->mapToGlobal(QPoint(m_portEdit->width(), m_portEdit->height() / 2));
        platform::ShowBalloonTip(request);
    }
}

void CEmail2Dlg::OnServerSelChange(int index)
{
    // Ignores indexes outside m_servers and fills in the port of the server at that index.
    if (index >= 0 && static_cast<size_t>(index) < m_servers.size())
        m_portEdit->setText(QString::number(m_servers[static_cast<size_t>(index)].port));
}

void CEmail2Dlg::moveEvent(QMoveEvent* event)
{
    // The balloon is placed at screen coordinates when shown, so it would stay behind when the
    // dialog moves.
    platform::HideBalloonTip();
    QDialog::moveEvent(event);
}

void CEmail2Dlg::closeEvent(QCloseEvent* event)
{
    platform::HideBalloonTip();
    QDialog::closeEvent(event);
}

// The Cancel button and Escape both come through here; the tip is hidden before the dialog closes.
void CEmail2Dlg::reject()
{
    platform::HideBalloonTip();
    QDialog::reject();
}

}  // namespace email
