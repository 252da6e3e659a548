/*
 * Keeps every day's entries in one shared array and maps each day record's start pointer to its
 * offset and count there. Find and Keep hand out spans into that array. The static helpers pick
 * blocks out of such a span by tag.
 */
#include "app/data/cardfiles/DayBlockLists.h"

namespace VelkFile {

namespace {

// A day of the demo writer and of the devices has five or six per-day blocks.
constexpr size_t kUsualEntriesPerDay = 6;

}  // namespace

void DayBlockLists::Reserve(size_t days)
{
    m_days.reserve(days);
    // Spans stay put only while the total stays within six entries per reserved day; a larger
    // total reallocates and invalidates earlier spans.
    m_entries.reserve(days * kUsualEntriesPerDay);
}

std::optional<DayBlockLists::Entries> DayBlockLists::Find(const uint8_t* day) const
{
    const auto found = m_days.find(day);
    if (found == m_days.end())
        return std::nullopt;
    return Entries(m_entries.data() + found->second.first, found->second.count);
}

DayBlockLists::Entries DayBlockLists::Keep(const uint8_t* day, std::span<const Entry> entries)
{
    // Offsets, not pointers, are stored, so lookups of earlier days survive the reallocation that
    // the insert below may cause.
    const Kept kept{uint32_t(m_entries.size()), uint32_t(entries.size())};
    m_entries.insert(m_entries.end(), entries.begin(), entries.end());
    // Keeping the same day again points it at the new slice; the old entries remain in the array.
    m_days.insert_or_assign(day, kept);
    return Entries(m_entries.data() + kept.first, kept.count);
}

void DayBlockLists::Clear()
{
    m_days = {};
    m_entries = {};
}

std::span<uint8_t> DayBlockLists::First(Entries entries, uint8_t tag)
{
    for (const Entry& entry : entries) {
        if (entry.Tag() == tag)
            return entry.Block();
    }
    // The first entry with the tag wins even if its block is empty, unlike All, which skips empty
    // blocks.
    return {};
}

std::vector<std::span<uint8_t>> DayBlockLists::All(Entries entries, uint8_t tag)
{
    std::vector<std::span<uint8_t>> blocks;
    for (const Entry& entry : entries) {
        if (entry.Tag() == tag && !entry.Block().empty())
            blocks.push_back(entry.Block());
    }
    return blocks;
}

}  // namespace VelkFile
