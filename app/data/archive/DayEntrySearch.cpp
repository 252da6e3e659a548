#include "app/data/archive/DayEntrySearch.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>

#include "app/data/archive/ArchiveDay.h"
#include "app/data/archive/ArchiveLayout.h"

namespace Archive {

namespace {

// Whether an entry's link and pointers lie as the writers put them.
enum class Placement
{
    OwnBytesOnly,  // its link or a pointer names nothing an entry of this place could name
    Placed,        // its link names a later place or none, and its pointers name places between the header and it
};

struct Candidate
{
    uint32_t at = 0;
    uint32_t end = 0;
    PackedDate date = 0;
    Placement placement = Placement::OwnBytesOnly;
    size_t unnamedBlocks = 0;  // pointers that name a place whose byte is not the pointer's tag
};

PackedDate DateAt(const platform::ByteReader& file, size_t entry)
{
    return *file.le16(entry + 5 + kSummaryDateOffset);
}

// The entry at `at` when it is whole by its own bytes, with how well its link and pointers are placed.
std::optional<Candidate> CandidateAt(const platform::ByteReader& file, size_t at)
{
    const auto size = WholeDayEntrySize(file, at);
    if (!size)
        return std::nullopt;
    Candidate candidate{static_cast<uint32_t>(at), static_cast<uint32_t>(at + *size), DateAt(file, at),
                        Placement::Placed};
    const uint32_t link = *file.le32(at + 1);
    if ((link != 0 && link <= at) || link >= kLargestArchive)
        candidate.placement = Placement::OwnBytesOnly;
    for (size_t item = at + kEntryHeadSize; candidate.placement != Placement::OwnBytesOnly &&
                                            file.data()[item] != kEndTag;
         item += kChannelPointerSize) {
        const uint8_t tag = file.data()[item];
        const uint32_t offset = *file.le32(item + 1);
        if (offset < kHeaderSize || offset >= at)
            candidate.placement = Placement::OwnBytesOnly;
        else if (file.data()[offset] != tag)
            ++candidate.unnamedBlocks;
    }
    return candidate;
}

// The entries believed, by start: each with its end and date.
using Believed = std::map<uint32_t, Candidate>;

bool Overlaps(const Believed& believed, const Candidate& candidate)
{
    const auto after = believed.lower_bound(candidate.at);
    if (after != believed.end() && after->first < candidate.end)
        return true;
    return after != believed.begin() && std::prev(after)->second.end > candidate.at;
}

// Whether the candidate's date lies strictly between those of the entries believed before and after it.
bool InDateOrder(const Believed& believed, const Candidate& candidate)
{
    const auto after = believed.lower_bound(candidate.at);
    if (after != believed.end() && after->second.date <= candidate.date)
        return false;
    return after == believed.begin() || std::prev(after)->second.date < candidate.date;
}

}  // namespace

std::optional<uint64_t> WholeDayEntrySize(const platform::ByteReader& file, size_t at)
{
    if (!file.contains(at, kEntryHeadSize) || file.data()[at] != kDayEntryTag || !KeyOf(DateAt(file, at)))
        return std::nullopt;
    for (size_t item = at + kEntryHeadSize, read = 0; read <= kMostChannelPointers;
         item += kChannelPointerSize, ++read) {
        if (!file.contains(item, kChannelPointerSize))
            return std::nullopt;
        const uint8_t tag = file.data()[item];
        if (tag == kEndTag)
            return *file.le32(item + 1) == 0xFFFFFFFF ? std::optional<uint64_t>(item + kChannelPointerSize - at)
                                                      : std::nullopt;
        if ((tag & kChannelTagMask) != kChannelTagFamily)
            return std::nullopt;
    }
    return std::nullopt;
}

std::vector<uint32_t> FindWholeDayEntries(const platform::ByteReader& file)
{
    // Every place that starts a whole entry, also one inside an entry found before it: a false entry found in
    // channel data may reach over a real one.
    std::vector<Candidate> candidates;
    const uint8_t* begin = file.data();
    const uint8_t* end = begin + file.size();
    for (const uint8_t* at = begin + std::min<size_t>(kHeaderSize, file.size()); at < end; ++at) {
        at = static_cast<const uint8_t*>(std::memchr(at, kDayEntryTag, static_cast<size_t>(end - at)));
        if (!at)
            break;
        if (const auto candidate = CandidateAt(file, static_cast<size_t>(at - begin)))
            candidates.push_back(*candidate);
    }
    // The best placed first, then those whose pointers name the most blocks carrying their tags, in file order
    // among equals.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.placement != b.placement)
            return a.placement > b.placement;
        return a.unnamedBlocks < b.unnamedBlocks;
    });
    Believed believed;
    for (const Candidate& candidate : candidates) {
        if (Overlaps(believed, candidate))
            continue;
        if (candidate.placement == Placement::OwnBytesOnly && !InDateOrder(believed, candidate))
            continue;
        believed.emplace(candidate.at, candidate);
    }
    std::vector<uint32_t> entries;
    entries.reserve(believed.size());
    for (const auto& [at, candidate] : believed)
        entries.push_back(at);
    return entries;
}

}  // namespace Archive
