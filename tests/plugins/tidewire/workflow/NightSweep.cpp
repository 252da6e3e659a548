// The night sweeps' judgement of each case and their summary (NightSweep.h).
#include "NightSweep.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace nightsweep {

namespace {

// Unpacks the date bit by bit: the bits above 9 are years after 2000, bits 5 to 8 are the month,
// and bits 0 to 4 are the day.
std::string DateText(PackedDate date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", 2000 + (date >> 9), (date >> 5) & 0xF, date & 0x1F);
    return text;
}

std::string DatesText(const std::vector<PackedDate>& dates)
{
    std::string text;
    for (const PackedDate date : dates)
        text += (text.empty() ? "" : " ") + DateText(date);
    return text;
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    // An empty list prints as "no box", so that a download that showed nothing still leaves
    // readable text in the reports and in the unexplainedBy keys.
    return text.empty() ? "no box" : text;
}

// The dates `expected` holds more often than `got`, once for each time short.
std::vector<PackedDate> Lacking(const Dates& expected, const Dates& got)
{
    std::vector<PackedDate> lacking;
    // Going on with upper_bound visits each distinct date once, skipping its repeats. For example,
    // if expected holds a date three times and got holds it once, two copies are pushed.
    for (auto at = expected.begin(); at != expected.end(); at = expected.upper_bound(*at)) {
        const size_t want = expected.count(*at);
        const size_t have = got.count(*at);
        for (size_t i = have; i < want; ++i)
            lacking.push_back(*at);
    }
    return lacking;
}

bool Changed(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, size_t from, size_t past)
{
    // Clamps the end to the shorter buffer. A range that is empty, inverted or lies wholly past
    // either buffer counts as unchanged.
    past = std::min(past, std::min(before.size(), after.size()));
    return from < past && !std::equal(before.begin() + static_cast<std::ptrdiff_t>(from),
                                      before.begin() + static_cast<std::ptrdiff_t>(past),
                                      after.begin() + static_cast<std::ptrdiff_t>(from));
}

bool IsOneOf(const std::string& key, std::initializer_list<const char*> keys)
{
    return std::any_of(keys.begin(), keys.end(), [&](const char* one) { return key == one; });
}

// Why the boxes of a download do not say what happened to the file (the rule in NightSweep.h); nothing where they
// do. `leftOut`: the written file leaves a night out; `toldBefore`: the damaged file's open told damage.
std::optional<std::string> Unexplained(const Downloaded& download, const Dates& deviceDates, bool leftOut,
                                       bool toldBefore)
{
    // Each box is sorted into one kind, and the checks after the loop judge the file against these
    // kinds.
    bool refusal = false;
    bool keptCopy = false;
    bool repair = false;
    bool success = false;
    bool leftOutTold = false;  // a repair said which kept copy holds the nights it left out
    for (const std::string& key : download.boxes) {
        const bool no = download.answeredNo.count(key) > 0;
        const bool aboutTheFile = IsOneOf(key, {"IsUpdateDamagedFile", "ReplaceDataFile", "ReplaceArchive"});
        // A refusal is the box about lost nights, or any box about the file or about updating that
        // was answered no.
        if (key == "WriteLosesNights" || (no && (aboutTheFile || IsOneOf(key, {"IsUpdateFile", "IsUpdateFileNew"})))) {
            refusal = true;
        } else if (aboutTheFile) {
            keptCopy = true;
            repair = repair || key == "IsUpdateDamagedFile";
        } else if (IsOneOf(key, {"UpdateRecord", "TotalRecord"})) {
            success = true;
        } else if (key == "RepairLeftNightsOut") {
            leftOutTold = true;
        } else if (!IsOneOf(key, {"IsUpdateFile", "IsUpdateFileNew", "DownloadRaw", "UpgradeKept", "NoInfoGoon"})) {
            return "\"" + key + "\" says nothing of the file";
        }
    }
    // A file left as it was needs a refusal and no success; anything else is reported.
    if (!download.written) {
        if (!refusal)
            return "the file was left as it was without a refusal";
        if (success)
            return "the file was left as it was after a success";
        return std::nullopt;
    }
    if (refusal)
        return "the file was written after a refusal";
    if (!success)
        return "the file was written without a success";
    // The checks below run only for a written file and stop at the first mismatch. A kept copy
    // excuses a lost night, new damage or a date clash, and an earlier damage report excuses the
    // last two.
    if (leftOut && !keptCopy)
        return "a night was left out without a word of damage";
    if (download.after.told && !toldBefore && !keptCopy)
        return "the file now tells damage unannounced";
    const Dates& nights = download.after.nights;
    // A clash is any device date that the written file holds more than once.
    const bool clash = std::any_of(deviceDates.begin(), deviceDates.end(),
                                   [&](PackedDate date) { return nights.count(date) > 1; });
    if (clash && !toldBefore && !keptCopy)
        return "two nights of a date the device holds kept unannounced";
    // A repair that left nights out must either name the kept copy or leave a file that tells
    // damage.
    if (leftOut && repair && !download.after.told && !leftOutTold)
        return "the repair left a night out and the repaired file tells nothing";
    return std::nullopt;
}

struct Tally
{
    size_t cases = 0;
    size_t refused = 0;
    size_t fewerSilent = 0;  // a whole night missing, nothing said
    size_t fewerTold = 0;    // a whole night missing, damage told
    size_t ownHit = 0;       // cases that changed a night's own tag or date
    size_t ownHiddenSilent = 0;  // of those, fewer nights than entries shown, nothing said, no whole night missing
    size_t ownHiddenTold = 0;
    size_t downloads = 0;
    size_t downloadShort = 0;  // short of a whole night or of a new device night
    size_t ownLost = 0;        // of the own-hit cases, only the hit night gone after the download
    size_t heldShort = 0;      // a hit night gone that the device holds
    size_t unexplained = 0;    // the download's boxes do not say what happened, no night's own tag or date hit
    size_t ownUnexplained = 0;  // so, in a case that hit a night's own tag or date
    // silentBy, shortBy and unexplainedBy count cases by damage place, or by reason together with
    // boxes. Their map order fixes the order in which Print lists them.
    std::map<std::string, size_t> silentBy;
    std::map<std::string, size_t> shortBy;
    std::map<std::string, size_t> unexplainedBy;
};

const char* PartTitle(char part)
{
    switch (part) {
    case 'a':
        return "single flips";
    case 'b':
        return "512 zero bytes";
    case 'c':
        return "pairs of flips";
    case 'd':
        return "512 zero bytes from the start";
    case 'e':
        return "512 random bytes from the start";
    case 'f':
        return "date flips onto other dates";
    case 'g':
        return "thirty noisy bits in 512 bytes";
    default:
        // Also covers 'x', the part name given to the single case run through options.only.
        return "the case given";
    }
}

void Print(const std::string& family, char part, const Tally& tally, const Options& options)
{
    // All counts are for one part and one shard, so full totals need the SWEEP lines of every
    // shard summed.
    std::printf("\n%s (%c) %s, shard %zu/%zu: %zu cases\n", family.c_str(), part, PartTitle(part), options.shard,
                options.shards, tally.cases);
    std::printf("  opens: fewer nights than whole entries without a word %zu; lost but told %zu; refused %zu\n",
                tally.fewerSilent, tally.fewerTold, tally.refused);
    for (const auto& [place, count] : tally.silentBy)
        std::printf("    without a word, %s: %zu\n", place.c_str(), count);
    std::printf("  own tag or date hit (counted apart): %zu cases; that night hidden without a word %zu, with damage "
                "told %zu\n",
                tally.ownHit, tally.ownHiddenSilent, tally.ownHiddenTold);
    // The download lines are printed only when downloads were judged, but the SWEEP line always
    // carries their fields, as zero otherwise.
    if (options.downloads) {
        std::printf("  downloads %zu: short of a whole night or a new device night %zu; only a night whose own tag or "
                    "date was hit lost %zu, of it one the device holds %zu\n",
                    tally.downloads, tally.downloadShort, tally.ownLost, tally.heldShort);
        for (const auto& [place, count] : tally.shortBy)
            std::printf("    short, %s: %zu\n", place.c_str(), count);
        std::printf("  messages that do not say what happened %zu; in cases that hit a night's own tag or date %zu\n",
                    tally.unexplained, tally.ownUnexplained);
        for (const auto& [why, count] : tally.unexplainedBy)
            std::printf("    %s: %zu\n", why.c_str(), count);
    }
    // One line per part and shard, for summing shards: family part cases silent told refused ownHit
    // ownHiddenSilent ownHiddenTold downloads short ownLost heldShort unexplained ownUnexplained
    std::printf("SWEEP %s %c %zu %zu %zu %zu %zu %zu %zu %zu %zu %zu %zu %zu %zu\n", family.c_str(), part,
                tally.cases, tally.fewerSilent, tally.fewerTold, tally.refused, tally.ownHit, tally.ownHiddenSilent,
                tally.ownHiddenTold, tally.downloads, tally.downloadShort, tally.ownLost, tally.heldShort,
                tally.unexplained, tally.ownUnexplained);
    std::fflush(stdout);
}

void Judge(const Family& family, const Damage& damage, const Options& options, Tally& tally)
{
    // The whole layout is the baseline: each night is judged by whether its entry bytes differ
    // after the damage is applied.
    const std::vector<uint8_t>& whole = family.layout.bytes;
    const std::vector<uint8_t> bytes = damage.AppliedTo(whole);
    Dates wholeNights;
    std::vector<PackedDate> ownHit;
    std::vector<PackedDate> hitElsewhere;  // entries changed, not in their tag or date
    // A night with an untouched entry must still be shown. If the entry changed, a change to its
    // first byte or to its two date bytes counts as its own tag or date being hit. Other changes
    // count as hit elsewhere.
    for (const Night& night : family.layout.nights) {
        if (!Changed(whole, bytes, night.entry, night.entryEnd))
            wholeNights.insert(night.date);
        else if (Changed(whole, bytes, night.entry, night.entry + 1) ||
                 Changed(whole, bytes, night.dateAt, night.dateAt + 2))
            ownHit.push_back(night.date);
        else
            hitElsewhere.push_back(night.date);
    }
    const size_t entries = family.layout.nights.size();
    ++tally.cases;
    // A case counts once however many of its nights were hit.
    tally.ownHit += !ownHit.empty();
    const std::string what = damage.Text() + " (" + damage.place + ")";
    const std::string hitText = (ownHit.empty() ? "" : "; own tag or date hit: " + DatesText(ownHit)) +
                                (hitElsewhere.empty() ? "" : "; entry hit elsewhere: " + DatesText(hitElsewhere));

    const Opened opened = family.open(bytes);
    if (options.only)
        std::printf("open: %s, %zu of %zu nights shown, %zu entries whole%s\n",
                    !opened.opened ? "refused" : opened.told ? "damage told" : "nothing told", opened.nights.size(),
                    entries, wholeNights.size(), hitText.c_str());
    // The branches are exclusive, so every opened case falls into at most one of the counts below.
    // A missing whole night takes precedence over a hidden hit night.
    if (!opened.opened) {
        ++tally.refused;
        if (options.verbose)
            std::printf("open refused: %s%s\n", what.c_str(), hitText.c_str());
    } else if (const std::vector<PackedDate> lacking = Lacking(wholeNights, opened.nights); !lacking.empty()) {
        ++(opened.told ? tally.fewerTold : tally.fewerSilent);
        if (!opened.told)
            ++tally.silentBy[damage.place];
        if (options.verbose)
            std::printf("open %s: %s: %zu of %zu nights shown, whole ones missing: %s%s\n",
                        opened.told ? "lost but told" : "fewer without a word", what.c_str(), opened.nights.size(),
                        entries, DatesText(lacking).c_str(), hitText.c_str());
    } else if (!ownHit.empty() && opened.nights.size() < entries) {
        ++(opened.told ? tally.ownHiddenTold : tally.ownHiddenSilent);
        if (options.verbose && !opened.told)
            std::printf("open hides the hit night without a word: %s: %zu of %zu nights shown%s\n", what.c_str(),
                        opened.nights.size(), entries, hitText.c_str());
    }

    if (!options.downloads)
        return;
    ++tally.downloads;
    // After a download the file should hold every whole night plus every night that is new on the
    // device.
    Dates wanted = wholeNights;
    wanted.insert(family.newDeviceNights.begin(), family.newDeviceNights.end());
    const Downloaded download = family.download(bytes);
    const Opened& after = download.after;
    if (options.only)
        std::printf("after the download: %s, %s, %zu nights; boxes: %s\n", download.written ? "written" : "unchanged",
                    after.opened ? after.told ? "opens telling damage" : "opens" : "does not open",
                    after.nights.size(), Joined(download.boxes).c_str());
    const std::vector<PackedDate> lacking = Lacking(wanted, after.nights);
    // Fewer compares counts only: it can hold when no wanted night is lacking, because hit nights
    // are not in wanted.
    const bool fewer = after.nights.size() < entries + family.newDeviceNights.size();
    if (!lacking.empty()) {
        ++tally.downloadShort;
        ++tally.shortBy[damage.place];
        if (options.verbose)
            std::printf("download short: %s: working file %s, lacking %s%s\n", what.c_str(),
                        after.opened ? ("holds " + std::to_string(after.nights.size()) + " nights").c_str()
                                     : "does not open",
                        DatesText(lacking).c_str(), hitText.c_str());
    } else if (!ownHit.empty() && fewer) {
        ++tally.ownLost;
        // Among those nights, only the ones the device also holds are checked, since those are the
        // ones the download could bring back.
        Dates held;
        for (const PackedDate date : ownHit)
            if (family.deviceDates.count(date) > 0)
                held.insert(date);
        if (const std::vector<PackedDate> gone = Lacking(held, after.nights); !gone.empty()) {
            ++tally.heldShort;
            if (options.verbose)
                std::printf("download lost a hit night the device holds: %s: lacking %s\n", what.c_str(),
                            DatesText(gone).c_str());
        }
    }
    // A night counts as left out either when a wanted night is lacking or when the count came up
    // short.
    const std::optional<std::string> why = Unexplained(download, family.deviceDates, !lacking.empty() || fewer, opened.told);
    if (why) {
        // Cases with a hit tag or date are counted apart, as they are in the open counts.
        ++(ownHit.empty() ? tally.unexplained : tally.ownUnexplained);
        ++tally.unexplainedBy[*why + " (" + Joined(download.boxes) + ")"];
        if (options.verbose) {
            // Builds every date the file could hold, so that the report lists each night gone, hit
            // ones included.
            Dates every = family.newDeviceNights;
            for (const Night& night : family.layout.nights)
                every.insert(night.date);
            std::printf("message does not say what happened: %s: %s; boxes: %s; nights gone: %s%s\n", what.c_str(),
                        why->c_str(), Joined(download.boxes).c_str(), DatesText(Lacking(every, after.nights)).c_str(),
                        hitText.c_str());
        }
    }
}

// Part 'g' and any unrecognised part letter fall to the noisy runs.
std::vector<Damage> CasesOf(const Family& family, char part, const Options& options)
{
    switch (part) {
    case 'a':
        return SingleFlips(family.layout);
    case 'b':
        return ZeroRuns(family.layout);
    case 'c':
        return FlipPairs(family.layout, options.pairs);
    case 'd':
        return RunsFromStart(family.layout, RunKind::Zeros, options.seeds);
    case 'e':
        return RunsFromStart(family.layout, RunKind::Random, options.seeds);
    case 'f':
        return DateFlips(family.layout, family.deviceDates);
    default:
        return NoisyRuns(family.layout, options.seeds);
    }
}

}  // namespace

// Collects every key whose answer equals the given one. An empty map gives an empty set.
std::set<std::string> KeysAnswered(const std::map<std::string, int>& answers, int answer)
{
    std::set<std::string> keys;
    for (const auto& [key, given] : answers)
        if (given == answer)
            keys.insert(key);
    return keys;
}

void Run(const Family& family, const Options& options)
{
    std::printf("%s: %zu nights, %zu bytes; new device nights:", family.name.c_str(), family.layout.nights.size(),
                family.layout.bytes.size());
    for (const PackedDate date : family.newDeviceNights)
        std::printf(" %s", DateText(date).c_str());
    std::printf("\n");
    // A single given case is judged with verbose on and reported as part 'x'. Its flips and run
    // start must lie inside the file, and the run is cut to end at the file's last byte.
    if (options.only) {
        Options given = options;
        given.verbose = true;
        Damage damage = *options.only;
        const size_t size = family.layout.bytes.size();
        const bool inside = damage.runAt < size && std::all_of(damage.flips.begin(), damage.flips.end(),
                                                               [&](const auto& flip) { return flip.first < size; });
        if (!inside) {
            std::printf("the case lies past the file's %zu bytes\n", size);
            return;
        }
        damage.runSize = std::min(damage.runSize, size - damage.runAt);
        Tally tally;
        Judge(family, damage, given, tally);
        Print(family.name, 'x', tally, given);
        return;
    }
    // The clock starts once, so the progress seconds add up across all parts.
    const auto started = std::chrono::steady_clock::now();
    for (const char part : options.parts) {
        const std::vector<Damage> cases = CasesOf(family, part, options);
        Tally tally;
        // Each shard takes every shards-th case from its own offset. For example, with 10 cases,
        // shard 1 of 3 judges indices 1, 4 and 7, and the estimate (10 - 1 + 2) / 3 gives 3.
        for (size_t i = options.shard; i < cases.size(); i += options.shards) {
            Judge(family, cases[i], options, tally);
            // Progress goes to stderr every 500 judged cases, which keeps stdout to the summaries.
            if (tally.cases % 500 == 0) {
                const auto seconds =
                    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
                std::fprintf(stderr, "%s (%c): %zu of %zu cases, %lld s\n", family.name.c_str(), part, tally.cases,
                             (cases.size() - options.shard + options.shards - 1) / options.shards,
                             static_cast<long long>(seconds.count()));
            }
        }
        Print(family.name, part, tally, options);
    }
}

}  // namespace nightsweep
