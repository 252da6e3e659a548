/*
 * Answers the host's plug-in contract: menu and caption queries come from the item table and the
 * language copy, and Execute guards Dispatch, which picks one of three paths for a command.
 * Commands on an open card source, and the open-archive command, run on the calling thread through
 * the runner's RunHere. Device commands start on the runner's thread with a CommandContext that
 * carries the services, a language snapshot and the user-interface bridge. The bridge is made at
 * first use; Shutdown stops it taking calls, joins the running command, and only then destroys it.
 */
#include "Tidewire.h"

#include "ToolbarStrip.h"
#include "Workers.h"
#include "patient/OpenDataPatient.h"
#include "patient/PatientDialogs.h"

#include "plugins/tidewire/archiveindex/DeviceTypeList.h"
#include "plugins/tidewire/openarchive/OpenArchiveCommand.h"
#include "plugins/tidewire/openarchive/RemovableArchiveDrive.h"

#include "platform/drives/RemovableDrives.h"

#include "platform/guard/CommandFailedText.h"
#include "platform/guard/CommandGuard.h"
#include "platform/library/SharedLibrary.h"

#include "CIDataIO.h"
#include "DBClass.h"
#include "Hearthkit.h"
#include "IRelaymint.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <mutex>
#include <vector>

namespace tidewire {

namespace {

void pumpEvents()
{
    // The waits below take this as their event pump, so a command's synchronous sends to the
    // user-interface thread can still be answered while that thread waits.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Brokers live as long as the process and are never freed; they stay reachable here.
void keepBroker(IRelaymint* broker)
{
    static auto* const brokers = new std::vector<IRelaymint*>();  // never destroyed, so never unreachable
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    brokers->push_back(broker);
}

_ItemName namedItem(const std::string& name, const LanguageCopy& language)
{
    return _ItemName{name, language.text(name)};
}

}  // namespace

Tidewire::Tidewire()
{
    // Without a broker no service object is requested here, and the later null checks on each
    // service skip their calls.
    CreateInstanceObject(&m_services.broker);
    if (m_services.broker) {
        keepBroker(m_services.broker);
        m_services.broker->GetCoreObject(&m_services.serial);
        m_services.broker->GetDBObject(&m_services.db);
        m_services.broker->GetSystemObject(&m_services.system);
    }
}

Tidewire::~Tidewire()
{
    Shutdown();
}

_ItemName Tidewire::GetInfo()
{
    return namedItem(kPluginName, m_language);
}

void Tidewire::GetMenuInfo(_PluginMenuInfo* info)
{
    if (!info)
        return;
    int buttons = 0;
    // Fills one flag pair per item, so the host's arrays must hold 7 entries; the toolbar count
    // for this table is 3 (CreateArchive, OpenArchive, Download).
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        info->inMenu[i] = kItems[i].inMenu;
        info->onToolbar[i] = kItems[i].onToolbar;
        buttons += kItems[i].onToolbar ? 1 : 0;
    }
    info->itemCount = static_cast<int>(kItems.size());
    info->toolbarButtonCount = buttons;
}

_ItemName Tidewire::GetItem(int index)
{
    // An index outside 0 to 6 gives an empty item.
    if (index < 0 || index >= static_cast<int>(kItems.size()))
        return {};
    return namedItem(kItems[static_cast<std::size_t>(index)].name, m_language);
}

void Tidewire::Execute(std::string itemName)
{
    platform::RunGuarded(itemName, [&] { Dispatch(itemName); }, [this, itemName] { TellUserCommandFailed(itemName); });
}

void Tidewire::Dispatch(const std::string& itemName)
{
    const std::optional<Item> item = itemNamed(itemName);
    // An unknown name, or a name in a different case, does nothing.
    if (!item)
        return;
    // Every item is refused while a command runs, including the items that would run on this
    // thread.
    if (m_runner.IsBusy()) {
        Ui().MessageBox(m_language.text("DeviceBusy"), m_language.text("pTip"));
        return;
    }
    switch (*item) {
    case Item::UserInfo:
        // With an open card source the patient record is handled on this thread; without one, a
        // worker asks the device.
        if (CIDataIO* source = OpenCardSource())
            RunOnOpenData(*source, &patient::ShowOpenUserInfo);
        else
            StartWorker(itemName, &UserInfoWorker);
        break;
    case Item::Register:
        if (CIDataIO* source = OpenCardSource())
            RunOnOpenData(*source, &patient::RegisterInOpenData);
        else
            StartWorker(itemName, &RegisterWorker);
        break;
    case Item::Download:
        // Download refreshes m_settings from the database first; without a database object the
        // previous settings stay.
        if (m_services.db)
            m_services.db->GetSystemSettings(&m_settings);
        StartWorker(itemName, [this](CommandContext& context) { DownloadWorker(context, m_archive); });
        break;
    case Item::DeviceTime: StartWorker(itemName, &DeviceTimeWorker); break;
    case Item::Time: StartWorker(itemName, &TimeWorker); break;
    case Item::CreateArchive:
        StartWorker(itemName, [this](CommandContext& context) { CreateArchiveWorker(context, m_archive); });
        break;
    case Item::OpenArchive: OpenArchive(); break;
    }
}

// Shows the error text from whichever thread the command failed on.
void Tidewire::TellUserCommandFailed(const std::string& name)
{
    // An item without a caption gives an empty text and is then shown by its internal name.
    const QString shownName = m_language.text(name);
    Ui().MessageBox(platform::CommandFailedText(m_language.text("CommandFailed"),
                                                shownName.isEmpty() ? QString::fromStdString(name) : shownName),
                    m_language.text("pTip"));
}

bool Tidewire::RunEntry(const char* name, const std::function<void()>& body)
{
    // The log names the entry; the user knows the plug-in by its caption, as the menu shows it.
    return platform::RunGuarded(name, body, [this] { TellUserCommandFailed(kPluginName); });
}

void Tidewire::GetBitmap(QImage* strip)
{
    if (strip)
        *strip = DrawToolbarStrip();
}

void Tidewire::Reserved(void*)
{
}

void Tidewire::Uninitialize()
{
    RunEntry("Uninitialize", [this] { Shutdown(); });
}

void Tidewire::SetLanguage(LanguageMap* table)
{
    if (!table)
        return;
    RunEntry("SetLanguage", [&] {
        // The plug-in's own copy is replaced before the broker is told, and both receive the same
        // table.
        m_language.replace(*table);
        if (m_services.broker)
            m_services.broker->SetLanguage(table);
    });
}

void Tidewire::SetParent(QWidget* mainFrame, QPaintDevice* dc)
{
    m_mainFrame = mainFrame;
    m_dc = dc;
    Ui().SetMainFrame(mainFrame);
}

void Tidewire::Initialize(QString* splashLine)
{
    const bool started = RunEntry("Initialize", [&] {
        // Clearing first leaves the list empty when there is no system object.
        m_ports.clear();
        if (m_services.system)
            m_services.system->GetComPorts(&m_ports);
        if (splashLine) {
            QString ports;
            // With ports COM1 and COM3 the splash line reads "Initialize :COM1:COM3"; with no
            // ports it is "Initialize " alone.
            for (const QString& port : m_ports)
                ports += QLatin1Char(':') + port;
            *splashLine = QStringLiteral("Initialize ") + ports;
        }
        if (!m_services.broker)
            return;
        // The service objects are fetched again after the mode and owner window are set, replacing
        // those taken when the plug-in was made.
        m_services.broker->SetMode(1);
        m_services.broker->SetOwnerWnd(m_mainFrame);
        m_services.broker->GetSystemObject(&m_services.system);
        m_services.broker->GetCoreObject(&m_services.serial);
        m_services.broker->GetDBObject(&m_services.db);
    });
    // The first device command of every run searches the port, also after a start that failed on the way (the
    // database object then is the one the broker gave when the plug-in was made).
    if (m_services.broker && m_services.db) {
        const std::function<void()> autoDetect = [this] { m_services.db->SetAutoDetect(1); };
        if (started)
            RunEntry("Initialize", autoDetect);
        else
            platform::RunGuarded("Initialize", autoDetect);  // the user was told already
    }
}

bool Tidewire::WaitIdle(std::chrono::milliseconds limit)
{
    return m_runner.WaitIdle(limit, pumpEvents);
}

PluginUi& Tidewire::Ui()
{
    if (!m_ui) {
        // A bridge made before SetParent starts with a null main frame; SetParent passes the frame
        // on afterwards.
        m_ui = std::make_unique<PluginUi>();
        m_ui->SetMainFrame(m_mainFrame);
    }
    return *m_ui;
}

CIDataIO* Tidewire::OpenCardSource() const
{
    // The program exports gpData as the address of its data-source pointer; a missing symbol, a
    // null source or a source that reports no card gives null.
    auto* const* source = static_cast<CIDataIO* const*>(platform::SharedLibrary::programSymbol("gpData"));
    if (!source || !*source || (*source)->IsSDCard() == 0)
        return nullptr;
    return *source;
}

void Tidewire::RunOnOpenData(CIDataIO& source, void (*body)(patient::OpenDataContext&))
{
    PluginUi& ui = Ui();
    if (m_services.db)
        m_services.db->GetSystemSettings(&m_settings);
    const LanguageSnapshot language = m_language.snapshot();
    patient::PatientDialogs dialogs(ui, language);
    const QString dataFolder = m_services.system ? m_services.system->GetDataFolder() : QString();
    // The context refers to these locals, so the body must finish inside RunHere before they go
    // out of scope.
    patient::OpenDataContext context{source,          ui, dialogs, language, m_services.system, m_settings.tempFile,
                                     QDir(dataFolder).filePath(QString::fromLatin1(kSettingsDatabaseName))};
    m_runner.RunHere([&] { body(context); });
}

void Tidewire::StartWorker(const std::string& command, std::function<void(CommandContext&)> body)
{
    PluginUi& ui = Ui();
    // The worker takes this snapshot by value, plus a reference to the bridge, which stays alive
    // until Shutdown has joined the thread.
    LanguageSnapshot language = m_language.snapshot();
    const bool started = m_runner.Start(
        command,
        [this, body = std::move(body), &ui, language](std::stop_token stop) {
            CommandContext context{m_services, language, ui, stop, DeviceFrames::systemLinkClock(), m_port,
                                   [this] { m_runner.ReleaseDevice(); }};
            body(context);
        },
        [this, command] { TellUserCommandFailed(command); });
    if (!started)  // the thread of a command that released the device has not ended yet
        ui.MessageBox(m_language.text("DeviceBusy"), m_language.text("pTip"));
}

void Tidewire::RunOnThisThread(const char* missingKey)
{
    PluginUi& ui = Ui();
    m_runner.RunHere([&] { ui.MessageBox(m_language.text(missingKey), QString()); });
}

void Tidewire::OpenArchive()
{
    if (m_services.db)
        m_services.db->GetSystemSettings(&m_settings);
    openarchive::OpenArchiveCommand command;
    command.settings = &m_settings;
    // The text callback reads the language copy each time it is called, not when the command is
    // built.
    command.text = [this](const std::string& key) { return m_language.text(key); };
    if (m_services.system) {
        command.indexPath = QDir(m_services.system->GetDataFolder()).filePath(QString::fromLatin1(kSettingsDatabaseName));
        command.deviceTypeListPath = DeviceTypeListPath(m_services.system->GetAppFolder());
    }
    command.mainFrame = m_mainFrame;
    command.broker = m_services.broker;
    command.isRemovable = [](const QString& path) { return platform::RemovableDrives().IsOnRemovableDrive(path); };
    command.mountedRoots = &openarchive::MountedRoots;
    m_runner.RunHere([&] { openarchive::RunOpenArchive(command, m_openArchive); });
}

void Tidewire::Shutdown()
{
    // Closing is set first, so a command blocked on the bridge, or about to call it, gets
    // cancelled and can end during the join.
    if (m_ui)
        m_ui->BeginShutdown();
    m_runner.StopAndJoin(pumpEvents);
    // The bridge and dialogs are destroyed only after the command thread has ended, because
    // workers hold a reference to them; a later Ui() call makes a new bridge.
    m_ui.reset();
}

}  // namespace tidewire
