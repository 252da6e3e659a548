#pragma once
// One message as the sender fills it: recipients, subject, text body, attachment files, sender and extra
// parts. With MIME off the body is the whole message; with MIME on (the first attachment switches it on)
// the body, each attachment and each extra part become parts of a multipart/mixed message, in that order.
#include "plugins/email/mailkit/MailAddress.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace mailkit {

// A part whose body is sent as it stands (it is already in its transfer encoding).
struct RawPart
{
    QByteArray contentType;
    QByteArray transferEncoding;
    QByteArray body;
};

class MailMessage
{
public:
    void setMime(bool on) { m_mime = on; }
    void setCharset(const QByteArray& charset) { m_charset = charset; }
    void setNormalPriority() { m_priority = 3; }
    // Adds the entries of a list written by the user (see ParseAddressList).
    void addRecipients(const QString& text);
    void setSubject(const QString& subject) { m_subject = subject; }
    void setTextBody(const QString& body) { m_body = body; }
    // Each path becomes one base64 attachment named after its file; switches MIME on.
    void addAttachments(const QStringList& paths);
    void setSender(const QString& name, const QString& address) { m_sender = {name, address}; }
    // The sender parsed from one text ("name <address>" or an address).
    void setSenderText(const QString& text) { m_sender = ParseAddress(text); }
    void addRawPart(RawPart part) { m_rawParts.push_back(std::move(part)); }

    bool mime() const { return m_mime; }
    const QByteArray& charset() const { return m_charset; }
    int priority() const { return m_priority; }
    const std::vector<MailAddress>& recipients() const { return m_recipients; }
    const QString& subject() const { return m_subject; }
    const QString& body() const { return m_body; }
    const QStringList& attachments() const { return m_attachments; }
    const MailAddress& sender() const { return m_sender; }
    const std::vector<RawPart>& rawParts() const { return m_rawParts; }

private:
    bool m_mime = false;
    QByteArray m_charset = "us-ascii";
    int m_priority = 0;  // 0: no priority header
    std::vector<MailAddress> m_recipients;
    QString m_subject;
    QString m_body;
    QStringList m_attachments;
    MailAddress m_sender;
    std::vector<RawPart> m_rawParts;
};

}  // namespace mailkit
