#pragma once
// The per-day blocks of the user file's day records, read once for each day record and then looked up. A day's
// entries are those of its block list whose tag names a per-day block, in list order: the block (tag, item count
// and items), or an empty span when the entry's target does not carry the tag or the block leaves the file.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace VelkFile {

class DayBlockLists
{
public:
    struct Entry
    {
        uint8_t tag = 0;
        std::span<uint8_t> block;
    };
    using Entries = std::vector<Entry>;

    // The entries kept for the day record that starts at `day`; null when they have not been kept yet.
    const Entries* Find(const uint8_t* day) const;
    const Entries& Keep(const uint8_t* day, Entries entries);
    // Forgets every day, for a file that closes.
    void Clear();

    // The block of the first entry with this tag; empty when there is none or that entry is empty.
    static std::span<uint8_t> First(const Entries& entries, uint8_t tag);
    // The blocks of every non-empty entry with this tag, in list order.
    static std::vector<std::span<uint8_t>> All(const Entries& entries, uint8_t tag);

private:
    std::unordered_map<const uint8_t*, Entries> m_days;
};

}  // namespace VelkFile
