#pragma once
// What the two night sweeps share (measuring programs, built and never run by ctest): the cases of damage laid over
// a user file's nights, the judgement of each case against the undamaged file, and the summary.
//  (a) every bit of the header, the fixed blocks' tags, the day list, every night's entry (tag, link, summary or
//      index entry with its date, channel pointers or list references, end mark) and the heads of its channel
//      blocks or lists, flipped one at a time;
//  (b) 512 bytes of zeros from every 256-byte step through the nights (on the file's 256-byte grid and from the
//      first night's first block on);
//  (c) pairs of flips: one that breaks the chain (a night's tag, link or a pointer) and one in another night's
//      channel blocks or lists.
// A night is whole in a case when the damage changed none of its entry's bytes (tag through end mark); a night
// whose own tag or date was changed is counted apart. Each case is opened with the program's reader and followed
// by a download from a simulated device that lacks the file's older nights.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PackedDate.h"

namespace nightsweep {

using Dates = std::multiset<PackedDate>;

// One night of the undamaged file, by absolute offsets.
struct Night
{
    size_t entry = 0;        // its tag
    size_t dateAt = 0;       // the two bytes of its date
    size_t pointersAt = 0;   // its channel pointers or list references
    size_t endMarkAt = 0;    // its end mark
    size_t entryEnd = 0;     // past its end mark
    std::vector<size_t> heads;  // where its channel blocks or lists start (a tag and a count each)
    std::pair<size_t, size_t> blocks;  // the bytes of its channel blocks or lists, [first, past)
    PackedDate date = 0;
};

struct Layout
{
    std::vector<uint8_t> bytes;
    size_t headerSize = 0;
    std::vector<size_t> fixedBlockTags;
    size_t dayListAt = 0;
    size_t dayListSize = 0;
    std::vector<Night> nights;
    size_t headSize = 5;  // a channel block's or list's head
};

// One case: bits flipped or a run of zeros.
struct Damage
{
    std::vector<std::pair<size_t, uint8_t>> flips;  // offset, bits
    size_t zerosAt = 0;
    size_t zeros = 0;
    std::string place;  // where it lies (by kind), for the breakdown

    std::vector<uint8_t> AppliedTo(const std::vector<uint8_t>& bytes) const;
    std::string Text() const;  // "byte 14413 bit 2 + byte 23020 bit 6", "zeros 12288-12799"
};

std::vector<Damage> SingleFlips(const Layout& layout);
std::vector<Damage> ZeroRuns(const Layout& layout);
std::vector<Damage> FlipPairs(const Layout& layout, size_t pairs);

// What an open showed.
struct Opened
{
    bool opened = false;
    bool told = false;  // it said the file is damaged or cut short
    Dates nights;       // stored nights, not the running day
};

struct Family
{
    std::string name;
    Layout layout;
    Dates newDeviceNights;  // the device's nights after the file's last
    std::function<Opened(const std::vector<uint8_t>&)> open;
    // The file at the working path after a download into these bytes, as the open reads it.
    std::function<Opened(const std::vector<uint8_t>&)> download;
};

struct Options
{
    std::string parts = "abc";
    size_t shard = 0;
    size_t shards = 1;
    size_t pairs = 320;
    int cardNights = 4;  // the nights of the card family's file, in May from the first on
    bool downloads = true;
    bool verbose = false;
    std::optional<Damage> only;  // one case given by hand (--flip, --zeros): judged alone, verbose
};

// The options of this run, from the program's arguments; nothing, the usage printed, where one is not understood.
std::optional<Options> OptionsOfThisRun();

// Runs the parts and shard the options name and prints the summary (and, verbose, every failing case).
void Run(const Family& family, const Options& options);

}  // namespace nightsweep
