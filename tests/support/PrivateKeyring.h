#pragma once
// A Secret Service of the test's own: a private session bus (dbus-daemon) with a keyring daemon on it, whose
// keyrings lie in the test's scratch home, unlocked with a throw-away password. DBUS_SESSION_BUS_ADDRESS names
// that bus while the object lives; the bus's socket lies in the scratch home. running() is false when the daemons cannot start here; the test then skips.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>

#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

class PrivateKeyring
{
public:
    explicit PrivateKeyring(const QString& home)
    {
        const QString runtime = home + QStringLiteral("/.runtime");
        if (!QDir().mkpath(runtime)
            || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

        m_bus.setProgram(QStringLiteral("dbus-daemon"));
        // The bus's socket lies in the runtime folder, which goes with the scratch home.
        m_bus.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                            QStringLiteral("--address=unix:dir=") + runtime});
        m_bus.setProcessEnvironment(environment);
        m_bus.setProcessChannelMode(QProcess::SeparateChannels);
        m_bus.start();
        if (!m_bus.waitForStarted(10000))
            return;
        while (!m_bus.canReadLine() && m_bus.waitForReadyRead(10000)) {
        }
        const QString address = QString::fromUtf8(m_bus.readLine().trimmed());
        if (address.isEmpty())
            return;
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);

        // The daemonizing start returns once the keyring daemon runs; it leaves when its bus goes away.
        QProcess keyring;
        keyring.setProcessEnvironment(environment);
        keyring.start(QStringLiteral("gnome-keyring-daemon"),
                      {QStringLiteral("--unlock"), QStringLiteral("--components=secrets"), QStringLiteral("--daemonize")});
        if (!keyring.waitForStarted(10000))
            return;
        keyring.write("test keyring password");
        keyring.closeWriteChannel();
        if (!keyring.waitForFinished(30000) || keyring.exitStatus() != QProcess::NormalExit || keyring.exitCode() != 0)
            return;
        if (!waitForServiceName(environment))
            return;

        const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        m_savedAddress = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("DBUS_SESSION_BUS_ADDRESS", address.toStdString().c_str(), 1);
        m_running = true;
    }
    ~PrivateKeyring()
    {
        if (m_running) {
            if (m_savedAddress)
                setenv("DBUS_SESSION_BUS_ADDRESS", m_savedAddress->c_str(), 1);
            else
                unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.terminate();
            if (!m_bus.waitForFinished(10000)) {
                m_bus.kill();
                m_bus.waitForFinished(10000);
            }
        }
    }
    PrivateKeyring(const PrivateKeyring&) = delete;
    PrivateKeyring& operator=(const PrivateKeyring&) = delete;

    bool running() const { return m_running; }

private:
    // The daemon may take its name on the bus a moment after its start returns: asks again for up to ten seconds.
    static bool waitForServiceName(const QProcessEnvironment& environment)
    {
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (serviceNameOwned(environment))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    static bool serviceNameOwned(const QProcessEnvironment& environment)
    {
        QProcess ask;
        ask.setProcessEnvironment(environment);
        ask.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.DBus"),
                   QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                   QStringLiteral("string:org.freedesktop.secrets")});
        return ask.waitForFinished(10000) && ask.exitCode() == 0 && ask.readAllStandardOutput().contains("boolean true");
    }

    QProcess m_bus;
    bool m_running = false;
    std::optional<std::string> m_savedAddress;
};

}  // namespace testsupport
