#pragma once
// How the send dialog fills a message for the mail kit, and which text a failed send shows.
#include "plugins/email/mailkit/MailMessage.h"

#include <QString>
#include <QStringList>

namespace email {

struct MessageFields
{
    QString senderName;
    QString account;
    QString recipientText;
    QString subject;
    QString body;
    QStringList attachments;  // in list order
};

void ComposeMessage(const MessageFields& fields, mailkit::MailMessage* message);

// The language key for a kit error number.
const char* SendErrorKey(int kitNumber);

// The language key of the reason shown after that text (certificate, no encryption, no connection, time-out,
// attachment, address, control characters), or nullptr when the number has no reason of its own.
const char* SendFailureReasonKey(int kitNumber);

}  // namespace email
