// The cases of damage the night sweeps lay over a file (NightSweep.h lists them).
#include "NightSweep.h"

#include <algorithm>
#include <random>

namespace nightsweep {

namespace {

// Step between run starts; with 512-byte runs, each run overlaps the next by half, so every byte
// past the first step lies under two runs.
constexpr size_t kStep = 256;

// What a byte of the file is, for the breakdown of the single flips.
std::string PlaceOf(const Layout& layout, size_t at)
{
    // The checks go in order and the first match wins, so a byte is header before fixed tag before
    // day list, and nights are tried in file order. Within a night the link is the four bytes
    // after the tag, and summary is what is left of the entry before the pointers once tag, link
    // and date have failed. A byte matched by nothing is "other".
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

// Eight cases for the byte, one per bit, each a lone flip with no run, labelled by PlaceOf.
void FlipsAt(std::vector<Damage>& cases, const Layout& layout, size_t at)
{
    for (int bit = 0; bit < 8; ++bit)
        cases.push_back({{{at, static_cast<uint8_t>(1u << bit)}}, RunKind::None, 0, 0, 0, PlaceOf(layout, at)});
}

// The first and past-the-last byte of the nights' entries and blocks.
std::pair<size_t, size_t> NightsSpan(const Layout& layout)
{
    // Seeding from the front entry needs at least one night; the loop then widens the span to
    // every night's entry and blocks.
    size_t first = layout.nights.front().entry;
    size_t last = 0;
    for (const Night& night : layout.nights) {
        first = std::min({first, night.entry, night.blocks.first});
        last = std::max({last, night.entryEnd, night.blocks.second});
    }
    return {first, last};
}

// The steps of the zero runs over the nights: on the file's 256-byte grid and from the first night's first block.
std::set<size_t> StepsThroughNights(const Layout& layout)
{
    // Both grids go into one set, so shared starts count once and the steps come out sorted.
    // Example: nights spanning 12400 to 13000 give 12288, 12544, 12800 from the grid and 12400,
    // 12656, 12912 from the first block, six steps in all.
    const auto [first, last] = NightsSpan(layout);
    std::set<size_t> starts;
    for (size_t at = first / kStep * kStep; at < last; at += kStep)
        starts.insert(at);
    for (size_t at = first; at < last; at += kStep)
        starts.insert(at);
    return starts;
}

// The run is clipped at the end of the file, so `at` must lie within it: in a 12600-byte file a
// run at 12288 covers 312 bytes. The place label prefers "over an entry" whenever the run touches
// any [entry, entryEnd). Otherwise it is "before the nights" when the run ends at or before the
// span's first byte, else "over blocks only".
Damage RunAt(const Layout& layout, RunKind kind, size_t at, uint32_t seed)
{
    Damage damage;
    damage.run = kind;
    damage.runAt = at;
    damage.runSize = std::min(kRunSize, layout.bytes.size() - at);
    damage.seed = seed;
    const bool onEntry = std::any_of(layout.nights.begin(), layout.nights.end(), [&](const Night& night) {
        return at < night.entryEnd && night.entry < at + damage.runSize;
    });
    const std::string what = kind == RunKind::Zeros ? "zeros" : kind == RunKind::Random ? "random" : "noise";
    const auto [first, last] = NightsSpan(layout);
    damage.place = what + (onEntry                    ? " over an entry"
                           : at + damage.runSize <= first ? " before the nights"
                                                          : " over blocks only");
    return damage;
}

// The stream depends only on the seed and the run offset (cut to 32 bits), so each run gets its
// own bytes and --random or --noise OFFSET:SEED gives the same ones again.
std::mt19937 RunRandom(uint32_t seed, size_t at)
{
    std::seed_seq sequence{seed, static_cast<uint32_t>(at)};
    return std::mt19937(sequence);
}

std::string DateFlipPlace(int bits, bool ontoNight)
{
    return std::string(bits == 1 ? "single" : "double") + " date flip onto " +
           (ontoNight ? "another night" : "a device date");
}

}  // namespace

// Flips go in first and the run is laid over them, so a flip inside a zero or random run is lost
// while noise XORs onto it. Every offset and the run must lie within `bytes`.
std::vector<uint8_t> Damage::AppliedTo(const std::vector<uint8_t>& bytes) const
{
    std::vector<uint8_t> damaged = bytes;
    for (const auto& [at, bits] : flips)
        damaged[at] ^= bits;
    const auto run = damaged.begin() + static_cast<std::ptrdiff_t>(runAt);
    switch (this->run) {
    case RunKind::None:
        break;
    case RunKind::Zeros:
        std::fill_n(run, runSize, uint8_t{0});
        break;
    case RunKind::Random: {
        std::mt19937 random = RunRandom(seed, runAt);
        // Each byte is the top eight bits of one 32-bit draw.
        std::generate_n(run, runSize, [&] { return static_cast<uint8_t>(random() >> 24); });
        break;
    }
    case RunKind::Noise: {
        std::mt19937 random = RunRandom(seed, runAt);
        std::set<size_t> bits;
        // The set keeps the bits distinct; capping the count at the run's bit length lets a run
        // clipped to a few bytes have every bit flipped instead of looping forever.
        while (bits.size() < std::min(kNoisyBits, runSize * 8))
            bits.insert(random() % (runSize * 8));
        // Run bit b is bit b % 8 of run byte b / 8, e.g. bit 1234 is bit 2 of byte 154.
        for (const size_t bit : bits)
            run[static_cast<std::ptrdiff_t>(bit / 8)] ^= static_cast<uint8_t>(1u << (bit % 8));
        break;
    }
    }
    return damaged;
}

// Each flip's bit is recovered by counting trailing zeros, which fits the one-bit masks every case
// and --flip use.
std::string Damage::Text() const
{
    std::string text;
    for (const auto& [at, bits] : flips)
        text += (text.empty() ? "byte " : " + byte ") + std::to_string(at) + " bit " +
                std::to_string(__builtin_ctz(bits));
    if (run == RunKind::None)
        return text;
    // Indexed by the enum's value, so the entries follow RunKind's declared order. The range is
    // printed inclusive, e.g. runAt 12288 and 512 bytes give 12288-12799.
    const char* const kinds[] = {"", "zeros ", "random ", "noise "};
    text += (text.empty() ? "" : " + ") + std::string(kinds[static_cast<int>(run)]) + std::to_string(runAt) + "-" +
            std::to_string(runAt + runSize - 1);
    if (run != RunKind::Zeros)
        text += " seed " + std::to_string(seed);
    return text;
}

// The set merges overlapping places and orders them by offset; each place then yields eight cases,
// so a 16-byte entry alone gives 128.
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
    std::vector<Damage> cases;
    for (const size_t at : StepsThroughNights(layout))
        cases.push_back(RunAt(layout, RunKind::Zeros, at, 0));
    return cases;
}

std::vector<Damage> FlipPairs(const Layout& layout, size_t pairs)
{
    // A fixed seed makes every process draw the same pairs in the same order, which the shards'
    // every-n-th split of the case list relies on.
    std::mt19937 random(81);
    const auto pick = [&](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
    const auto bit = [&] { return static_cast<uint8_t>(1u << pick(8)); };
    const size_t nights = layout.nights.size();
    std::vector<Damage> cases;
    // Loops until it has `pairs` cases, so there must be at least two nights and some night with
    // blocks that another night can be paired with; a hit night with no blocks is drawn again.
    while (cases.size() < pairs) {
        const Night& breaking = layout.nights[pick(nights)];
        // Picks among the other nights by skipping past the breaking night's index: with four
        // nights and the breaking night at 2, a pick of 2 becomes 3 and a pick of 1 stays 1.
        size_t other = pick(nights - 1);
        if (&layout.nights[other] >= &breaking)
            ++other;
        const Night& hit = layout.nights[other];
        if (hit.blocks.second <= hit.blocks.first)
            continue;
        // The chain's bytes: the tag, the link and the pointers.
        const size_t chainBytes = 5 + breaking.endMarkAt - breaking.pointersAt;
        // Indices below 5 fall on the tag and link, the rest on the pointers: with pointers at
        // entry+20 and the end mark at entry+32 there are 17 chain bytes, and 7 is pointersAt+2.
        const size_t chosen = pick(chainBytes);
        const size_t at = chosen < 5 ? breaking.entry + chosen : breaking.pointersAt + chosen - 5;
        const size_t inBlocks = hit.blocks.first + pick(hit.blocks.second - hit.blocks.first);
        const std::string kind = at == breaking.entry ? "tag" : at < breaking.entry + 5 ? "link" : "pointer";
        // A braced list is evaluated left to right, so the chain byte's bit is always drawn before
        // the block byte's, keeping the sequence fixed.
        cases.push_back(
            {{{at, bit()}, {inBlocks, bit()}}, RunKind::None, 0, 0, 0, kind + " + another night's blocks"});
    }
    return cases;
}

// Zeros take no seed, so they are laid once with seed 0; other kinds repeat the whole grid per
// seed. Nights ending at 13000 give 51 steps, 0 through 12800.
std::vector<Damage> RunsFromStart(const Layout& layout, RunKind kind, const std::vector<uint32_t>& seeds)
{
    const size_t last = NightsSpan(layout).second;
    const std::vector<uint32_t> once = {0};
    std::vector<Damage> cases;
    for (const uint32_t seed : kind == RunKind::Zeros ? once : seeds)
        for (size_t at = 0; at < last; at += kStep)
            cases.push_back(RunAt(layout, kind, at, seed));
    return cases;
}

// Seeds form the outer loop, so one seed's cases come together in step order.
std::vector<Damage> NoisyRuns(const Layout& layout, const std::vector<uint32_t>& seeds)
{
    std::vector<Damage> cases;
    for (const uint32_t seed : seeds)
        for (const size_t at : StepsThroughNights(layout))
            cases.push_back(RunAt(layout, RunKind::Noise, at, seed));
    return cases;
}

std::vector<Damage> DateFlips(const Layout& layout, const Dates& deviceDates)
{
    std::vector<Damage> cases;
    for (const Night& night : layout.nights) {
        // Unchanged dates and dates held nowhere give no case. Other nights are checked before the
        // device's dates, so a date both hold counts as onto another night.
        const auto onto = [&](PackedDate date) -> std::optional<bool> {  // onto another night, or a device date
            if (date == night.date)
                return std::nullopt;
            if (std::any_of(layout.nights.begin(), layout.nights.end(),
                            [&](const Night& other) { return other.date == date; }))
                return true;
            if (deviceDates.count(date) > 0)
                return false;
            return std::nullopt;
        };
        // Bits 0-7 of the date map to dateAt and 8-15 to the byte after, e.g. bit 11 is bit 3 of
        // dateAt+1.
        const auto flipOf = [&](int bit) {
            return std::pair<size_t, uint8_t>{night.dateAt + bit / 8, static_cast<uint8_t>(1u << (bit % 8))};
        };
        // Each night tries 16 single and 120 double flips and keeps those that land on a known
        // date.
        for (int first = 0; first < 16; ++first) {
            if (const std::optional<bool> ontoNight = onto(static_cast<PackedDate>(night.date ^ (1u << first))))
                cases.push_back({{flipOf(first)}, RunKind::None, 0, 0, 0, DateFlipPlace(1, *ontoNight)});
            for (int second = first + 1; second < 16; ++second)
                if (const std::optional<bool> ontoNight =
                        onto(static_cast<PackedDate>(night.date ^ (1u << first) ^ (1u << second))))
                    cases.push_back(
                        {{flipOf(first), flipOf(second)}, RunKind::None, 0, 0, 0, DateFlipPlace(2, *ontoNight)});
        }
    }
    return cases;
}

}  // namespace nightsweep
