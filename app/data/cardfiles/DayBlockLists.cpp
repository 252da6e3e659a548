#include "app/data/cardfiles/DayBlockLists.h"

#include <utility>

namespace VelkFile {

const DayBlockLists::Entries* DayBlockLists::Find(const uint8_t* day) const
{
    const auto found = m_days.find(day);
    return found == m_days.end() ? nullptr : &found->second;
}

const DayBlockLists::Entries& DayBlockLists::Keep(const uint8_t* day, Entries entries)
{
    return m_days.insert_or_assign(day, std::move(entries)).first->second;
}

void DayBlockLists::Clear()
{
    m_days.clear();
}

std::span<uint8_t> DayBlockLists::First(const Entries& entries, uint8_t tag)
{
    for (const Entry& entry : entries) {
        if (entry.tag == tag)
            return entry.block;
    }
    return {};
}

std::vector<std::span<uint8_t>> DayBlockLists::All(const Entries& entries, uint8_t tag)
{
    std::vector<std::span<uint8_t>> blocks;
    for (const Entry& entry : entries) {
        if (entry.tag == tag && !entry.block.empty())
            blocks.push_back(entry.block);
    }
    return blocks;
}

}  // namespace VelkFile
