#pragma once
// The SMTP connection of the mail kit, over libcurl: EHLO, STARTTLS (required unless the security settings
// allow plain text), AUTH LOGIN, then the message. libcurl runs the whole conversation in one call, so
// connect() checks and keeps the parameters and send() talks to the server; the connection then stays open
// until disconnect() (which ends it with QUIT) or the next send. A send that fails closes its connection at
// once, without QUIT: a server that stopped answering is not waited for a second time.
#include "plugins/email/mailkit/MailError.h"
#include "plugins/email/mailkit/MailMessage.h"

#include <QString>
#include <QStringList>

#include <string>

namespace mailkit {

struct SmtpSecurity
{
    QString extraCaFile;          // one more trusted CA file (private servers); the system store stays in use
    bool allowPlainText = false;  // send the password without TLS when the server offers no STARTTLS
};

// True for a host name of letters, digits, '.' and '-', or an IPv6 address in brackets.
bool IsValidSmtpHost(const QString& host);

class SmtpConnection
{
public:
    explicit SmtpConnection(SmtpSecurity security = {});
    ~SmtpConnection();
    SmtpConnection(const SmtpConnection&) = delete;
    SmtpConnection& operator=(const SmtpConnection&) = delete;

    void setSecurity(SmtpSecurity security) { m_security = std::move(security); }
    // Bounds the connection set-up and every wait for a server reply (rounded up to whole seconds), and ends an
    // upload that has not moved for that long; an upload that keeps moving may take as long as it needs.
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    bool isConnected() const { return m_connected; }
    void disconnect();
    // The local address to bind to; empty: any.
    void setBindAddress(const QString& address) { m_bindAddress = address.toStdString(); }
    // The addresses the host name stands for, in the order to try them, instead of asking the system's
    // resolver (tests: a name with both an IPv6 and an IPv4 address); empty: the resolver is asked.
    void setHostAddresses(QStringList addresses) { m_hostAddresses = std::move(addresses); }
    MailOutcome connect(const QString& host, int port, const QString& account, const QString& password);
    MailOutcome send(const MailMessage& message);

private:
    SmtpSecurity m_security;
    int m_timeoutMs = 100000;
    std::string m_bindAddress;
    QStringList m_hostAddresses;
    std::string m_host;
    int m_port = 0;
    std::string m_url;
    std::string m_account;
    std::string m_password;
    bool m_ready = false;
    bool m_connected = false;
    void* m_curl = nullptr;
};

}  // namespace mailkit
