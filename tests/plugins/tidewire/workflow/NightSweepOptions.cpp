// The night sweeps' options (NightSweep.h).
#include "NightSweep.h"

#include <cstdio>

#include <QCoreApplication>

namespace nightsweep {

namespace {

// Printed to stderr whenever the arguments cannot be parsed.
const char* const kUsage =
    "options: --part a..g (several: --part ab; all by default):\n"
    "           a single flips of the header, fixed tags, day list, entries and block heads\n"
    "           b 512 zero bytes at every 256-byte step through the nights\n"
    "           c pairs of flips (a chain byte + another night's blocks)\n"
    "           d 512 zero bytes at every 256-byte step from the start of the file through the nights\n"
    "           e 512 random bytes at the steps of d, for each seed\n"
    "           f single and double flips of a night's date onto another night's or a device date\n"
    "           g thirty flipped bits inside 512 bytes at the steps of b, for each seed\n"
    "         --shard i/n (every n-th case from the i-th, from 0), --seeds S,S,... (parts e and g; 1,2,3 by\n"
    "         default), --pairs N (pairs of flips in part c, 320 by default), --opens-only (no downloads),\n"
    "         --verbose (every failing case), or one case alone: --flip OFFSET:BIT (repeatable) and/or one run,\n"
    "         --zeros OFFSET, --random OFFSET:SEED or --noise OFFSET:SEED (512 bytes);\n"
    "         the card family: --nights N (the nights of its file, 2 to 29, 4 by default)\n";

// "A:B" as two numbers.
std::optional<std::pair<unsigned long, unsigned long>> PairOf(const std::string& text, char separator)
{
    // Splits at the first separator; a missing separator gives nothing, and a side that is no
    // number makes stoul throw, which OptionsOfThisRun turns into the usage.
    const size_t at = text.find(separator);
    if (at == std::string::npos)
        return std::nullopt;
    return std::pair{std::stoul(text.substr(0, at)), std::stoul(text.substr(at + 1))};
}

// Argument 0, the program's name, is skipped. An option that takes a value but comes last fails
// hasValue, falls to the final branch and rejects the whole line.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments)
{
    Options options;
    // The hand-given case is created on first use with the label "given", so --flip options and
    // one run add up to a single case.
    const auto given = [&]() -> Damage& {
        if (!options.only)
            options.only = Damage{{}, RunKind::None, 0, 0, 0, "given"};
        return *options.only;
    };
    // A case holds one run: a second --zeros, --random or --noise returns false and the line is
    // rejected.
    const auto run = [&](RunKind kind, size_t at, unsigned long seed) {
        Damage& damage = given();
        if (damage.run != RunKind::None)
            return false;
        damage.run = kind;
        damage.runAt = at;
        // Always the full 512 bytes; unlike RunAt, the size is not clipped here.
        damage.runSize = kRunSize;
        damage.seed = static_cast<uint32_t>(seed);
        return true;
    };
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--verbose") {
            options.verbose = true;
        } else if (argument == "--opens-only") {
            options.downloads = false;
        } else if (argument == "--part" && hasValue) {
            options.parts = arguments[++i];
            // Any letter outside a to g, or an empty value, is rejected.
            if (options.parts.empty() || options.parts.find_first_not_of("abcdefg") != std::string::npos)
                return std::nullopt;
        } else if (argument == "--flip" && hasValue) {
            const auto flip = PairOf(arguments[++i], ':');
            // The bit must be 0 to 7; the offset is taken as given.
            if (!flip || flip->second > 7)
                return std::nullopt;
            given().flips.push_back({flip->first, static_cast<uint8_t>(1u << flip->second)});
        } else if (argument == "--zeros" && hasValue) {
            if (!run(RunKind::Zeros, std::stoul(arguments[++i]), 0))
                return std::nullopt;
        } else if ((argument == "--random" || argument == "--noise") && hasValue) {
            const auto at = PairOf(arguments[++i], ':');
            if (!at || !run(argument == "--random" ? RunKind::Random : RunKind::Noise, at->first, at->second))
                return std::nullopt;
        } else if (argument == "--seeds" && hasValue) {
            options.seeds.clear();
            const std::string& seeds = arguments[++i];
            // Reading on while `from` is at most the size means a trailing comma or an empty list
            // leaves an empty piece that stoul throws on. Example "4,5": "4", then from 2 the
            // comma search gives the end and "5", and from becomes 4, ending the loop.
            for (size_t from = 0; from <= seeds.size();) {
                const size_t comma = std::min(seeds.find(',', from), seeds.size());
                options.seeds.push_back(static_cast<uint32_t>(std::stoul(seeds.substr(from, comma - from))));
                from = comma + 1;
            }
        } else if (argument == "--pairs" && hasValue) {
            options.pairs = std::stoul(arguments[++i]);
        } else if (argument == "--nights" && hasValue) {
            options.cardNights = std::stoi(arguments[++i]);
            if (options.cardNights < 2 || options.cardNights > 29)
                return std::nullopt;
        } else if (argument == "--shard" && hasValue) {
            const auto shard = PairOf(arguments[++i], '/');
            // Accepts i/n only with n above zero and i below n: 3/4 passes, 4/4 is rejected.
            if (!shard || shard->second == 0 || shard->first >= shard->second)
                return std::nullopt;
            options.shard = shard->first;
            options.shards = shard->second;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace

// Reads QCoreApplication's arguments, so the application object must exist first. Both exceptions
// stoul and stoi throw for a bad or too large number, invalid_argument and out_of_range, derive
// from std::logic_error and end up as the usage.
std::optional<Options> OptionsOfThisRun()
{
    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments())
        arguments.push_back(argument.toStdString());
    std::optional<Options> options;
    try {
        options = ParseOptions(arguments);
    } catch (const std::logic_error&) {  // a number that is none
    }
    if (!options)
        std::fputs(kUsage, stderr);
    return options;
}

}  // namespace nightsweep
