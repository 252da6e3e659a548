#pragma once
// The real program started with the real plug-in host on the offscreen platform, in a program folder of
// its own (Config, Language) with the test plug-ins, a private home (settings database) and every message
// box answered. The test plug-ins log their calls to a file the test reads.
#include "tests/app/shell/ShellFixture.h"

#include "app/shell/MainFrame.h"
#include "app/shell/QuillonPlatformApp.h"

#include "SystemSettings.h"

#include <QTemporaryDir>

#include <functional>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;

class HostFixture : public ShellTest
{
protected:
    HostFixture();
    ~HostFixture() override;

    // Writes a file below the program folder ("Config/Plugin.xml"), replacing the default one.
    void WriteProgramFile(const QString& relativePath, const QByteArray& content) const;
    // Starts the program; the frame binds libHubspan.so and runs its start-up.
    void Start();

    // Changes the settings row in the settings database (made when missing).
    void UpdateSettings(const std::function<void(SystemSettings&)>& change) const;
    void SeedLanguageSetting(const QString& language) const
    {
        UpdateSettings([&language](SystemSettings& settings) { settings.language = language; });
    }

    std::vector<std::string> ProbeLog() const;
    // The log from the first object made: a start-up after an earlier one in the same process first
    // releases the earlier plug-ins.
    std::vector<std::string> ProbeLogSinceCreation() const;
    void ClearProbeLog() const;
    // Every host action carrying the id, anywhere in the frame.
    std::vector<QAction*> ActionsWithId(int commandId) const;
    QAction* ActionNamed(const QString& objectName) const;
    QMenu* TopMenu(int index) const;
    QStringList Captions(const QMenu* menu) const;  // "-" for a separator, "name>" for a sub-menu

    QString ProgramFolder() const { return m_program.path(); }
    QString ProbeLogPath() const { return m_program.filePath(QStringLiteral("probe.log")); }

    QTemporaryDir m_program;
    std::unique_ptr<CQuillonPlatformApp> m_app;
    CMainFrame* m_frame = nullptr;
};

// The fixture language files and configuration.
extern const QByteArray kEnglishFixture;
extern const QByteArray kGermanFixture;
extern const QByteArray kSystemMenuFixture;
QByteArray PluginListFixture();
// The full path of a library beside the test program (the plug-ins and the host are named so, since the
// test's program folder holds none of them).
QByteArray ProbeLibrary(const char* name);
