// Opens written card data (a year and ten years of days, one session a night in the index) through the card data
// source, beside plain reads of the bytes that an open reads: the whole user file and the whole index file (the
// detail file is only opened, its records are read when a night's detail is shown). Each card set is written once
// into a temporary folder.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/data/cardsource/CDataIOShell.h"
#include "tests/benchmarks/QuietSourceHost.h"
#include "tests/support/cardgen_cardset.h"
#include "tests/support/cardgen_dayblocks.h"

namespace {

constexpr int kYear = 365;
constexpr int kTenYears = 3650;

struct CardData
{
    QTemporaryDir folder;
    std::filesystem::path userFile;
    // The files whose bytes an open reads.
    std::vector<std::filesystem::path> readAtOpen;

    explicit CardData(int days)
    {
        cardgen::CardSet set;
        set.index.emplace();
        cardgen::DetailFileWriter detail;
        const cardgen::Moment firstNight{2011, 3, 1, 22, 0, 0};
        for (int day = 0; day < days; ++day) {
            const cardgen::Moment night = firstNight.plusSeconds(int64_t{day} * 86400);
            cardgen::DayData data;
            data.year = night.year;
            data.month = night.month;
            data.day = night.day;
            data.longForm = day % 2 == 0;
            data.minutes(static_cast<uint16_t>(200 + day % 300));
            std::vector<std::pair<uint8_t, uint8_t>> runs;
            for (int item = 0; item < 20; ++item)
                runs.emplace_back(static_cast<uint8_t>(16 + item % 8), 20);
            data.blocks.push_back(cardgen::pressureRuns(runs));
            set.user.day(data);
            const auto first = static_cast<uint32_t>(day * 4 * 256);
            set.index->add({.id = static_cast<uint16_t>(day + 1), .start = night, .first = first, .end = first + 4 * 256});
            detail.add(cardgen::sessionRecords(static_cast<uint16_t>(day + 1), night, 4));
        }
        set.detail = detail;
        const std::filesystem::path base = folder.path().toStdString();
        userFile = set.write(base);
        readAtOpen = {userFile, base / "card.idx"};
    }
};

const CardData& Days(int count)
{
    static std::map<int, std::unique_ptr<CardData>> written;
    std::unique_ptr<CardData>& data = written[count];
    if (!data)
        data = std::make_unique<CardData>(count);
    return *data;
}

// The one place where a benchmark makes a card source: every day of the card lies inside the selected window.
std::unique_ptr<CDataIOShell> MakeSource()
{
    static QuietSourceHost host;  // its selected window holds every day a card can store
    return std::make_unique<CDataIOShell>(host);
}

// Open alone: each source is made and destroyed (closing its files) outside the timing.
void OpenThroughTheCardSource(benchmark::State& state)
{
    const QString path = QString::fromStdString(Days(static_cast<int>(state.range(0))).userFile.string());
    size_t loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto source = MakeSource();
        state.ResumeTiming();
        if (!source->Open(path)) {
            state.SkipWithError("the card set does not open");
            return;
        }
        loaded = source->CardSet().Days().size() + source->CardSet().Sessions().size();
        state.PauseTiming();
        source.reset();
        state.ResumeTiming();
    }
    state.counters["days+sessions"] = static_cast<double>(loaded);
}
BENCHMARK(OpenThroughTheCardSource)->Arg(kYear)->Arg(kTenYears)->Unit(benchmark::kMillisecond);

// What the program does at every open: a new source opens the files and the old one closes them.
void OpenAndCloseThroughTheCardSource(benchmark::State& state)
{
    const QString path = QString::fromStdString(Days(static_cast<int>(state.range(0))).userFile.string());
    for (auto _ : state) {
        const auto source = MakeSource();
        if (!source->Open(path)) {
            state.SkipWithError("the card set does not open");
            return;
        }
        benchmark::DoNotOptimize(source->CardSet().Days().data());
    }
}
BENCHMARK(OpenAndCloseThroughTheCardSource)->Arg(kYear)->Arg(kTenYears)->Unit(benchmark::kMillisecond);

// The floor for an open: one plain read of every byte that an open reads, into a buffer that is kept.
void ReadTheBytesAnOpenReads(benchmark::State& state)
{
    const CardData& data = Days(static_cast<int>(state.range(0)));
    std::vector<char> buffer;
    uint64_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::filesystem::path& file : data.readAtOpen) {
            std::ifstream in(file, std::ios::binary);
            buffer.resize(std::filesystem::file_size(file));
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            bytes += static_cast<uint64_t>(in.gcount());
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ReadTheBytesAnOpenReads)->Arg(kYear)->Arg(kTenYears)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
