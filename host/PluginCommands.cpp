/*
 * Keeps the plug-in command rows in a list in insertion order; both lookups walk it front to back,
 * so with duplicate ids or names the earliest row wins.
 */
#include "host/PluginCommands.h"

#include <algorithm>

void PluginCommandTable::AddPluginItem(IKernelPluginLayer* plugin, int commandId, int itemIndex,
                                       const QString& itemCaption, std::string itemName, const QString& pluginCaption)
{
    if (!plugin)
        return;
    m_items.push_back({commandId, plugin, itemIndex, itemCaption, std::move(itemName), pluginCaption});
}

const PluginItem* PluginCommandTable::FindPluginItemById(int commandId) const
{
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [commandId](const PluginItem& item) { return item.commandId == commandId; });
    // The pointer stays valid until its row is removed, since list nodes do not move when other
    // rows are added or removed.
    return found == m_items.end() ? nullptr : &*found;
}

const PluginItem* PluginCommandTable::FindPluginItemByName(const std::string& name) const
{
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [&name](const PluginItem& item) { return item.itemName == name; });
    return found == m_items.end() ? nullptr : &*found;
}
