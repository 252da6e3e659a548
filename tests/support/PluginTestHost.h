#pragma once
// A small plug-in host for tests: loads a plug-in library by name from the program's folder and calls the
// contract in the host's documented order (create, initialise, language, parent, information, menu
// flags, bitmap, items; language then execute per command; uninitialise then free at the end).
#include "IKernelPluginLayer.h"
#include "platform/library/SharedLibrary.h"

#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

namespace testsupport {

class PluginTestHost
{
public:
    PluginTestHost(const std::string& libraryName, LanguageMap language) : m_language(std::move(language))
    {
        m_library = platform::SharedLibrary::load(libraryName);
        m_create = m_library.function<void(IKernelPluginLayer**)>("CreateObject");
        m_free = m_library.function<void(IKernelPluginLayer**)>("FreeObject");
        // The plug-in's broker lives as long as the process: so does the library, which keeps it reachable.
        platform::SharedLibrary::load(libraryName).keepLoaded();
        if (!m_create || !m_free)
            return;
        m_create(&m_plugin);
        if (!m_plugin)
            return;
        m_plugin->Initialize(&m_splashLine);
        m_plugin->SetLanguage(&m_language);
        m_plugin->SetParent(&m_mainFrame, &m_mainFrame);
        m_info = m_plugin->GetInfo();
        m_plugin->GetMenuInfo(&m_menu);
        m_plugin->GetBitmap(&m_bitmap);
        for (int i = 0; i < m_menu.itemCount; ++i)
            m_items.push_back(m_plugin->GetItem(i));
    }
    ~PluginTestHost() { Shutdown(); }
    PluginTestHost(const PluginTestHost&) = delete;
    PluginTestHost& operator=(const PluginTestHost&) = delete;

    bool isLoaded() const { return m_plugin != nullptr; }
    const std::string& error() const { return m_library.error(); }
    IKernelPluginLayer* plugin() const { return m_plugin; }
    const platform::SharedLibrary& library() const { return m_library; }

    const QString& splashLine() const { return m_splashLine; }
    const _ItemName& info() const { return m_info; }
    const _PluginMenuInfo& menu() const { return m_menu; }
    const QImage& bitmap() const { return m_bitmap; }
    const std::vector<_ItemName>& items() const { return m_items; }

    // A command as the host routes it.
    void Run(const std::string& itemName)
    {
        m_plugin->SetLanguage(&m_language);
        m_plugin->Execute(itemName);
    }

    // Uninitialise and free (the host's shut-down); the library stays mapped until the host goes.
    void Shutdown()
    {
        if (!m_plugin)
            return;
        m_plugin->Uninitialize();
        m_free(&m_plugin);
    }

private:
    LanguageMap m_language;
    platform::SharedLibrary m_library;
    void (*m_create)(IKernelPluginLayer**) = nullptr;
    void (*m_free)(IKernelPluginLayer**) = nullptr;
    IKernelPluginLayer* m_plugin = nullptr;
    QWidget m_mainFrame;
    QString m_splashLine;
    _ItemName m_info;
    _PluginMenuInfo m_menu;
    QImage m_bitmap;
    std::vector<_ItemName> m_items;
};

}  // namespace testsupport
