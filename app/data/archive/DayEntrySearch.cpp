#include "app/data/archive/DayEntrySearch.h"

#include <algorithm>
#include <cstring>
#include <iterator>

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
    size_t unnamedBlocks = 0;  // pointers that name a place whose byte is not the pointer's tag, where counted
};

PackedDate DateAt(const platform::ByteReader& file, size_t entry)
{
    return *file.le16(entry + 5 + kSummaryDateOffset);
}

// The entry at `at` when it is whole by its own bytes, with whether its link and pointers are placed.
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
        const uint32_t offset = *file.le32(item + 1);
        if (offset < kHeaderSize || offset >= at)
            candidate.placement = Placement::OwnBytesOnly;
    }
    return candidate;
}

// The pointers of the entry that name a place whose byte is not the pointer's tag.
size_t UnnamedBlocks(const platform::ByteReader& file, const Candidate& candidate)
{
    size_t unnamed = 0;
    for (size_t item = size_t{candidate.at} + kEntryHeadSize; file.data()[item] != kEndTag;
         item += kChannelPointerSize)
        unnamed += file.data()[*file.le32(item + 1)] != file.data()[item] ? 1 : 0;
    return unnamed;
}

bool Overlap(const Candidate& a, const Candidate& b)
{
    return a.at < b.end && b.at < a.end;
}

// Of placed entries whose spans overlap one another, those believed: the ones whose pointers name the most blocks
// carrying their tags first, in file order among equals, each that overlaps none believed before it. Appended to
// `believed` in file order.
void BelieveBestPlaced(const platform::ByteReader& file, std::vector<Candidate> cluster,
                       std::vector<Candidate>& believed)
{
    for (Candidate& candidate : cluster)
        candidate.unnamedBlocks = UnnamedBlocks(file, candidate);
    std::stable_sort(cluster.begin(), cluster.end(),
                     [](const Candidate& a, const Candidate& b) { return a.unnamedBlocks < b.unnamedBlocks; });
    std::vector<Candidate> chosen;
    for (const Candidate& candidate : cluster)
        if (std::ranges::none_of(chosen, [&](const Candidate& taken) { return Overlap(taken, candidate); }))
            chosen.push_back(candidate);
    std::ranges::sort(chosen, {}, &Candidate::at);
    believed.insert(believed.end(), chosen.begin(), chosen.end());
}

// Whether the entry, whose link or pointers name nothing, overlaps no entry believed, an entry believed follows it,
// and its date lies strictly between those of the entries believed before and after it; where it does, it is
// believed too. None follows bytes such as the memory copy's or the running day's stream, which lie after the nights.
void BelieveInDateOrder(const Candidate& candidate, std::vector<Candidate>& believed)
{
    const auto after = std::ranges::lower_bound(believed, candidate.at, {}, &Candidate::at);
    if (after == believed.end() || Overlap(*after, candidate) || after->date <= candidate.date)
        return;
    if (after != believed.begin() && (Overlap(*std::prev(after), candidate) || std::prev(after)->date >= candidate.date))
        return;
    believed.insert(after, candidate);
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
    // The placed entries first, a run of overlapping ones at a time; then the others.
    std::vector<Candidate> believed;
    std::vector<Candidate> doubtful;
    std::vector<Candidate> placed;
    believed.reserve(candidates.size());
    for (size_t first = 0; first < candidates.size();) {
        placed.clear();
        uint32_t reach = candidates[first].end;
        size_t past = first;
        for (; past < candidates.size() && (past == first || candidates[past].at < reach); ++past) {
            reach = std::max(reach, candidates[past].end);
            (candidates[past].placement == Placement::Placed ? placed : doubtful).push_back(candidates[past]);
        }
        if (placed.size() == 1)
            believed.push_back(placed.front());
        else if (!placed.empty())
            BelieveBestPlaced(file, placed, believed);
        first = past;
    }
    // From the last: each is weighed against the entry believed after it.
    for (auto candidate = doubtful.rbegin(); candidate != doubtful.rend(); ++candidate)
        BelieveInDateOrder(*candidate, believed);
    std::vector<uint32_t> entries;
    entries.reserve(believed.size());
    for (const Candidate& candidate : believed)
        entries.push_back(candidate.at);
    return entries;
}

}  // namespace Archive
