#pragma once
// A real SMTP server for the mail tests: tests/support/smtp_server.py run by the system's Python with its
// aiosmtpd package, on 127.0.0.1 (or the address given) with a free port. Its certificates come from a throwaway
// CA made with the openssl tool in the test's folder; a second CA signs nothing and stands for "some other CA".
// The server writes one JSON object per event (EHLO, STARTTLS, AUTH, AUTH_RESULT, MAIL, RCPT, DATA,
// DATA_STALLED, DATA_END, DATA_UNANSWERED, DATA_PAUSED, DATA_RELEASED) to its log, DATA_END when the message's
// final dot arrives. The other modes are StartTls servers that misbehave: StopReadingAfterData answers DATA with
// 354 and then stops reading, with a receive buffer of a few KiB; StallAfterData reads the whole message and
// never answers its final dot (nor QUIT); SlowRead stops reading after the first 64 KiB of the message until
// release() is called. A server with a rival address holds a race of two connection attempts: it answers none
// until one waits on each of its addresses, then lets the one on its own address in (ATTEMPTS_WAITING); the one
// on the rival address is never answered. The certificate names 127.0.0.1 and kDualStackName.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <vector>

namespace testsupport {

// A name for tests to resolve to two loopback addresses themselves, one of them written as an IPv4-mapped IPv6 address.
inline const char* const kDualStackName = "dual-stack.test";

struct SmtpListening
{
    QString address = QStringLiteral("127.0.0.1");
    QString rival;  // empty: none
};

class SmtpTestServer
{
public:
    enum class Mode { StartTls, Plain, StopReadingAfterData, StallAfterData, SlowRead };
    using Listening = SmtpListening;

    SmtpTestServer(const QString& script, const QString& folder, Mode mode, const QString& user,
                   const QString& password, const Listening& listening = {})
        : m_folder(folder), m_log(QDir(folder).filePath(QStringLiteral("smtp-log.jsonl")))
    {
        MakeCertificates();
        QFile::remove(file("release"));
        m_process.setProgram(QStringLiteral("/usr/bin/python3"));
        QStringList arguments = {script, ModeName(mode), m_log, file("server.pem"), file("server.key"), user, password,
                                 listening.address};
        if (!listening.rival.isEmpty())
            arguments << listening.rival;
        m_process.setArguments(arguments);
        m_process.setStandardErrorFile(QDir(folder).filePath(QStringLiteral("smtp-server.err")));
        m_process.start();
        if (m_process.waitForStarted(30000) && m_process.waitForReadyRead(30000))
            m_port = QString::fromLatin1(m_process.readLine()).trimmed().toInt();
    }
    ~SmtpTestServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    // 0 when the server did not start.
    int port() const { return m_port; }
    QString caFile() const { return file("ca.pem"); }
    QString otherCaFile() const { return file("other-ca.pem"); }

    std::vector<QJsonObject> events(const QString& name = {}) const
    {
        std::vector<QJsonObject> found;
        QFile log(m_log);
        if (!log.open(QIODevice::ReadOnly))
            return found;
        while (!log.atEnd()) {
            const QJsonObject event = QJsonDocument::fromJson(log.readLine()).object();
            if (name.isEmpty() || event.value(QStringLiteral("event")).toString() == name)
                found.push_back(event);
        }
        return found;
    }
    void clearEvents() const { QFile::remove(m_log); }

    // Lets a SlowRead server read on; safe from any thread.
    void release() const
    {
        QFile release(file("release"));
        release.open(QIODevice::WriteOnly);
    }

    // Waits (up to `seconds`) until the log holds the event; safe from any thread.
    bool waitForEvent(const QString& name, int seconds = 60) const
    {
        for (int tenths = 0; tenths < seconds * 10; ++tenths) {
            if (!events(name).empty())
                return true;
            QThread::msleep(100);
        }
        return false;
    }

private:
    static QString ModeName(Mode mode)
    {
        switch (mode) {
        case Mode::StartTls:
            return QStringLiteral("starttls");
        case Mode::Plain:
            return QStringLiteral("plain");
        case Mode::StopReadingAfterData:
            return QStringLiteral("stop-reading");
        case Mode::StallAfterData:
            return QStringLiteral("stall-after-data");
        case Mode::SlowRead:
            return QStringLiteral("slow-read");
        }
        return {};
    }

    QString file(const char* name) const { return QDir(m_folder).filePath(QString::fromLatin1(name)); }

    bool openssl(const QStringList& arguments) const
    {
        QProcess tool;
        tool.setWorkingDirectory(m_folder);
        tool.start(QStringLiteral("openssl"), arguments);
        return tool.waitForFinished(60000) && tool.exitCode() == 0;
    }

    void MakeCertificates() const
    {
        if (QFile::exists(file("server.pem")))
            return;
        const QStringList key = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                 QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        for (const char* ca : {"ca", "other-ca"})
            openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + key
                    + QStringList{QStringLiteral("-keyout"), QString::fromLatin1(ca) + ".key", QStringLiteral("-out"),
                                  QString::fromLatin1(ca) + ".pem", QStringLiteral("-days"), QStringLiteral("2"),
                                  QStringLiteral("-subj"), QStringLiteral("/CN=Quillon test ") + ca});
        openssl(QStringList{QStringLiteral("req")} + key
                + QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                              QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")});
        QFile extensions(file("server.ext"));
        if (extensions.open(QIODevice::WriteOnly))
            extensions.write(QByteArray("subjectAltName=IP:127.0.0.1,DNS:") + kDualStackName
                             + "\nbasicConstraints=CA:FALSE\n");
        extensions.close();
        openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
                 QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                 QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
                 QStringLiteral("-extfile"), QStringLiteral("server.ext"), QStringLiteral("-out"),
                 QStringLiteral("server.pem")});
    }

    QString m_folder;
    QString m_log;
    QProcess m_process;
    int m_port = 0;
};

}  // namespace testsupport
