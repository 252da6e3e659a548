// A plug-in for the host's tests, built in variants by compile definitions:
//   PROBE_TAG      its name ("probeA"), the language key of its caption and the prefix of its log lines
//   PROBE_ITEMS    its item names, comma-separated in one string literal
//   PROBE_IN_MENU, PROBE_ON_TOOLBAR  bit i set: item i gets a menu entry, a toolbar button
//   PROBE_POPUP    its popup name
//   PROBE_STRIP    with it: a toolbar strip of 35 x 35 tiles, tile i of colour (40 * i, 200, 100)
//   PROBE_BROKEN   with it: the library needs a symbol nobody defines, so it never loads
//   PROBE_THROW    with it: every command throws after its log line (a plug-in with a fault)
//   PROBE_FAIL_AT  an operation as it is logged ("GetItem:1"): that call throws after its log line
// Every call is appended as "<tag>:<operation>" to the file named by QUILLON_PROBE_LOG, written at once
// (the shut-down test's process ends without flushing anything); unloading the library is logged too.
#include "IKernelPluginLayer.h"

#include <QColor>
#include <QImage>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#ifdef PROBE_BROKEN
extern "C" int ProbeSymbolThatNobodyDefines();
static const int gProbeUnresolved = ProbeSymbolThatNobodyDefines();
#endif

namespace {

void Log(const std::string& operation)
{
    const char* path = std::getenv("QUILLON_PROBE_LOG");
    if (!path)
        return;
    const int file = open(path, O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (file < 0)
        return;
    const std::string line = std::string(PROBE_TAG) + ":" + operation + "\n";
    [[maybe_unused]] const ssize_t written = write(file, line.data(), line.size());
    close(file);
#ifdef PROBE_FAIL_AT
    if (operation == PROBE_FAIL_AT)
        throw std::runtime_error("probe fault at " + operation);
#endif
}

struct UnloadLog
{
    ~UnloadLog() { Log("unload"); }
} gUnloadLog;

QStringList ItemNames()
{
    return QString::fromLatin1(PROBE_ITEMS).split(u',');
}

class ProbePlugin final : public IKernelPluginLayer
{
public:
    _ItemName GetInfo() override
    {
        Log("GetInfo");
        return {PROBE_TAG, m_language[PROBE_TAG]};
    }
    void GetMenuInfo(_PluginMenuInfo* info) override
    {
        Log("GetMenuInfo");
        const QStringList names = ItemNames();
        info->itemCount = static_cast<int>(names.size());
        for (int i = 0; i < info->itemCount && i < kMaxPluginItems; ++i) {
            info->inMenu[i] = (PROBE_IN_MENU >> i) & 1;
            info->onToolbar[i] = (PROBE_ON_TOOLBAR >> i) & 1;
            info->toolbarButtonCount += info->onToolbar[i];
        }
        info->popupName = PROBE_POPUP;
    }
    _ItemName GetItem(int index) override
    {
        Log("GetItem:" + std::to_string(index));
        const QStringList names = ItemNames();
        if (index < 0 || index >= names.size())
            return {};
        const std::string name = names[index].toStdString();
        return {name, m_language[name]};
    }
    void Execute(std::string itemName) override
    {
        Log("Execute:" + itemName);
#ifdef PROBE_THROW
        throw std::runtime_error("probe fault in " + itemName);
#endif
    }
    void GetBitmap(QImage* strip) override
    {
        Log("GetBitmap");
#ifdef PROBE_STRIP
        const int tiles = static_cast<int>(ItemNames().size());
        *strip = QImage(35 * tiles, 35, QImage::Format_RGB32);
        for (int i = 0; i < tiles; ++i)
            for (int y = 0; y < 35; ++y)
                for (int x = 0; x < 35; ++x)
                    strip->setPixelColor(35 * i + x, y, QColor(40 * i, 200, 100));
#else
        (void)strip;
#endif
    }
    void Reserved(void*) override { Log("Reserved"); }
    void Uninitialize() override { Log("Uninitialize"); }
    void SetLanguage(LanguageMap* table) override
    {
        Log("SetLanguage");
        m_language = *table;
    }
    void SetParent(QWidget* frame, QPaintDevice*) override { Log(frame ? "SetParent" : "SetParent:none"); }
    void Initialize(QString* splashLine) override
    {
        Log("Initialize");
        *splashLine = QStringLiteral("probe ready");
    }

private:
    LanguageMap m_language;
};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void CreateObject(IKernelPluginLayer** slot)
{
    Log("CreateObject");
    if (slot && !*slot)
        *slot = new ProbePlugin;
}

__attribute__((visibility("default"))) void FreeObject(IKernelPluginLayer** slot)
{
    Log("FreeObject");
    if (!slot || !*slot)
        return;
    delete static_cast<ProbePlugin*>(*slot);
    *slot = nullptr;
}

}  // extern "C"
