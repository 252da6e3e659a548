// The send dialog's side of the mail store: fields and lists to and from Mail.info.
#include "plugins/email/dialog/CEmail2Dlg.h"

#include "platform/dialogs/MessageBox.h"
#include "plugins/email/dialog/RecentLists.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTimer>

#include <utility>

namespace email {

int CEmail2Dlg::EnsureMailStore()
{
    return m_store.ensure() ? 1 : 0;
}

void CEmail2Dlg::LoadMailSettings()
{
    emailstore::MailSettings stored;
    switch (m_store.load(&stored)) {  // after an error, what was read stays
    case emailstore::MailLoad::Loaded:
        m_storeNotice = nullptr;
        break;
    case emailstore::MailLoad::StoreUnreadable:
        m_storeNotice = "EmailReasonStoreDamaged";
        break;
    case emailstore::MailLoad::PasswordUnreadable:
        m_storeNotice = "EmailReasonPasswordUnreadable";
        break;
    }
    m_servers = stored.servers;
    FillServerBox(*m_serverBox, m_servers);
    m_recents = stored.recents;
    FillRecipientBox(*m_recipientBox, m_recents, Text("EmailRemoveALL"));
    m_senderName = stored.senderName;
    m_account = stored.account;
    m_password = stored.password;
    {
        const QSignalBlocker blocker(m_serverBox);
        m_serverBox->setEditText(stored.serverText);
    }
    if (stored.port)
        m_port = *stored.port;
}

emailstore::MailSave CEmail2Dlg::SaveMailSettings()
{
    emailstore::MailSettings settings;
    settings.senderName = m_senderName;
    settings.account = m_account;
    settings.password = m_password;
    settings.serverText = m_serverBox->currentText();
    settings.port = m_port;
    settings.servers = m_servers;
    settings.recents = m_recents;
    const emailstore::MailSave outcome = m_store.save(settings);
    // A database error is not told (the file keeps its old state); a password that could not be sealed is, or
    // the user would find it missing only at the next opening.
    if (outcome == emailstore::MailSave::PasswordNotSealed) {
        platform::MessageBoxRequest request;
        request.owner = this;
        request.text = Text("EmailReasonPasswordNotSaved");
        request.icon = platform::MessageIcon::Warning;
        platform::ShowMessageBox(request);
    }
    return outcome;
}

void CEmail2Dlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Once, after the dialog has appeared: the user then finds the fields that could not be filled.
    if (const char* notice = std::exchange(m_storeNotice, nullptr))
        QTimer::singleShot(0, this, [this, notice] {
            platform::MessageBoxRequest request;
            request.owner = this;
            request.text = Text(notice);
            request.icon = platform::MessageIcon::Warning;
            platform::ShowMessageBox(request);
        });
}

void CEmail2Dlg::OnRecipientSelChange(int index)
{
    if (index != m_recipientBox->count() - 1 || m_recents.isEmpty())
        return;
    if (!m_store.clearRecent()) {
        platform::MessageBoxRequest request;
        request.owner = this;
        request.text = Text("EmailDeleteFailureTip");
        platform::ShowMessageBox(request);
        return;
    }
    m_recents.clear();
    const QSignalBlocker blocker(m_recipientBox);
    m_recipientBox->clear();
    m_recipientBox->clearEditText();
}

}  // namespace email
