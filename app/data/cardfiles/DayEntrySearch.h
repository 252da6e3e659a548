#pragma once
// The day entries of a user file's day list. The chain is followed from the header's day list for at most its
// count, each entry visited once, as far as each entry's head and day record lie whole in the file; a day list or
// entry that reaches past the end of the file was cut short.
//
// In a file of the download's card layout (DownloadCardLayout.h) a day list that is not where the layout keeps
// it, and a first entry or link that names anything but a whole day entry before the count is reached (also a
// link of 0, or one that comes back), is damage, and so is a last link that names a further whole day entry or a
// whole night entry the chain does not reach. A night is there when its own day entry is whole, whatever became of
// its link, its list references or its lists: the entries are then every whole night entry a search of the file
// after the layout's day list finds (its exact tag, the long record's form word, a date of the calendar and a block
// list of list tags through its end item, one item at most damaged; not one that lies inside the lists of an earlier
// entry, which is list data), with those the chain reached (whatever their form word says, one item of their block
// list at most damaged), the entry a link names whose own tag is damaged where its lists lie where the layout
// keeps them (the night is whole but for its tag), and on from the last of them as far as the links go forward.
// The header's day list is not needed for this: a header lost to a bad sector loses no night. In such a file each
// entry's lists follow its block list one after another: a reference that names anything else is damage too, and a
// list there that reaches past the end of the file was cut short. A night that cannot be placed, dated on a day no
// calendar holds or after the running day at the layout's place (unless as many nights lie after that day as not:
// then the running day's date is the damaged one), is left out, and that is damage too.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "PackedDate.h"

namespace VelkData {

struct DayEntrySearch
{
    std::vector<uint32_t> entries;  // the day entries, in chain order; where the chain failed, in file order
    PackedDate lastNight = 0;       // the latest date among them
    bool pastEnd = false;           // the day list or a day entry reaches past the end of the file
    bool damaged = false;           // a pointer names the wrong place (a file of the download's layout only)
    // Whole night entries of a file of the download's layout left out because they cannot be placed.
    std::vector<uint32_t> unplaced;
};

DayEntrySearch FindDayEntries(std::span<const uint8_t> file);

// A stretch of the nights of a file of the download's layout that no whole night entry covers and that could hold
// one: a night whose entry cannot be read whole lay there. Told by the whole entries around it (their offsets).
struct UnreadNights
{
    std::optional<uint32_t> before;  // none where the stretch starts where the layout keeps the first night
    std::optional<uint32_t> after;   // none where it reaches the end of the file
    // How many nights as large as the largest whole one the stretch holds, at least one.
    uint64_t nights = 1;
};

// Every such stretch, in file order; none in a file of another layout. A stretch after a night whose lists cannot
// be sized is not told: its end is not known.
std::vector<UnreadNights> FindUnreadNights(std::span<const uint8_t> file);

// The size of the day record of an entry FindDayEntries found: 64 bytes in the long form, else 20; always the long
// form in a file of the download's layout (IsDownloadCardLayout, told once for the file).
size_t DayRecordSize(std::span<const uint8_t> file, uint32_t entry, bool downloadLayout);

}  // namespace VelkData
