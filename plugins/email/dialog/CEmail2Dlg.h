#pragma once
// The built-in sender: the sender's account (saved and edit modes), recipient, subject, body and attachments;
// fields checked with balloon tips; up to three send attempts through the mail kit; after a success the
// server and the recipient move to the top of their lists and everything is stored in Mail.info.
#include "LanguageMap.h"
#include "platform/dialogs/BalloonTip.h"
#include "plugins/email/dialog/FieldChecks.h"
#include "plugins/email/mailkit/SmtpConnection.h"
#include "plugins/email/store/MailStore.h"

#include <QDialog>
#include <QStringList>

#include <optional>
#include <vector>

class Hearthkit;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace email {

class CEmail2Dlg : public QDialog
{
public:
    CEmail2Dlg(LanguageMap language, Hearthkit* system, QWidget* parent);
    ~CEmail2Dlg() override;

    // Store operations (Mail.info).
    int EnsureMailStore();
    void LoadMailSettings();
    // Tells the user when the password could not be stored.
    emailstore::MailSave SaveMailSettings();
    void OnRecipientSelChange(int index);

    // Validators: 1 valid, 0 after showing the field's tip.
    int CheckAccount();
    int CheckPassword();
    int CheckServer();
    int CheckPort();
    int CheckRecipient();

    void OnEditSave();
    void OnSend();
    void OnAddAttachment();
    void OnContextMenu(const QPoint& listPoint);
    void OnDeleteAttachment();
    void OnServerSelChange(int index);

    bool isSavedMode() const { return m_savedMode; }
    QStringList attachmentPaths() const;

protected:
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Tells the user once, when the dialog first shows, that the stored settings or password could not be read.
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void BuildControls();
    void OnInitDialog();
    void SetSavedMode(bool saved);
    // Copies the controls into the fields; false (after the message) when the port is not a whole number.
    bool ControlsToFields();
    int ShowCheck(const std::optional<FieldTip>& tip, QWidget* control);
    void OnFocusChanged(QWidget* old, QWidget* now);
    bool SendAttempt();
    void AfterSuccessfulSend(const QString& host);
    // The text for a failed send: the text for the number, then the reason on a line of its own when there is one.
    QString SendErrorText(int kitNumber) const;
    void InsertAttachmentSorted(const QString& path);
    QString Text(const char* key) const;

    // Fields.
    mailkit::SmtpConnection m_connection;
    QString m_senderName;
    QString m_account;
    QString m_password;
    int m_port = 25;
    QString m_subject;
    QString m_body;
    LanguageMap m_language;
    Hearthkit* m_system;
    std::vector<emailstore::MailServerEntry> m_servers;
    QStringList m_recents;
    emailstore::MailStore m_store;
    bool m_savedMode = false;
    const char* m_storeNotice = nullptr;  // language key of what the load could not read, until shown
    QMetaObject::Connection m_focusWatch;

    // Controls.
    QLineEdit* m_nameEdit;
    QLineEdit* m_accountEdit;
    QLineEdit* m_passwordEdit;
    QComboBox* m_serverBox;
    QLineEdit* m_portEdit;
    QPushButton* m_editSaveButton;
    QComboBox* m_recipientBox;
    QLineEdit* m_subjectEdit;
    QPlainTextEdit* m_bodyEdit;
    QListWidget* m_attachmentList;
    QPushButton* m_addButton;
    QPushButton* m_sendButton;
    QPushButton* m_cancelButton;
};

}  // namespace email
