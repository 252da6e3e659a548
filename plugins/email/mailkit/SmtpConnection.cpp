#include "plugins/email/mailkit/SmtpConnection.h"

#include "plugins/email/mailkit/MimeStream.h"

#include <QFile>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sys/socket.h>

namespace mailkit {
namespace {

struct CurlStringListFree
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlStringList = std::unique_ptr<curl_slist, CurlStringListFree>;

// Ends the conversation at once: libcurl's own close then finds the socket shut and neither sends QUIT nor
// waits for its answer (a server that stopped answering would hold it for another time-out). The socket is
// the one of the connection libcurl kept, whichever of its connection attempts won.
void CutOff(CURL* curl)
{
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK && socket != CURL_SOCKET_BAD)
        ::shutdown(socket, SHUT_RDWR);
}

struct Upload
{
    MimeStream* stream;
    std::chrono::milliseconds timeout;
    curl_off_t sent = 0;
    std::chrono::steady_clock::time_point lastProgress = std::chrono::steady_clock::now();
    bool stalled = false;
};

// Ends an upload that stopped moving (a server that stopped reading) once the time-out has passed without a
// byte going out; an upload that moves may take as long as it needs. The waits for replies, the answer to the
// message's final dot among them, are bounded by libcurl itself. A transfer that a callback ends is closed by
// libcurl at once, without QUIT (which in the middle of the message would only become part of it).
int WatchUpload(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent)
{
    auto* upload = static_cast<Upload*>(data);
    const auto now = std::chrono::steady_clock::now();
    if (sent != upload->sent || sent == 0 || upload->stream->atEnd()) {
        upload->sent = sent;
        upload->lastProgress = now;
        return 0;
    }
    if (now - upload->lastProgress < upload->timeout)
        return 0;
    upload->stalled = true;
    return 1;
}

size_t ReadMessage(char* buffer, size_t size, size_t count, void* data)
{
    const auto* upload = static_cast<Upload*>(data);
    const size_t got = upload->stream->read(buffer, size * count);
    return got != 0 || !upload->stream->failed() ? got : CURL_READFUNC_ABORT;
}

bool IsHostCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('-');
}

bool IsIpv6Character(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F')) || c == QLatin1Char(':') || c == QLatin1Char('.');
}

std::string Bracketed(const QString& address)
{
    return '<' + address.toStdString() + '>';
}

}  // namespace

bool IsValidSmtpHost(const QString& host)
{
    if (host.size() > 2 && host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        return std::all_of(host.begin() + 1, host.end() - 1, IsIpv6Character);
    return !host.isEmpty() && host.size() <= 253 && !host.startsWith(QLatin1Char('-'))
        && std::all_of(host.begin(), host.end(), IsHostCharacter);
}

SmtpConnection::SmtpConnection(SmtpSecurity security) : m_security(std::move(security)) {}

SmtpConnection::~SmtpConnection()
{
    disconnect();
}

void SmtpConnection::disconnect()
{
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL*>(m_curl));  // ends an open conversation with QUIT
    m_curl = nullptr;
    m_connected = false;
}

MailOutcome SmtpConnection::connect(const QString& host, int port, const QString& account, const QString& password)
{
    m_ready = false;
    if (!IsValidSmtpHost(host))
        return {kInvalidHost};
    if (port < 1 || port > 65535)
        return {kInvalidPort};
    m_host = host.toStdString();
    m_port = port;
    m_url = "smtp://" + m_host + ':' + std::to_string(port);
    m_account = account.toStdString();
    m_password = password.toStdString();
    m_ready = true;
    return {};
}

MailOutcome SmtpConnection::send(const MailMessage& message)
{
    if (!m_ready)
        return {kNotConnected};
    MimeStream stream;
    if (const MailOutcome composed = MimeStream::Compose(message, &stream); !composed.ok())
        return composed;

    if (!m_curl)
        m_curl = curl_easy_init();
    CURL* curl = static_cast<CURL*>(m_curl);
    if (!curl)
        return {kTransportBase + CURLE_FAILED_INIT};
    curl_easy_reset(curl);

    CurlStringList recipients;
    for (const MailAddress& to : message.recipients()) {
        curl_slist* grown = curl_slist_append(recipients.get(), Bracketed(to.address).c_str());
        if (!grown)
            return {kTransportBase + CURLE_OUT_OF_MEMORY};
        recipients.release();
        recipients.reset(grown);
    }
    CurlStringList fixedAddresses;
    if (!m_hostAddresses.isEmpty()) {
        const std::string entry = m_host + ':' + std::to_string(m_port) + ':'
            + m_hostAddresses.join(QLatin1Char(',')).toStdString();
        fixedAddresses.reset(curl_slist_append(nullptr, entry.c_str()));
        if (!fixedAddresses)
            return {kTransportBase + CURLE_OUT_OF_MEMORY};
    }
    const std::string from = Bracketed(message.sender().address);
    const std::string extraCa = QFile::encodeName(m_security.extraCaFile).toStdString();

    curl_easy_setopt(curl, CURLOPT_URL, m_url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_RESOLVE, fixedAddresses.get());
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    if (!m_bindAddress.empty())
        curl_easy_setopt(curl, CURLOPT_INTERFACE, m_bindAddress.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_timeoutMs));
    const long timeoutSeconds = static_cast<long>((m_timeoutMs + 999) / 1000);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_USE_SSL, m_security.allowPlainText ? CURLUSESSL_TRY : CURLUSESSL_ALL);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!extraCa.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, extraCa.c_str());
        curl_easy_setopt(curl, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_account.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, m_password.c_str());
    curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    Upload upload{&stream, std::chrono::milliseconds(m_timeoutMs)};
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, WatchUpload);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &upload);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    const CURLcode result = curl_easy_perform(curl);
    // The options point at locals: the handle must not keep them past this call.
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(curl, CURLOPT_RESOLVE, nullptr);
    curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, nullptr);
    m_connected = result == CURLE_OK;
    if (!m_connected) {
        CutOff(curl);  // a failed conversation ends without waiting for the server again
        disconnect();
    }
    if (stream.failed())
        return stream.failure();
    return {upload.stalled ? kTransportBase + CURLE_OPERATION_TIMEDOUT : FromCurlCode(result)};
}

}  // namespace mailkit
