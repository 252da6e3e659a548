#pragma once
// A real X11 window manager (openbox, with its shipped settings) on a test's own X server, as the program meets
// one on the desktop: it frames, places and moves the program's windows. It ends with the object.
#include "tests/support/WaitWithEvents.h"
#include "tests/support/XOutside.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <chrono>
#include <string>

namespace testsupport {

class XWindowManager
{
public:
    static bool Installed() { return !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty(); }

    // Where openbox is not there and the set-up (scripts/install-deps) cannot install it: a system without apt.
    static bool CannotBeInstalled() { return QStandardPaths::findExecutable(QStringLiteral("apt-get")).isEmpty(); }

    explicit XWindowManager(const QString& display)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        m_manager.setProcessEnvironment(environment);
        m_manager.setProcessChannelMode(QProcess::MergedChannels);
        m_manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        XOutside outside(display);
        const bool managing = outside.Connected() &&
                              WaitWithEvents([&] { return outside.WindowManagerRuns() || m_manager.state() == QProcess::NotRunning; },
                                             std::chrono::seconds(60)) &&
                              outside.WindowManagerRuns();
        if (!managing)
            m_failure = "openbox did not start managing the screen: " + m_manager.readAll().toStdString();
    }

    ~XWindowManager()
    {
        m_manager.terminate();
        if (!m_manager.waitForFinished(10000))
            m_manager.kill();
        m_manager.waitForFinished(10000);
    }

    XWindowManager(const XWindowManager&) = delete;
    XWindowManager& operator=(const XWindowManager&) = delete;

    // Empty once it manages the screen, else what went wrong.
    const std::string& Failure() const { return m_failure; }

private:
    QProcess m_manager;
    std::string m_failure;
};

}  // namespace testsupport
