/*
 * Looks up a command item by a linear search over the fixed item table.
 */
#include "PluginItems.h"

namespace tidewire {

std::optional<Item> itemNamed(std::string_view name)
{
    for (const ItemInfo& info : kItems)
        if (name == info.name)
            return info.item;
    return std::nullopt;
}

}  // namespace tidewire
