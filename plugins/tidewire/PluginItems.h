#pragma once
// The plug-in's command items in their fixed order: the name (also the language key of the caption),
// whether it has a menu entry and a toolbar button, and where it runs.
#include <array>
#include <optional>
#include <string_view>

namespace tidewire {

enum class Item { CreateArchive, OpenArchive, UserInfo, DeviceTime, Time, Download, Register };

struct ItemInfo
{
    Item item;
    const char* name;
    bool inMenu;
    bool onToolbar;
};

inline constexpr std::array<ItemInfo, 7> kItems = {{
    {Item::CreateArchive, "CreateArchive", false, true},
    {Item::OpenArchive, "OpenArchive", false, true},
    {Item::UserInfo, "UserInfo", true, false},
    {Item::DeviceTime, "DeviceTime", true, false},
    {Item::Time, "Time", true, false},
    {Item::Download, "Download", true, true},
    {Item::Register, "Register", true, false},
}};

inline constexpr const char* kPluginName = "tidewire";

// The item of an exact (case-sensitive) name.
std::optional<Item> itemNamed(std::string_view name);

}  // namespace tidewire
