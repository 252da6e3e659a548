#pragma once
// An X server of its own (Xvfb, one screen of the size given, no window manager) for a test that runs the
// program on X11 in a process of its own; it ends with the object.
#include "tests/support/WaitWithEvents.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>

#include <chrono>
#include <string>

namespace testsupport {

// Set in the child process a test runs the program (or a window) in on its own X server.
inline constexpr const char* kOnTheXServerVariable = "QUILLON_TEST_ON_THE_X_SERVER";

class XServer
{
public:
    static bool Installed() { return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(); }

    explicit XServer(QSize screen)
    {
        // The server picks a free display number and writes it on its output once it takes connections; it keeps
        // what a client leaves (properties of the root window) when the last client goes.
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                QStringLiteral("-noreset"), QStringLiteral("-nolisten"),
                                                QStringLiteral("tcp"),
                                                QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
        const bool started = WaitWithEvents(
            [this] { return m_server.canReadLine() || m_server.state() == QProcess::NotRunning; },
            std::chrono::seconds(60));
        if (started && m_server.canReadLine())
            m_display = QStringLiteral(":") + QString::fromLatin1(m_server.readLine().trimmed());
        else
            m_failure = "the X server did not start: " + m_server.readAllStandardError().toStdString();
    }

    ~XServer()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(10000))
            m_server.kill();
        m_server.waitForFinished(10000);
    }

    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Empty once the server takes connections, else what went wrong.
    const std::string& Failure() const { return m_failure; }
    // The display's name for DISPLAY (":5").
    const QString& Display() const { return m_display; }

    // This process's environment for a child that runs on this server's display on X11, marked as such
    // (`kOnTheXServerVariable`).
    QProcessEnvironment ChildEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QString::fromLatin1(kOnTheXServerVariable), QStringLiteral("1"));
        return environment;
    }

private:
    QProcess m_server;
    QString m_display;
    std::string m_failure;
};

}  // namespace testsupport
