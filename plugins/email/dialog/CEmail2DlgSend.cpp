// Sending: up to three attempts through the mail kit, then the lists' bookkeeping and the store.
#include "plugins/email/dialog/CEmail2Dlg.h"

#include "platform/dialogs/MessageBox.h"
#include "plugins/email/dialog/MessageComposer.h"
#include "plugins/email/dialog/RecentLists.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QListWidget>

namespace email {
namespace {

constexpr int kSendAttempts = 3;

// The wait cursor for the life of the object.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

QStringList CEmail2Dlg::attachmentPaths() const
{
    QStringList paths;
    for (int i = 0; i < m_attachmentList->count(); ++i)
        paths << m_attachmentList->item(i)->text();
    return paths;
}

void CEmail2Dlg::OnSend()
{
    platform::HideBalloonTip();  // nothing stays in front of the dialog while it sends or reports
    if (!ControlsToFields())
        return;
    if (!CheckAccount() || !CheckPassword() || !CheckServer() || !CheckPort() || !CheckRecipient())
        return;
    m_senderName = m_senderName.trimmed();
    m_account = m_account.trimmed();
    m_password = m_password.trimmed();
    const QString host = m_serverBox->currentText().trimmed();
    const MessageFields fields{m_senderName, m_account, m_recipientBox->currentText(), m_subject, m_body,
                               attachmentPaths()};

    const WaitCursor waiting;
    for (int attempt = 1; attempt <= kSendAttempts; ++attempt) {
        mailkit::MailMessage message;
        ComposeMessage(fields, &message);
        if (m_connection.isConnected())
            m_connection.disconnect();
        m_connection.setBindAddress(QString());
        mailkit::MailOutcome outcome = m_connection.connect(host, m_port, m_account, m_password);
        if (outcome.ok())
            outcome = m_connection.send(message);
        if (outcome.ok()) {
            AfterSuccessfulSend(host);
            return;
        }
        qWarning().noquote() << "E-mail: send attempt" << attempt << "failed with mail kit error" << outcome.number;
        // An attachment that changed while it was sent ends the send: another attempt would send other bytes
        // than the file that was checked.
        const bool lastAttempt = attempt == kSendAttempts || outcome.number == mailkit::kAttachmentChanged;
        if (lastAttempt) {
            platform::MessageBoxRequest request;
            request.owner = this;
            request.text = SendErrorText(outcome.number);
            platform::ShowMessageBox(request);
            return;
        }
    }
}

QString CEmail2Dlg::SendErrorText(int kitNumber) const
{
    QString text = Text(SendErrorKey(kitNumber));
    if (const char* reason = SendFailureReasonKey(kitNumber))
        text += QLatin1Char('\n') + Text(reason);
    return text;
}

void CEmail2Dlg::AfterSuccessfulSend(const QString& host)
{
    PromoteServer(*m_serverBox, m_servers, host, m_port);
    PromoteRecipient(*m_recipientBox, m_recents, m_recipientBox->currentText().trimmed(), Text("EmailRemoveALL"));
    SaveMailSettings();
    platform::MessageBoxRequest request;
    request.owner = this;
    request.text = Text("EmailSendSuccess");
    platform::ShowMessageBox(request);
}

}  // namespace email
