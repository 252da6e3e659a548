#include "NightSweep.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>

#include <QCoreApplication>

namespace nightsweep {

namespace {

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

// The dates `expected` holds more often than `got`, once for each time short.
std::vector<PackedDate> Lacking(const Dates& expected, const Dates& got)
{
    std::vector<PackedDate> lacking;
    for (auto at = expected.begin(); at != expected.end(); at = expected.upper_bound(*at)) {
        const size_t want = expected.count(*at);
        const size_t have = got.count(*at);
        for (size_t i = have; i < want; ++i)
            lacking.push_back(*at);
    }
    return lacking;
}

// What a byte of the file is, for the breakdown of the single flips.
std::string PlaceOf(const Layout& layout, size_t at)
{
    if (at < layout.headerSize)
        return "header";
    if (std::find(layout.fixedBlockTags.begin(), layout.fixedBlockTags.end(), at) != layout.fixedBlockTags.end())
        return "fixed block tag";
    if (at >= layout.dayListAt && at < layout.dayListAt + layout.dayListSize)
        return "day list";
    for (const Night& night : layout.nights) {
        if (at == night.entry)
            return "night tag";
        if (at < night.entry + 5 && at > night.entry)
            return "link";
        if (at == night.dateAt || at == night.dateAt + 1)
            return "date";
        if (at >= night.entry && at < night.pointersAt)
            return "summary";
        if (at >= night.pointersAt && at < night.endMarkAt)
            return "pointer";
        if (at >= night.endMarkAt && at < night.entryEnd)
            return "end mark";
        for (const size_t head : night.heads)
            if (at >= head && at < head + layout.headSize)
                return "block head";
    }
    return "other";
}

void FlipsAt(std::vector<Damage>& cases, const Layout& layout, size_t at)
{
    for (int bit = 0; bit < 8; ++bit)
        cases.push_back({{{at, static_cast<uint8_t>(1u << bit)}}, 0, 0, PlaceOf(layout, at)});
}

bool Changed(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, size_t from, size_t past)
{
    past = std::min(past, std::min(before.size(), after.size()));
    return from < past && !std::equal(before.begin() + static_cast<std::ptrdiff_t>(from),
                                      before.begin() + static_cast<std::ptrdiff_t>(past),
                                      after.begin() + static_cast<std::ptrdiff_t>(from));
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
    std::map<std::string, size_t> silentBy;
    std::map<std::string, size_t> shortBy;
};

const char* PartTitle(char part)
{
    switch (part) {
    case 'a':
        return "single flips";
    case 'b':
        return "512 zero bytes";
    case 'x':
        return "the case given";
    default:
        return "pairs of flips";
    }
}

void Print(const std::string& family, char part, const Tally& tally, const Options& options)
{
    std::printf("\n%s (%c) %s, shard %zu/%zu: %zu cases\n", family.c_str(), part, PartTitle(part), options.shard,
                options.shards, tally.cases);
    std::printf("  opens: fewer nights than whole entries without a word %zu; lost but told %zu; refused %zu\n",
                tally.fewerSilent, tally.fewerTold, tally.refused);
    for (const auto& [place, count] : tally.silentBy)
        std::printf("    without a word, %s: %zu\n", place.c_str(), count);
    std::printf("  own tag or date hit (counted apart): %zu cases; that night hidden without a word %zu, with damage "
                "told %zu\n",
                tally.ownHit, tally.ownHiddenSilent, tally.ownHiddenTold);
    if (options.downloads) {
        std::printf("  downloads %zu: short of a whole night or a new device night %zu; only a night whose own tag or "
                    "date was hit lost %zu\n",
                    tally.downloads, tally.downloadShort, tally.ownLost);
        for (const auto& [place, count] : tally.shortBy)
            std::printf("    short, %s: %zu\n", place.c_str(), count);
    }
    // One line per part and shard, for summing shards:
    // family part cases silent told refused ownHit ownHiddenSilent ownHiddenTold downloads short ownLost
    std::printf("SWEEP %s %c %zu %zu %zu %zu %zu %zu %zu %zu %zu %zu\n", family.c_str(), part, tally.cases,
                tally.fewerSilent, tally.fewerTold, tally.refused, tally.ownHit, tally.ownHiddenSilent,
                tally.ownHiddenTold, tally.downloads, tally.downloadShort, tally.ownLost);
    std::fflush(stdout);
}

void Judge(const Family& family, const Damage& damage, const Options& options, Tally& tally)
{
    const std::vector<uint8_t>& whole = family.layout.bytes;
    const std::vector<uint8_t> bytes = damage.AppliedTo(whole);
    Dates wholeNights;
    std::vector<PackedDate> ownHit;
    for (const Night& night : family.layout.nights) {
        if (!Changed(whole, bytes, night.entry, night.entryEnd))
            wholeNights.insert(night.date);
        else if (Changed(whole, bytes, night.entry, night.entry + 1) ||
                 Changed(whole, bytes, night.dateAt, night.dateAt + 2))
            ownHit.push_back(night.date);
    }
    const size_t entries = family.layout.nights.size();
    ++tally.cases;
    tally.ownHit += !ownHit.empty();
    const std::string what = damage.Text() + " (" + damage.place + ")";
    const std::string hitText = ownHit.empty() ? "" : "; own tag or date hit: " + DatesText(ownHit);

    const Opened opened = family.open(bytes);
    if (options.only)
        std::printf("open: %s, %zu of %zu nights shown, %zu entries whole%s\n",
                    !opened.opened ? "refused" : opened.told ? "damage told" : "nothing told", opened.nights.size(),
                    entries, wholeNights.size(), hitText.c_str());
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
    Dates wanted = wholeNights;
    wanted.insert(family.newDeviceNights.begin(), family.newDeviceNights.end());
    const Opened after = family.download(bytes);
    if (options.only)
        std::printf("after the download: %s, %zu nights\n", after.opened ? "opens" : "does not open",
                    after.nights.size());
    if (const std::vector<PackedDate> lacking = Lacking(wanted, after.nights); !lacking.empty()) {
        ++tally.downloadShort;
        ++tally.shortBy[damage.place];
        if (options.verbose)
            std::printf("download short: %s: working file %s, lacking %s%s\n", what.c_str(),
                        after.opened ? ("holds " + std::to_string(after.nights.size()) + " nights").c_str()
                                     : "does not open",
                        DatesText(lacking).c_str(), hitText.c_str());
    } else if (!ownHit.empty() && after.nights.size() < entries + family.newDeviceNights.size()) {
        ++tally.ownLost;
    }
}

}  // namespace

std::vector<uint8_t> Damage::AppliedTo(const std::vector<uint8_t>& bytes) const
{
    std::vector<uint8_t> damaged = bytes;
    for (const auto& [at, bits] : flips)
        damaged[at] ^= bits;
    std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(zerosAt), zeros, uint8_t{0});
    return damaged;
}

std::string Damage::Text() const
{
    std::string text;
    for (const auto& [at, bits] : flips)
        text += (text.empty() ? "byte " : " + byte ") + std::to_string(at) + " bit " +
                std::to_string(__builtin_ctz(bits));
    if (zeros > 0)
        text += "zeros " + std::to_string(zerosAt) + "-" + std::to_string(zerosAt + zeros - 1);
    return text;
}

std::vector<Damage> SingleFlips(const Layout& layout)
{
    std::set<size_t> places;
    for (size_t at = 0; at < layout.headerSize; ++at)
        places.insert(at);
    places.insert(layout.fixedBlockTags.begin(), layout.fixedBlockTags.end());
    for (size_t at = layout.dayListAt; at < layout.dayListAt + layout.dayListSize; ++at)
        places.insert(at);
    for (const Night& night : layout.nights) {
        for (size_t at = night.entry; at < night.entryEnd; ++at)
            places.insert(at);
        for (const size_t head : night.heads)
            for (size_t at = head; at < head + layout.headSize; ++at)
                places.insert(at);
    }
    std::vector<Damage> cases;
    for (const size_t at : places)
        FlipsAt(cases, layout, at);
    return cases;
}

std::vector<Damage> ZeroRuns(const Layout& layout)
{
    constexpr size_t kRun = 512;
    constexpr size_t kStep = 256;
    size_t first = layout.nights.front().entry;
    size_t last = 0;
    for (const Night& night : layout.nights) {
        first = std::min({first, night.entry, night.blocks.first});
        last = std::max({last, night.entryEnd, night.blocks.second});
    }
    std::set<size_t> starts;
    for (size_t at = first / kStep * kStep; at < last; at += kStep)
        starts.insert(at);
    for (size_t at = first; at < last; at += kStep)
        starts.insert(at);
    std::vector<Damage> cases;
    for (const size_t at : starts) {
        Damage damage;
        damage.zerosAt = at;
        damage.zeros = std::min(kRun, layout.bytes.size() - at);
        const bool onEntry = std::any_of(layout.nights.begin(), layout.nights.end(), [&](const Night& night) {
            return at < night.entryEnd && night.entry < at + damage.zeros;
        });
        damage.place = onEntry ? "zeros over an entry" : "zeros over blocks only";
        cases.push_back(damage);
    }
    return cases;
}

std::vector<Damage> FlipPairs(const Layout& layout, size_t pairs)
{
    std::mt19937 random(81);
    const auto pick = [&](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
    const auto bit = [&] { return static_cast<uint8_t>(1u << pick(8)); };
    const size_t nights = layout.nights.size();
    std::vector<Damage> cases;
    while (cases.size() < pairs) {
        const Night& breaking = layout.nights[pick(nights)];
        size_t other = pick(nights - 1);
        if (&layout.nights[other] >= &breaking)
            ++other;
        const Night& hit = layout.nights[other];
        if (hit.blocks.second <= hit.blocks.first)
            continue;
        // The chain's bytes: the tag, the link and the pointers.
        const size_t chainBytes = 5 + breaking.endMarkAt - breaking.pointersAt;
        const size_t chosen = pick(chainBytes);
        const size_t at = chosen < 5 ? breaking.entry + chosen : breaking.pointersAt + chosen - 5;
        const size_t inBlocks = hit.blocks.first + pick(hit.blocks.second - hit.blocks.first);
        const std::string kind = at == breaking.entry ? "tag" : at < breaking.entry + 5 ? "link" : "pointer";
        cases.push_back({{{at, bit()}, {inBlocks, bit()}}, 0, 0, kind + " + another night's blocks"});
    }
    return cases;
}

namespace {

const char* const kUsage =
    "options: --part a|b|c (several: --part ab; all by default), --shard i/n (every n-th case from the i-th, from 0),\n"
    "         --pairs N (pairs of flips in part c, 320 by default), --opens-only (no downloads), --verbose\n"
    "         (every failing case), or one case alone: --flip OFFSET:BIT (repeatable) and/or --zeros OFFSET (512);\n"
    "         the card family: --nights N (the nights of its file, 2 to 29, 4 by default)\n";

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments)
{
    Options options;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--verbose") {
            options.verbose = true;
        } else if (argument == "--opens-only") {
            options.downloads = false;
        } else if (argument == "--part" && hasValue) {
            options.parts = arguments[++i];
            if (options.parts.empty() || options.parts.find_first_not_of("abc") != std::string::npos)
                return std::nullopt;
        } else if (argument == "--flip" && hasValue) {
            // OFFSET:BIT
            const std::string& flip = arguments[++i];
            const size_t colon = flip.find(':');
            if (colon == std::string::npos)
                return std::nullopt;
            const int bit = std::stoi(flip.substr(colon + 1));
            if (bit < 0 || bit > 7)
                return std::nullopt;
            if (!options.only)
                options.only = Damage{{}, 0, 0, "given"};
            options.only->flips.push_back({std::stoul(flip.substr(0, colon)), static_cast<uint8_t>(1u << bit)});
        } else if (argument == "--zeros" && hasValue) {
            if (!options.only)
                options.only = Damage{{}, 0, 0, "given"};
            options.only->zerosAt = std::stoul(arguments[++i]);
            options.only->zeros = 512;
        } else if (argument == "--pairs" && hasValue) {
            options.pairs = std::stoul(arguments[++i]);
        } else if (argument == "--nights" && hasValue) {
            options.cardNights = std::stoi(arguments[++i]);
            if (options.cardNights < 2 || options.cardNights > 29)
                return std::nullopt;
        } else if (argument == "--shard" && hasValue) {
            const std::string& shard = arguments[++i];
            const size_t slash = shard.find('/');
            if (slash == std::string::npos)
                return std::nullopt;
            options.shard = std::stoul(shard.substr(0, slash));
            options.shards = std::stoul(shard.substr(slash + 1));
            if (options.shards == 0 || options.shard >= options.shards)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace

std::optional<Options> OptionsOfThisRun()
{
    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments())
        arguments.push_back(argument.toStdString());
    std::optional<Options> options = ParseOptions(arguments);
    if (!options)
        std::fputs(kUsage, stderr);
    return options;
}

void Run(const Family& family, const Options& options)
{
    std::printf("%s: %zu nights, %zu bytes; new device nights:", family.name.c_str(), family.layout.nights.size(),
                family.layout.bytes.size());
    for (const PackedDate date : family.newDeviceNights)
        std::printf(" %s", DateText(date).c_str());
    std::printf("\n");
    if (options.only) {
        Options given = options;
        given.verbose = true;
        Damage damage = *options.only;
        const size_t size = family.layout.bytes.size();
        const bool inside = damage.zerosAt < size && std::all_of(damage.flips.begin(), damage.flips.end(),
                                                                 [&](const auto& flip) { return flip.first < size; });
        if (!inside) {
            std::printf("the case lies past the file's %zu bytes\n", size);
            return;
        }
        damage.zeros = std::min(damage.zeros, size - damage.zerosAt);
        Tally tally;
        Judge(family, damage, given, tally);
        Print(family.name, 'x', tally, given);
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    for (const char part : options.parts) {
        const std::vector<Damage> cases = part == 'a'   ? SingleFlips(family.layout)
                                          : part == 'b' ? ZeroRuns(family.layout)
                                                        : FlipPairs(family.layout, options.pairs);
        Tally tally;
        for (size_t i = options.shard; i < cases.size(); i += options.shards) {
            Judge(family, cases[i], options, tally);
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
