/*
 * Shared fixture for the email send dialog tests. Its three scoped answerers record what the
 * dialog shows. Message boxes go into shownMessages and are answered IDOK. Balloon tips are
 * collected in tips. Each file pick records its start folder and hands out the next queued path
 * from pickedFiles, or an empty string once that queue is empty. OpenDialog builds a dialog on the
 * Hearthkit system object with a language table. Store opens the mail store under the system's
 * user data and app folders. Control and BoxEntries look widgets up by object name and read a
 * combo box's entries.
 */
#pragma once
// The send dialog on the offscreen platform: a private home for its files, a language table whose texts name
// their keys ("T:key"), and message boxes, balloon tips and the file picker answered by the test.
#include "Hearthkit.h"
#include "LanguageMap.h"
#include "platform/dialogs/BalloonTip.h"
#include "platform/dialogs/FilePicker.h"
#include "platform/dialogs/MessageBox.h"
#include "plugins/email/dialog/CEmail2Dlg.h"
#include "plugins/email/store/MailStore.h"
#include "tests/plugins/email/store/MailOutcomePrinters.h"
#include "tests/support/ScratchHome.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace emailtests {

// Every text is T: plus its key, so a shown message tells which key the dialog looked up, e.g.
// EmailSendSuccess appears as T:EmailSendSuccess.
inline LanguageMap KeyNamedTexts()
{
    LanguageMap table;
    for (const char* key :
         {"EmailText", "EmailConfig", "EmailSender", "EmailSendFrom", "EmailPassword", "EmailHost", "EmailPort",
          "EmailSendTo", "EmailSubject1", "EmailBody", "EmailAttachment", "EmailAdd", "EmailSend1", "EmailCancel",
          "EmailEdit", "EmailSave", "EmailRemoveALL", "EmailDelete", "EmailOutBoxNullTip", "EmailErrorFormatTip",
          "EmailPassWordNullTip", "EmailSeverErrorTip", "EmailPortNullTip", "EmailInboxNullTip", "EmailPortTip",
          "EmailSendSuccess", "EmailSendFailureTip", "EmailLoadFailTip", "EmailAttachmentBigTip",
          "EmailNullAttachmentTip", "EmailDeleteFailureTip", "EmailReasonAddress", "EmailReasonAttachment",
          "EmailReasonCertificate", "EmailReasonConnect", "EmailReasonControlText", "EmailReasonNoEncryption",
          "EmailReasonPasswordNotSaved", "EmailReasonPasswordUnreadable", "EmailReasonStoreDamaged",
          "EmailReasonTimeout"})
        table[key] = QStringLiteral("T:") + QString::fromLatin1(key);
    return table;
}

class SendDialogFixture : public testing::Test
{
protected:
    // The three answerers are declared last, so they are built after the lists their lambdas write
    // to.
    SendDialogFixture()
        : messages([this](const platform::MessageBoxRequest& request) {
              shownMessages << request.text;
              return platform::IDOK;
          }),
          balloons([this](const platform::BalloonTipRequest& request) { tips.push_back(request); }),
          picker([this](const platform::FilePickRequest& request) {
              pickFolders << request.folder;
              return pickedFiles.isEmpty() ? QString() : pickedFiles.takeFirst();
          })
    {
        CreateSystemObject(&system);
    }
    // The body runs before any member is destroyed, so the system is freed while the scratch home
    // and the answerers still exist.
    ~SendDialogFixture() override { FreeSystemObject(system); }

    std::unique_ptr<email::CEmail2Dlg> OpenDialog(LanguageMap language = KeyNamedTexts())
    {
        return std::make_unique<email::CEmail2Dlg>(std::move(language), system, nullptr);
    }

    emailstore::MailStore Store() const
    {
        return emailstore::MailStore(emailstore::MailStorePathsFor(system->GetUserDataFolder(), system->GetAppFolder()));
    }

    template <typename Widget>
    static Widget* Control(QWidget& dialog, const char* id)
    {
        // EXPECT rather than ASSERT: a missing widget is reported with its id, and the test goes
        // on with the null pointer returned.
        auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }

    static QStringList BoxEntries(QComboBox* box)
    {
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        return entries;
    }

    testsupport::ScratchHome home;
    Hearthkit* system = nullptr;
    QStringList shownMessages;
    std::vector<platform::BalloonTipRequest> tips;
    QStringList pickedFiles;
    QStringList pickFolders;  // where each picker started
    platform::ScopedMessageBoxAnswerer messages;
    platform::ScopedBalloonTipRecorder balloons;
    platform::ScopedFilePickAnswerer picker;
};

}  // namespace emailtests
