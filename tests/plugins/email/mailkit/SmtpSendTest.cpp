// The mail kit against a real SMTP server on 127.0.0.1 (STARTTLS, AUTH LOGIN, a throwaway CA).
#include "plugins/email/mailkit/MailError.h"
#include "plugins/email/mailkit/SmtpConnection.h"
#include "tests/support/AttachmentChange.h"
#include "tests/support/SmtpTestServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

using namespace mailkit;
using testsupport::SmtpTestServer;

const QString kUser = QStringLiteral("sender@example.org");
const QString kPassword = QStringLiteral("s3cret pass");

class SmtpSendTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { certificates = new QTemporaryDir; }
    static void TearDownTestSuite()
    {
        delete certificates;
        certificates = nullptr;
    }

    std::unique_ptr<SmtpTestServer> StartServer(SmtpTestServer::Mode mode = SmtpTestServer::Mode::StartTls,
                                                const SmtpTestServer::Listening& listening = {})
    {
        QFile::remove(certificates->filePath(QStringLiteral("smtp-log.jsonl")));
        auto server = std::make_unique<SmtpTestServer>(QStringLiteral(QUILLON_SMTP_SERVER_SCRIPT), certificates->path(),
                                                       mode, kUser, kPassword, listening);
        EXPECT_GT(server->port(), 0);
        return server;
    }

    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    MailMessage Message(const QStringList& attachments = {})
    {
        MailMessage message;
        message.setCharset("utf-8");
        message.setNormalPriority();
        message.addRecipients(QStringLiteral("Dr. Zoë <doctor@example.net>"));
        message.setSubject(QString::fromUtf8("Schlafbericht für Zoë – 睡眠"));
        message.setTextBody(QString::fromUtf8("Line one\n.starts with a dot\r\nÜmlaut ✓\n"));
        message.addAttachments(attachments);
        message.setSender(QString::fromUtf8("Zoë O'Brien"), kUser);
        message.setMime(true);
        message.addRawPart({"text/plain", "base64", "VmVsayBNZWRpY2Fs"});
        return message;
    }

    MailOutcome Send(int port, const MailMessage& message, SmtpSecurity security, const QString& password = kPassword)
    {
        SmtpConnection connection(std::move(security));
        connection.setTimeout(20000);
        const MailOutcome connected = connection.connect(QStringLiteral("127.0.0.1"), port, kUser, password);
        return connected.ok() ? connection.send(message) : connected;
    }

    SmtpSecurity TrustTestCa() const { return {certificates->filePath(QStringLiteral("ca.pem")), false}; }

    // One attempt with a time-out of kStallTimeoutMs to `host` (resolved to `addresses` when given): the kit's
    // number, whether the connection stayed open, and when the connection was closed.
    struct Attempt
    {
        int number = 0;
        bool stayedConnected = false;
        std::chrono::steady_clock::time_point closed;
    };
    static constexpr int kStallTimeoutMs = 6000;
    Attempt TimedAttempt(int port, const MailMessage& message, const QString& host = QStringLiteral("127.0.0.1"),
                         const QStringList& addresses = {})
    {
        SmtpConnection connection(TrustTestCa());
        connection.setTimeout(kStallTimeoutMs);
        connection.setHostAddresses(addresses);
        Attempt attempt;
        const MailOutcome connected = connection.connect(host, port, kUser, kPassword);
        EXPECT_TRUE(connected.ok());
        attempt.number = connected.ok() ? connection.send(message).number : connected.number;
        attempt.stayedConnected = connection.isConnected();
        connection.disconnect();
        attempt.closed = std::chrono::steady_clock::now();
        return attempt;
    }

    // The milliseconds from the server's one event `name` (on the same monotonic clock) to `until`; the time
    // the attempt took before it reached the stall (connecting, a slow start under a sanitizer) is not counted.
    // A bound of one and a half time-outs tells one wait from two.
    static qint64 MillisecondsAfter(const SmtpTestServer& server, const QString& name,
                                    std::chrono::steady_clock::time_point until)
    {
        const std::vector<QJsonObject> events = server.events(name);
        EXPECT_EQ(events.size(), 1u) << name.toStdString();
        if (events.empty())
            return 0;
        const std::chrono::duration<double> at(events.front().value(QStringLiteral("at")).toDouble());
        return std::chrono::duration_cast<std::chrono::milliseconds>(until.time_since_epoch() - at).count();
    }

    static QTemporaryDir* certificates;
    QTemporaryDir files;
};

QTemporaryDir* SmtpSendTest::certificates = nullptr;

TEST_F(SmtpSendTest, MessageWithUtf8AndTwoAttachmentsArrivesIntact)
{
    const auto server = StartServer();
    const QByteArray first(70000, 'x');
    QByteArray second;
    for (int i = 0; i < 5000; ++i)
        second.append(static_cast<char>(i % 256));
    const QString odd = WriteFile(QStringLiteral("night, 1; part.bin"), first);
    const QString named = WriteFile(QString::fromUtf8("Bericht-Zoë.dat"), second);

    SmtpConnection connection(TrustTestCa());
    ASSERT_TRUE(connection.connect(QStringLiteral("127.0.0.1"), server->port(), kUser, kPassword).ok());
    ASSERT_EQ(connection.send(Message({odd, named})).number, kMailOk);
    EXPECT_TRUE(connection.isConnected());

    EXPECT_EQ(server->events(QStringLiteral("STARTTLS")).size(), 1u);
    const auto auth = server->events(QStringLiteral("AUTH_RESULT"));
    ASSERT_EQ(auth.size(), 1u);
    EXPECT_EQ(auth[0].value(QStringLiteral("mechanism")).toString(), QStringLiteral("LOGIN"));
    EXPECT_TRUE(auth[0].value(QStringLiteral("ok")).toBool());
    EXPECT_TRUE(auth[0].value(QStringLiteral("tls")).toBool());

    const auto data = server->events(QStringLiteral("DATA"));
    ASSERT_EQ(data.size(), 1u);
    const QJsonObject mail = data[0];
    EXPECT_EQ(mail.value(QStringLiteral("subject")).toString(), QString::fromUtf8("Schlafbericht für Zoë – 睡眠"));
    EXPECT_EQ(mail.value(QStringLiteral("sender")).toString(), QString::fromUtf8("Zoë O'Brien <sender@example.org>"));
    EXPECT_EQ(mail.value(QStringLiteral("to")).toString(), QString::fromUtf8("\"Dr. Zoë\" <doctor@example.net>"));
    EXPECT_EQ(mail.value(QStringLiteral("priority")).toString(), QStringLiteral("3"));
    EXPECT_FALSE(mail.value(QStringLiteral("message_id")).toString().isEmpty());
    const QJsonArray parts = mail.value(QStringLiteral("parts")).toArray();
    ASSERT_EQ(parts.size(), 4);
    const auto bytesOf = [&](int i) {
        return QByteArray::fromBase64(parts[i].toObject().value(QStringLiteral("data")).toString().toLatin1());
    };
    EXPECT_EQ(parts[0].toObject().value(QStringLiteral("charset")).toString(), QStringLiteral("utf-8"));
    // The text part is in MIME's canonical form, CRLF line ends, whatever ends the typed lines had.
    EXPECT_EQ(QString::fromUtf8(bytesOf(0)), QString::fromUtf8("Line one\r\n.starts with a dot\r\nÜmlaut ✓\r\n"));
    EXPECT_EQ(parts[1].toObject().value(QStringLiteral("filename")).toString(), QStringLiteral("night, 1; part.bin"));
    EXPECT_EQ(bytesOf(1), first);
    EXPECT_EQ(parts[2].toObject().value(QStringLiteral("filename")).toString(), QString::fromUtf8("Bericht-Zoë.dat"));
    EXPECT_EQ(bytesOf(2), second);
    EXPECT_EQ(bytesOf(3), QByteArray("Velk Medical"));

    // The same connection object sends again.
    ASSERT_EQ(connection.send(Message()).number, kMailOk);
    EXPECT_EQ(server->events(QStringLiteral("DATA")).size(), 2u);
}

// Texts a reader could take for encoded words, and texts too long for one header line, read back exactly as
// they were typed; no line of the message runs past 998 bytes.
TEST_F(SmtpSendTest, HeaderTextsReadBackAsTyped)
{
    struct Case
    {
        const char* what;
        QString subject;
        QString senderName;
        QString recipientName;
        QString fileName;
    };
    const QString longName = QStringLiteral("Sleep Lab North ").repeated(100).trimmed();
    const Case cases[] = {
        {"encoded-word look-alikes", QStringLiteral("=?utf-8?B?SGk=?="), QStringLiteral("=?utf-8?B?SGk=?= Doe"),
         QStringLiteral("Dr =?iso-8859-1?Q?x?="), QStringLiteral("=?utf-8?B?ZXZpbA==?=.txt")},
        {"half an encoded word", QStringLiteral("Night =? report"), QStringLiteral("Pat =?"),
         QStringLiteral("=?Zoë"), QStringLiteral("a=?b.bin")},
        {"too long for one line", QString(3000, QLatin1Char('S')), longName, longName + QStringLiteral(", PhD"),
         QStringLiteral("night.bin")},
    };
    const auto server = StartServer();
    for (const Case& c : cases) {
        server->clearEvents();
        MailMessage message;
        message.setCharset("utf-8");
        message.addRecipients(QStringLiteral("\"%1\" <doctor@example.net>").arg(c.recipientName));
        message.setSubject(c.subject);
        message.setTextBody(QStringLiteral("Report"));
        message.addAttachments({WriteFile(c.fileName, "night")});
        message.setSender(c.senderName, kUser);
        ASSERT_EQ(Send(server->port(), message, TrustTestCa()).number, kMailOk) << c.what;
        const auto data = server->events(QStringLiteral("DATA"));
        ASSERT_EQ(data.size(), 1u) << c.what;
        EXPECT_EQ(data[0].value(QStringLiteral("subject")).toString(), c.subject) << c.what;
        EXPECT_EQ(data[0].value(QStringLiteral("sender_name")).toString(), c.senderName) << c.what;
        EXPECT_EQ(data[0].value(QStringLiteral("to_names")).toArray().at(0).toString(), c.recipientName) << c.what;
        const QJsonArray parts = data[0].value(QStringLiteral("parts")).toArray();
        ASSERT_EQ(parts.size(), 2) << c.what;
        EXPECT_EQ(parts[1].toObject().value(QStringLiteral("filename")).toString(), c.fileName) << c.what;
        EXPECT_LE(data[0].value(QStringLiteral("longest_line")).toInt(), 998) << c.what;
    }
}

TEST_F(SmtpSendTest, RefusalsSendNoPasswordWhereTheyShouldNot)
{
    struct Case
    {
        const char* what;
        SmtpTestServer::Mode mode;
        bool trustTestCa;
        bool allowPlainText;
        const char* password;
        int expected;
        size_t authResults;
    };
    const Case cases[] = {
        {"wrong password", SmtpTestServer::Mode::StartTls, true, false, "wrong", kLoginRefused, 1},
        {"no STARTTLS offered", SmtpTestServer::Mode::Plain, true, false, "s3cret pass",
         kTransportBase + CURLE_USE_SSL_FAILED, 0},
        {"CA not trusted", SmtpTestServer::Mode::StartTls, false, false, "s3cret pass",
         kTransportBase + CURLE_PEER_FAILED_VERIFICATION, 0},
        {"plain text allowed by the setting", SmtpTestServer::Mode::Plain, true, true, "s3cret pass", kMailOk, 1},
    };
    for (const Case& c : cases) {
        const auto server = StartServer(c.mode);
        SmtpSecurity security = c.trustTestCa ? TrustTestCa() : SmtpSecurity{};
        security.allowPlainText = c.allowPlainText;
        EXPECT_EQ(Send(server->port(), Message(), security, QString::fromLatin1(c.password)).number, c.expected) << c.what;
        EXPECT_EQ(server->events(QStringLiteral("AUTH_RESULT")).size(), c.authResults) << c.what;
        if (c.authResults == 0) {
            EXPECT_TRUE(server->events(QStringLiteral("AUTH")).empty()) << c.what;
        }
        EXPECT_EQ(server->events(QStringLiteral("DATA")).size(), c.expected == kMailOk ? 1u : 0u) << c.what;
    }
}

TEST_F(SmtpSendTest, CertificateFromAnotherCaIsRefused)
{
    const auto server = StartServer();
    const SmtpSecurity otherCa{certificates->filePath(QStringLiteral("other-ca.pem")), false};
    EXPECT_EQ(Send(server->port(), Message(), otherCa).number, kTransportBase + CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_TRUE(server->events(QStringLiteral("AUTH")).empty());
}

TEST_F(SmtpSendTest, AttachmentSizeLimitsAreCheckedBeforeConnecting)
{
    const QString empty = WriteFile(QStringLiteral("empty.bin"), {});
    const QString huge = WriteFile(QStringLiteral("huge.bin"), {});
    ASSERT_EQ(truncate(huge.toLocal8Bit().constData(), 4LL * 1024 * 1024 * 1024), 0);  // sparse: nothing is written
    const auto server = StartServer();
    EXPECT_EQ(Send(server->port(), Message({empty}), TrustTestCa()).number, kAttachmentEmpty);
    EXPECT_EQ(Send(server->port(), Message({huge}), TrustTestCa()).number, kAttachmentTooBig);
    EXPECT_EQ(Send(server->port(), Message({files.filePath(QStringLiteral("missing"))}), TrustTestCa()).number,
              kAttachmentUnreadable);
    EXPECT_TRUE(server->events().empty());
}

// A server that answers DATA with 354 and then stops reading: the upload fills the socket buffers and stalls.
// The send ends once the upload has not moved for the time-out, with the kit's time-out number, instead of
// waiting for ever (or for libcurl's averaged speed to fall, seconds later).
TEST_F(SmtpSendTest, ServerThatStopsReadingAfterDataEndsInATimeOut)
{
    const auto server = StartServer(SmtpTestServer::Mode::StopReadingAfterData);
    QFile big(files.filePath(QStringLiteral("big.bin")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(16 * 1024 * 1024));  // far more than the loopback buffers hold
    big.close();

    const Attempt attempt = TimedAttempt(server->port(), Message({big.fileName()}));
    EXPECT_EQ(attempt.number, kTransportBase + CURLE_OPERATION_TIMEDOUT);
    // The server's receive buffer is small, so the upload stalls soon after the server stopped reading; from
    // there one time-out passes (and up to a second until the watch looks again), where an averaged speed would
    // first take seconds to fall.
    EXPECT_LT(MillisecondsAfter(*server, QStringLiteral("DATA_STALLED"), attempt.closed), 3 * kStallTimeoutMs / 2);
    EXPECT_FALSE(attempt.stayedConnected);
}

// A server that takes the whole message and never answers its final dot: the attempt ends after one time-out.
// Closing the connection then sends no QUIT and waits for no answer, which before took a second full time-out.
TEST_F(SmtpSendTest, AnUnansweredMessageEndsTheAttemptAfterOneTimeOut)
{
    const auto server = StartServer(SmtpTestServer::Mode::StallAfterData);
    const Attempt attempt = TimedAttempt(server->port(), Message());
    EXPECT_EQ(attempt.number, kTransportBase + CURLE_OPERATION_TIMEDOUT);
    EXPECT_LT(MillisecondsAfter(*server, QStringLiteral("DATA_END"), attempt.closed), 3 * kStallTimeoutMs / 2);
    EXPECT_FALSE(attempt.stayedConnected);
    EXPECT_TRUE(server->events(QStringLiteral("DATA")).empty());
}

// A name with two addresses, 127.0.0.2 written as an IPv4-mapped IPv6 address (no IPv6 loopback is needed) and
// 127.0.0.1: libcurl tries the addresses of one family one after the other, but starts the other family's while
// the first waits, so the two attempts race.
// The server answers neither at first; once both wait, it lets the first one in at its next try, and libcurl
// then drops the second, opened later and closed after the winner connected. The message's final dot then goes
// unanswered: the connection cut off is the one that won the race, so the attempt still ends after one time-out,
// without a QUIT waiting for a second one.
TEST_F(SmtpSendTest, TheConnectionThatWonARaceOfAddressesIsTheOneCutOff)
{
    const auto server =
        StartServer(SmtpTestServer::Mode::StallAfterData, {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.1")});
    const Attempt attempt = TimedAttempt(server->port(), Message(), QString::fromLatin1(testsupport::kDualStackName),
                                         {QStringLiteral("[::ffff:127.0.0.2]"), QStringLiteral("127.0.0.1")});
    EXPECT_EQ(server->events(QStringLiteral("ATTEMPTS_WAITING")).size(), 1u) << "the attempts did not race";
    EXPECT_EQ(attempt.number, kTransportBase + CURLE_OPERATION_TIMEDOUT);
    EXPECT_LT(MillisecondsAfter(*server, QStringLiteral("DATA_END"), attempt.closed), 3 * kStallTimeoutMs / 2);
    EXPECT_FALSE(attempt.stayedConnected);
}

// An attachment that shrinks or grows while it is uploaded (the server holds the upload until the file has
// changed): the send fails with the attachment's number before the message is complete; the server takes nothing.
TEST_F(SmtpSendTest, AnAttachmentThatChangesWhileItIsSentFailsTheSend)
{
    for (const testsupport::AttachmentChange& c : testsupport::kAttachmentChanges) {
        const auto server = StartServer(SmtpTestServer::Mode::SlowRead);
        QFile night(files.filePath(QStringLiteral("night.bin")));
        ASSERT_TRUE(night.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(night.resize(16 * 1024 * 1024));  // far more than the loopback buffers hold
        night.close();
        std::thread writer = testsupport::ChangeWhenTheUploadPauses(*server, night.fileName(), c);
        SmtpConnection connection(TrustTestCa());
        connection.setTimeout(30000);
        ASSERT_TRUE(connection.connect(QStringLiteral("127.0.0.1"), server->port(), kUser, kPassword).ok());
        const int number = connection.send(Message({night.fileName()})).number;
        writer.join();
        EXPECT_EQ(number, kAttachmentChanged) << c.what;
        EXPECT_EQ(FailureOf(number), MailFailure::Attachment) << c.what;
        EXPECT_FALSE(connection.isConnected()) << c.what;
        EXPECT_EQ(server->events(QStringLiteral("DATA_PAUSED")).size(), 1u) << c.what;
        EXPECT_TRUE(server->events(QStringLiteral("DATA")).empty()) << c.what;
    }
}

TEST_F(SmtpSendTest, ClosedPortFailsAsTransportError)
{
    int port = 0;
    {
        const auto server = StartServer();
        port = server->port();
    }
    const int result = Send(port, Message(), TrustTestCa()).number;
    EXPECT_GE(result, kTransportBase);
}

}  // namespace
