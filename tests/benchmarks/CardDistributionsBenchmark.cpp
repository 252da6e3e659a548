// Computes the four pressure distributions of the statistics view (use, events, leak and snore by pressure step)
// over ten years of nights, every day selected. Each night has its pressure runs, twenty leak items of 20 to 30
// minutes, obstructive, hypopnea and central events and snore items. The card set is written once into a temporary
// folder and opened once.
#include <filesystem>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/data/cardsource/CDataIOShell.h"
#include "tests/benchmarks/QuietSourceHost.h"
#include "tests/support/cardgen_cardset.h"
#include "tests/support/cardgen_dayblocks.h"

namespace {

constexpr int kDays = 3650;
constexpr uint8_t kLevels = 0x82;
constexpr uint8_t kObstructive = 0x83;
constexpr uint8_t kHypopnea = 0x84;
constexpr uint8_t kLeak = 0x86;
constexpr uint8_t kCentral = 0x87;

// A night of 480 minutes from 22:00 (minute 600 of the therapy day, which starts at 12:00).
cardgen::DayData Night(const cardgen::Moment& start, int day)
{
    cardgen::DayData data;
    data.year = start.year;
    data.month = start.month;
    data.day = start.day;
    data.longForm = day % 2 == 0;
    data.minutes(480);
    std::vector<std::pair<uint8_t, uint8_t>> runs{{0, 200}, {0, 200}, {0, 200}};  // noon to 22:00
    for (int run = 0; run < 24; ++run)
        runs.emplace_back(static_cast<uint8_t>(12 + (run + day) % 16), 20);
    data.blocks.push_back(cardgen::pressureRuns(runs));

    std::vector<cardgen::SeriesItem> leak;
    for (int item = 0; item < 20; ++item)
        leak.push_back({static_cast<uint16_t>(600 + item * 24), static_cast<uint8_t>(5 + item % 30),
                        static_cast<uint8_t>(20 + (item + day) % 11)});
    data.blocks.push_back(cardgen::series(kLeak, leak));

    std::vector<cardgen::SeriesItem> snore;
    for (int item = 0; item < 30; ++item)
        snore.push_back({static_cast<uint16_t>(600 + item * 16), static_cast<uint8_t>(1 + item % 4), 5});
    data.blocks.push_back(cardgen::series(kLevels, snore));

    for (const uint8_t tag : {kObstructive, kHypopnea, kCentral}) {
        std::vector<std::pair<uint8_t, uint8_t>> times;
        for (int event = 0; event < 12; ++event)
            times.emplace_back(static_cast<uint8_t>(10 + event * 2 / 3), static_cast<uint8_t>((event * 17 + tag) % 60));
        data.blocks.push_back(cardgen::events(tag, times));
    }
    return data;
}

struct TenYears
{
    QTemporaryDir folder;
    std::filesystem::path userFile;

    TenYears()
    {
        cardgen::CardSet set;
        const cardgen::Moment firstNight{2011, 3, 1, 22, 0, 0};
        for (int day = 0; day < kDays; ++day)
            set.user.day(Night(firstNight.plusSeconds(int64_t{day} * 86400), day));
        userFile = set.write(folder.path().toStdString());
    }
};

// The one place where the benchmark makes a card source: every day of the card lies inside the selected window.
std::unique_ptr<CDataIOShell> MakeSource()
{
    static QuietSourceHost host;  // its selected window holds every day a card can store
    return std::make_unique<CDataIOShell>(host);
}

void FourPressureDistributionsOfTenYears(benchmark::State& state)
{
    static const TenYears written;
    const auto source = MakeSource();
    if (!source->Open(QString::fromStdString(written.userFile.string()))) {
        state.SkipWithError("the card set does not open");
        return;
    }
    source->SelectAllDays(true);
    CIDataIO::PressureSteps use{};
    CIDataIO::PressureSteps obstructive{};
    CIDataIO::PressureSteps hypopnea{};
    CIDataIO::PressureSteps central{};
    CIDataIO::PressureSteps leak{};
    CIDataIO::PressureSteps snore{};
    for (auto _ : state) {
        source->GetPressureDistribution(use);
        source->GetEventPressureDistribution(obstructive, hypopnea, central);
        source->GetLeakPressureDistribution(leak);
        source->GetAuxPressureDistribution(snore);
        benchmark::DoNotOptimize(use.data());
        benchmark::DoNotOptimize(obstructive.data());
        benchmark::DoNotOptimize(leak.data());
        benchmark::DoNotOptimize(snore.data());
    }
    state.counters["days"] = static_cast<double>(source->CardSet().Days().size());
    // A check that the figures stay the same from build to build.
    state.counters["leak weight"] = std::accumulate(leak.begin(), leak.end(), 0.0);
}
BENCHMARK(FourPressureDistributionsOfTenYears)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
