#pragma once
// The per-day blocks of the user file's day records, read once for each day record and then looked up. A day's
// entries are those of its block list whose tag names a per-day block, in list order: the block (tag, item count
// and items), or an empty block when the entry's target does not carry the tag or the block leaves the file.
// Every day's entries lie in one array, one day after another: a file of ten years keeps some 20,000 entries,
// and one small allocation per day would cost more than the entries themselves.
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace VelkFile {

class DayBlockLists
{
public:
    class Entry
    {
    public:
        Entry() = default;
        // A block of 4 GiB or more cannot lie in a user file; it is kept as no block.
        Entry(uint8_t tag, std::span<uint8_t> block)
            : m_bytes(block.size() <= UINT32_MAX ? block.data() : nullptr),
              m_size(block.size() <= UINT32_MAX ? uint32_t(block.size()) : 0), m_tag(tag)
        {
        }
        uint8_t Tag() const { return m_tag; }
        std::span<uint8_t> Block() const { return {m_bytes, m_size}; }

    private:
        uint8_t* m_bytes = nullptr;
        uint32_t m_size = 0;
        uint8_t m_tag = 0;
    };
    // Valid until the next Keep or Clear.
    using Entries = std::span<const Entry>;

    // Room for the block lists of this many days (a guess of their entries): kept days then do not move.
    void Reserve(size_t days);
    // The entries kept for the day record that starts at `day`; nothing when they have not been kept yet.
    std::optional<Entries> Find(const uint8_t* day) const;
    Entries Keep(const uint8_t* day, std::span<const Entry> entries);
    // Forgets every day, for a file that closes.
    void Clear();

    // The block of the first entry with this tag; empty when there is none or that entry is empty.
    static std::span<uint8_t> First(Entries entries, uint8_t tag);
    // The blocks of every non-empty entry with this tag, in list order.
    static std::vector<std::span<uint8_t>> All(Entries entries, uint8_t tag);

private:
    struct Kept
    {
        uint32_t first = 0;
        uint32_t count = 0;
    };
    std::vector<Entry> m_entries;
    std::unordered_map<const uint8_t*, Kept> m_days;
};

}  // namespace VelkFile
