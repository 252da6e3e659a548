#pragma once
// The device plug-in object: a thin answer to the plug-in contract over the parts that do the work (the
// item table, the language copy, the command runner, the user-interface bridge and the device commands).
#include "ArchiveDocument.h"
#include "CommandContext.h"
#include "CommandRunner.h"
#include "LanguageCopy.h"
#include "PluginItems.h"
#include "PluginUi.h"

#include "plugins/tidewire/openarchive/OpenArchiveState.h"

#include "IKernelPluginLayer.h"
#include "SystemSettings.h"

#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

class CIDataIO;

namespace tidewire {

namespace patient {
struct OpenDataContext;
}

class Tidewire final : public IKernelPluginLayer
{
public:
    Tidewire();
    ~Tidewire();
    Tidewire(const Tidewire&) = delete;
    Tidewire& operator=(const Tidewire&) = delete;

    _ItemName GetInfo() override;
    void GetMenuInfo(_PluginMenuInfo* info) override;
    _ItemName GetItem(int index) override;
    void Execute(std::string itemName) override;
    void GetBitmap(QImage* strip) override;
    void Reserved(void* unused) override;
    void Uninitialize() override;
    void SetLanguage(LanguageMap* table) override;
    void SetParent(QWidget* mainFrame, QPaintDevice* dc) override;
    void Initialize(QString* splashLine) override;

    // Waits until no device command runs, keeping the user-interface thread's events moving.
    bool WaitIdle(std::chrono::milliseconds limit);

private:
    PluginUi& Ui();
    void Dispatch(const std::string& itemName);
    // Shows "CommandFailed" followed by the caption of the item (a command) or of the plug-in (a contract entry)
    // that failed, in the user's language; the name itself when it has no caption.
    void TellUserCommandFailed(const std::string& name);
    // Runs one of the host's contract entries guarded; a fault is logged with the entry's name and told to the
    // user with the plug-in's caption.
    bool RunEntry(const char* name, const std::function<void()>& body);
    // The card source the main program has open, if any. Any other open data (an archive) has no patient
    // or device record of its own: "UserInfo" and "Register" then work on the device.
    CIDataIO* OpenCardSource() const;
    void RunOnOpenData(CIDataIO& source, void (*body)(patient::OpenDataContext&));
    void StartWorker(const std::string& command, std::function<void(CommandContext&)> body);
    void RunOnThisThread(const char* missingKey);
    void OpenArchive();
    void Shutdown();

    DeviceServices m_services;
    LanguageCopy m_language;
    QStringList m_ports;
    QWidget* m_mainFrame = nullptr;
    QPaintDevice* m_dc = nullptr;
    SystemSettings m_settings;
    PortState m_port;
    openarchive::OpenArchiveState m_openArchive;  // kept for the whole run
    ArchiveDocument m_archive;  // the archive the downloads last loaded or wrote
    std::unique_ptr<PluginUi> m_ui;  // made on the user-interface thread at its first use
    CommandRunner m_runner;
};

}  // namespace tidewire
