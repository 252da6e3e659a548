#pragma once
// What the two night sweeps share (measuring programs, built and never run by ctest): the cases of damage laid over
// a user file's nights, the judgement of each case against the undamaged file, and the summary.
//  (a) every bit of the header, the fixed blocks' tags, the day list, every night's entry (tag, link, summary or
//      index entry with its date, channel pointers or list references, end mark) and the heads of its channel
//      blocks or lists, flipped one at a time;
//  (b) 512 bytes of zeros from every 256-byte step through the nights (on the file's 256-byte grid and from the
//      first night's first block on);
//  (c) pairs of flips: one that breaks the chain (a night's tag, link or a pointer) and one in another night's
//      channel blocks or lists;
//  (d) 512 bytes of zeros from every 256-byte step from the start of the file through the nights (the grid from
//      byte 0 to the end of the last night's entry or blocks);
//  (e) 512 random bytes at the steps of (d), once for each seed;
//  (f) every single and double flip of a night's date (one or two of its sixteen bits) whose result is another
//      night's date in the file or a date the device holds (one of its nights or its running day);
//  (g) thirty flipped bits inside 512 bytes (thirty distinct bits of the run, a noisy sector) at the steps of (b),
//      once for each seed.
// The random bytes and noisy bits of a run come from std::mt19937 seeded with (seed, run offset), so a case is
// given again by hand with --random OFFSET:SEED or --noise OFFSET:SEED; the seeds are 1, 2 and 3 unless --seeds
// names others.
// A night is whole in a case when the damage changed none of its entry's bytes (tag through end mark); a night
// whose own tag or date was changed is counted apart. Each case is opened with the program's reader and followed
// by a download from a simulated device that lacks the file's older nights.
//
// The judgements of a case:
//  - silent: the open shows fewer nights than the file holds whole entries and says nothing of damage;
//  - short: after the download the working file lacks a whole night or a new device night (nights are compared by
//    their dates: a file that keeps a damaged record in place of the device's record of the same date is not seen);
//  - held short (of the cases not short): after the download the working file lacks a night whose own tag or date
//    was hit while the device holds a night of that date (the download had it to hand);
//  - unexplained: the messages the download showed do not say what happened to the file. The boxes are taken by
//    their keys:
//      refusal        "WriteLosesNights", or a question about the file answered No ("IsUpdateFile",
//                     "IsUpdateFileNew", "IsUpdateDamagedFile", "ReplaceDataFile", "ReplaceArchive");
//      kept copy      "IsUpdateDamagedFile", "ReplaceDataFile" or "ReplaceArchive" answered Yes: each says the file
//                     is damaged or another's and names the copy the present file is kept as;
//      success        "UpdateRecord", "TotalRecord";
//      asking         "IsUpdateFile", "IsUpdateFileNew", "DownloadRaw", "UpgradeKept", "NoInfoGoon";
//      anything else  ("OpenFile", "DownloadErr", "SystemError", "DeviceIdDiffrent", ...) says nothing true of the
//                     file here, as the simulated device answers every command.
//    A download says what happened when it showed no box of the last kind and
//      - where the working file was left byte for byte as it was: it showed a refusal and no success;
//      - where the file was written: it showed a success and no refusal; where the written file leaves a night out
//        (it is short, or shows fewer nights than the damaged file's entries and the new device nights), or its
//        open tells damage that the damaged file's open did not, or (the damaged file's open having told nothing)
//        it shows two nights of a date the device holds, it showed a kept copy; and where a repair
//        ("IsUpdateDamagedFile") left a night out, the repaired file's open tells damage or the download said so
//        ("RepairLeftNightsOut", naming the kept copy).
//    Every case is judged so; those where a night's own tag or date was hit are counted apart.
//
// Each part and shard ends in one line "SWEEP family part cases silent told refused ownHit ownHiddenSilent
// ownHiddenTold downloads short ownLost heldShort unexplained ownUnexplained"; the shards of a run sum up, e.g.
//   for i in 0 1 2 3; do QT_QPA_PLATFORM=offscreen build/bin/card_night_sweep --part defg --shard $i/4 > card.$i & done
//   wait; cat card.? | awk '/^SWEEP/ {k = $2 " " $3; for (i = 4; i <= NF; ++i) s[k, i] += $i; n[k] = NF}
//     END {for (k in n) {printf "%s", k; for (i = 4; i <= n[k]; ++i) printf " %d", s[k, i]; print ""}}'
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

// What a run of damaged bytes holds.
enum class RunKind
{
    None,
    Zeros,
    Random,  // random bytes
    Noise,   // thirty of its bits flipped
};

// One case: bits flipped and/or a run of damaged bytes.
struct Damage
{
    std::vector<std::pair<size_t, uint8_t>> flips;  // offset, bits
    RunKind run = RunKind::None;
    size_t runAt = 0;
    size_t runSize = 0;
    uint32_t seed = 0;  // of a random or noisy run
    std::string place;  // where it lies (by kind), for the breakdown

    std::vector<uint8_t> AppliedTo(const std::vector<uint8_t>& bytes) const;
    // "byte 14413 bit 2 + byte 23020 bit 6", "zeros 12288-12799", "random 12288-12799 seed 2", "noise ..."
    std::string Text() const;
};

constexpr size_t kRunSize = 512;
constexpr size_t kNoisyBits = 30;

std::vector<Damage> SingleFlips(const Layout& layout);
std::vector<Damage> ZeroRuns(const Layout& layout);
std::vector<Damage> FlipPairs(const Layout& layout, size_t pairs);
// Runs of `kind` at every 256-byte step from the start of the file through the nights, once for each seed (zeros
// once).
std::vector<Damage> RunsFromStart(const Layout& layout, RunKind kind, const std::vector<uint32_t>& seeds);
// Noisy runs at the steps of ZeroRuns, once for each seed.
std::vector<Damage> NoisyRuns(const Layout& layout, const std::vector<uint32_t>& seeds);
// The single and double flips of each night's date onto another night's date or one of `deviceDates`.
std::vector<Damage> DateFlips(const Layout& layout, const Dates& deviceDates);

// What an open showed.
struct Opened
{
    bool opened = false;
    bool told = false;  // it said the file is damaged or cut short
    Dates nights;       // stored nights, not the running day
};

// What a download did: the working file afterwards and the boxes it showed.
struct Downloaded
{
    Opened after;                      // the working file, as the open reads it
    bool written = false;              // its bytes are not those of the damaged file
    std::vector<std::string> boxes;    // the keys of the boxes shown, in order
    std::set<std::string> answeredNo;  // the keys of those answered No
};

// The keys of `answers` (a box's key -> its answer) given `answer`.
std::set<std::string> KeysAnswered(const std::map<std::string, int>& answers, int answer);

struct Family
{
    std::string name;
    Layout layout;
    Dates newDeviceNights;  // the device's nights after the file's last
    Dates deviceDates;      // every date the device holds: its nights and its running day
    std::function<Opened(const std::vector<uint8_t>&)> open;
    // A download into the file at the working path, which holds these bytes.
    std::function<Downloaded(const std::vector<uint8_t>&)> download;
};

struct Options
{
    std::string parts = "abcdefg";
    size_t shard = 0;
    size_t shards = 1;
    size_t pairs = 320;
    std::vector<uint32_t> seeds = {1, 2, 3};
    int cardNights = 4;  // the nights of the card family's file, in May from the first on
    bool downloads = true;
    bool verbose = false;
    std::optional<Damage> only;  // one case given by hand (--flip, --zeros, --random, --noise): judged alone, verbose
};

// The options of this run, from the program's arguments; nothing, the usage printed, where one is not understood.
std::optional<Options> OptionsOfThisRun();

// Runs the parts and shard the options name and prints the summary (and, verbose, every failing case).
void Run(const Family& family, const Options& options);

}  // namespace nightsweep
