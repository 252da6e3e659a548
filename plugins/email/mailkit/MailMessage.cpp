/*
 * Fills a message from user input. Parsed recipients add to those already present, and any
 * attachment switches MIME on.
 */
#include "plugins/email/mailkit/MailMessage.h"

namespace mailkit {

void MailMessage::addRecipients(const QString& text)
{
    for (MailAddress& address : ParseAddressList(text))
        m_recipients.push_back(std::move(address));
}

void MailMessage::addAttachments(const QStringList& paths)
{
    m_attachments += paths;
    if (!paths.isEmpty())
        m_mime = true;
}

}  // namespace mailkit
