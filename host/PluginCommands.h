#pragma once
// The command table: one row per plug-in item, in the order the items were numbered.
#include <QString>

#include <list>
#include <string>

class IKernelPluginLayer;

struct PluginItem
{
    int commandId = 0;
    IKernelPluginLayer* plugin = nullptr;
    int itemIndex = 0;       // the item's GetItem index
    QString itemCaption;     // the item's caption at start-up
    std::string itemName;    // the argument of Execute, the name TransmitMsgString runs
    QString pluginCaption;   // the plug-in's caption at start-up
};

class PluginCommandTable
{
public:
    // Appends a row; a null plug-in adds nothing.
    void AddPluginItem(IKernelPluginLayer* plugin, int commandId, int itemIndex, const QString& itemCaption,
                       std::string itemName, const QString& pluginCaption);
    // The first row with that id or that exact name, or null.
    const PluginItem* FindPluginItemById(int commandId) const;
    const PluginItem* FindPluginItemByName(const std::string& name) const;
    void RemoveAllPluginItems() { m_items.clear(); }
    void RemovePluginItems(const IKernelPluginLayer* plugin)
    {
        m_items.remove_if([plugin](const PluginItem& item) { return item.plugin == plugin; });
    }

    const std::list<PluginItem>& Items() const { return m_items; }

private:
    std::list<PluginItem> m_items;
};
