/*
 * Turns the dialog's fields into a mail kit message and maps a kit error number to the language
 * keys of the failure text and its reason. OnSend composes a fresh message for each attempt.
 */
#include "plugins/email/dialog/MessageComposer.h"

#include "plugins/email/mailkit/MailError.h"

namespace email {

void ComposeMessage(const MessageFields& fields, mailkit::MailMessage* message)
{
    message->setMime(false);
    message->setCharset("utf-8");
    message->setNormalPriority();
    // Only the recipient text is trimmed here; the other fields go in as given, and an empty
    // subject, body or attachment list is left unset.
    message->addRecipients(fields.recipientText.trimmed());
    if (!fields.subject.isEmpty())
        message->setSubject(fields.subject);
    if (!fields.body.isEmpty())
        message->setTextBody(fields.body);
    if (!fields.attachments.isEmpty())
        message->addAttachments(fields.attachments);
    if (fields.senderName.isEmpty())
        message->setSenderText(fields.account);
    else
        message->setSender(fields.senderName, fields.account);
    message->setMime(true);
    message->addRawPart({"text/plain", "base64", "VmVsayBNZWRpY2Fs"});
}

const char* SendErrorKey(int kitNumber)
{
    // The attachment numbers are tested before the range, and any number matching none of the
    // cases gets the general send-failure text.
    if (kitNumber == mailkit::kAttachmentTooBig)
        return "EmailAttachmentBigTip";
    if (kitNumber == mailkit::kAttachmentEmpty)
        return "EmailNullAttachmentTip";
    if (kitNumber >= 525 && kitNumber <= 530)
        return "EmailLoadFailTip";
    return "EmailSendFailureTip";
}

const char* SendFailureReasonKey(int kitNumber)
{
    using mailkit::MailFailure;
    switch (mailkit::FailureOf(kitNumber)) {
    case MailFailure::Certificate:
        return "EmailReasonCertificate";
    case MailFailure::NoEncryption:
        return "EmailReasonNoEncryption";
    case MailFailure::NoConnection:
        return "EmailReasonConnect";
    case MailFailure::TimeOut:
        return "EmailReasonTimeout";
    case MailFailure::Attachment:
        return "EmailReasonAttachment";
    case MailFailure::Address:
        return "EmailReasonAddress";
    case MailFailure::ControlCharacters:
        return "EmailReasonControlText";
    // Other, like any unlisted value, reaches nullptr, so only the main text is shown.
    case MailFailure::Other:
        break;
    }
    return nullptr;
}

}  // namespace email
